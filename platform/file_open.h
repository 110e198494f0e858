#pragma once
// Opening a file by its UTF-8 path for reading (on Windows through the wide
// call, so that a name such as 参数.txt opens whatever the code page).
#include <cstdio>
#include <string>

enum class FileOpen { Opened, Failed, NotRegular };

// Opens path for reading in binary mode, only when it is a regular file.
// Anything else (a FIFO, a device, a socket) is NotRegular and never waited
// on: a FIFO without a writer would block an ordinary open for good. A folder
// is Failed with errno EISDIR; on any failure errno says why. file is set
// only when Opened.
FileOpen OpenFileForReading(const std::string& path, std::FILE*& file);
