#include "platform/console_text.h"

#include <io.h>
#include <windows.h>

#include "platform/text_win32.h"

bool IsConsole(std::FILE* stream)
{
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
}

void WriteConsoleText(std::FILE* stream, const std::string& utf8)
{
    // Whatever the stream has buffered goes first, so that the order holds.
    std::fflush(stream);
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (IsConsole(stream)) {
        std::string text;
        // The console wants its own line ends, as a text-mode stream would write them.
        for (char c : utf8) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}
