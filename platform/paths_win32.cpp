#include "platform/paths.h"

#include <windows.h>

#include "platform/text_win32.h"

const char PATH_SEPARATOR = '\\';
const char TEXT_LINE_END[] = "\r\n";

std::string ExecutableFolder()
{
    // MAX_PATH characters, as the system's own file dialogs assume; a longer
    // path comes back cut and flagged, and is then not ours to guess.
    wchar_t buf[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return {};
    std::wstring path(buf, n);
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos)
        return {};
    return Utf8FromWide(path.substr(0, slash));
}
