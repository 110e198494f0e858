#include "platform/paths.h"

#include <windows.h>
#include <shlobj.h>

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


std::string UserConfigFolder()
{
    // %APPDATA%: the roaming folder Windows keeps for each user's settings.
    PWSTR wide = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &wide)) && wide)
        folder = Utf8FromWide(wide);
    CoTaskMemFree(wide);
    return folder;
}

bool FolderWritable(const std::string& folder)
{
    const std::wstring path = WideFromUtf8(folder);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (folder.empty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // The read-only attribute of a folder means nothing for its files and
    // the access lists decide (Program Files): ask by making a file there.
    wchar_t probe[MAX_PATH];
    if (!GetTempFileNameW(path.c_str(), L"kt", 0, probe))
        return false;
    DeleteFileW(probe);
    return true;
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    const std::wstring path = WideFromUtf8(folder);
    SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);  // makes every missing parent
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
