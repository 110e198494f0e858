#include "platform/console_text.h"

void WriteConsoleText(std::FILE* stream, const std::string& utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}
