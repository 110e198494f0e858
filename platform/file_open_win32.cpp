#include "platform/file_open.h"

#include "platform/text_win32.h"

std::FILE* OpenFileForReading(const std::string& path) { return _wfopen(WideFromUtf8(path).c_str(), L"rb"); }
