#include "platform/file_open.h"

std::FILE* OpenFileForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }
