#pragma once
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

// The path separator of this platform.
constexpr char PATH_SEPARATOR = '/';
