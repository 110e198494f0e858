/*
 * Terminals and files alike get the bytes unchanged, through the stream's own buffering.
 */
#include "platform/console_text.h"

#include <unistd.h>

void WriteConsoleText(std::FILE* stream, const std::string& utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool IsConsole(std::FILE* stream) { return isatty(fileno(stream)) == 1; }
