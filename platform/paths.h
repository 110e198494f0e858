#pragma once
// Where the program lives and how this platform writes paths and text lines.
// Paths are UTF-8 inside the tool on every platform; the platform files
// convert at the system call.
#include <string>

// Folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableFolder();

// The user's own configuration folder, where programs keep per-user settings
// ($XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows), without a
// trailing separator; empty when the system names none.
std::string UserConfigFolder();

// True when this process may create and replace files in folder (for root
// every existing folder on a writable file system counts). False for a
// missing folder or a path that is not a folder.
bool FolderWritable(const std::string& folder);

// Creates folder and any missing parents, private to the user; true when it
// exists as a folder afterwards.
bool MakeFolders(const std::string& folder);

// The path separator of this platform: '/' on POSIX, '\' on Windows.
extern const char PATH_SEPARATOR;

// The line end of a text file as this platform's text mode writes it:
// "\n" on POSIX, "\r\n" on Windows.
extern const char TEXT_LINE_END[];
