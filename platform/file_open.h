#pragma once
// Opening a file by its UTF-8 path for reading (on Windows through the wide
// call, so that a name such as 参数.txt opens whatever the code page).
#include <cstdio>
#include <string>

// Opens path for reading in binary mode; nullptr with errno set on failure.
std::FILE* OpenFileForReading(const std::string& path);
