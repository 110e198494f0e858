#pragma once
// Replaces the whole content of a file so that a failure at any point leaves
// either the old file or the new one, never a missing or half-written file.
#include <chrono>
#include <cstddef>
#include <string>

// Writes content to a temporary file beside the file it replaces (named as
// that file plus ".XXXXXX", the X's made unique), flushes it to disk, gives it
// the old file's owner and permission bits and renames it over that file.
// When path is a symbolic link, the file it leads to is replaced and the link
// stays a link. A link that leads nowhere is replaced at its own place, as a
// missing file would be created there: nothing is ever created where it points.
// On failure the temporary file is removed, the old file is left exactly as
// it was, and false is returned.
bool ReplaceFileContent(const std::string& path, const std::string& content);

// Opens path for reading and writing, creating it empty when it is missing,
// reads at most maxBytes + 1 bytes of it into content and closes it at once,
// so that nothing holds the file until it is replaced (on Windows the open
// shares reading, writing and deleting). A symbolic link that leads nowhere
// counts as missing: the empty file takes the link's own place. False when
// it cannot be opened, created or read.
bool ReadFileForUpdate(const std::string& path, std::size_t maxBytes, std::string& content);

// Removes the temporary files that interrupted replaces of path left behind:
// in the folder where ReplaceFileContent(path, ...) makes them, names of its
// exact pattern, regular files of this user with a single link, last modified
// before `before`. Nothing else is touched; failures are ignored.
void RemoveReplaceLeftovers(const std::string& path, std::chrono::system_clock::time_point before);
