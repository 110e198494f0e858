#pragma once
// Text for a person at a terminal. A Windows console shows only UTF-16 text
// reliably (its code page is rarely UTF-8), so there a console gets wide text;
// a file or a pipe gets the UTF-8 bytes on every platform.
#include <cstdio>
#include <string>

// Writes utf8 to stream (stdout or stderr). A console gets it at once; for a
// file or a pipe the caller flushes (and learns of a failed write there).
void WriteConsoleText(std::FILE* stream, const std::string& utf8);

// True when stream is a terminal (a console on Windows) rather than a file
// or a pipe: only a person watching gets progress drawn over itself.
bool IsConsole(std::FILE* stream);
