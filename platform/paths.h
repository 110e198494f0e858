#pragma once
// Where the program lives and how this platform writes paths and text lines.
// Paths are UTF-8 inside the tool on every platform; the platform files
// convert at the system call.
#include <string>

// Folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableFolder();

// The path separator of this platform: '/' on POSIX, '\' on Windows.
extern const char PATH_SEPARATOR;

// The line end of a text file as this platform's text mode writes it:
// "\n" on POSIX, "\r\n" on Windows.
extern const char TEXT_LINE_END[];
