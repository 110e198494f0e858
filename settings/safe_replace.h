#pragma once
// Replaces the whole content of a file so that a failure at any point leaves
// either the old file or the new one, never a missing or half-written file.
#include <string>

// Writes content to a temporary file beside path, flushes it to disk, gives it
// the old file's permission bits and renames it over path. On failure the
// temporary file is removed, path is left exactly as it was, and false is
// returned.
bool ReplaceFileContent(const std::string& path, const std::string& content);
