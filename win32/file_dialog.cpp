#include "win32/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/text_win32.h"

namespace {
// Pairs of shown text and pattern, each ended by a NUL, the list by another.
std::wstring Filter(FileKind kind)
{
    static const wchar_t PARAMS[] = L"参数文件 (*.txt)\0*.txt\0所有文件 (*)\0*.*\0";
    static const wchar_t TRAFFIC[] = L"通讯记录 (*.txt *.log)\0*.txt;*.log\0所有文件 (*)\0*.*\0";
    return kind == FileKind::TrafficLog ? std::wstring(TRAFFIC, sizeof TRAFFIC / sizeof TRAFFIC[0])
                                        : std::wstring(PARAMS, sizeof PARAMS / sizeof PARAMS[0]);
}

// Room for a long path (beyond MAX_PATH) and its terminator.
constexpr DWORD PATH_ROOM = 32768;
}  // namespace

bool AskFileNameWin32(HWND owner, bool save, FileKind kind, const std::string& folder,
                      const std::string& suggestedName, std::string& path)
{
    const std::wstring filter = Filter(kind);
    const std::wstring initialFolder = WideFromUtf8(folder);
    std::vector<wchar_t> file(PATH_ROOM, L'\0');
    const std::wstring suggested = WideFromUtf8(suggestedName);
    if (suggested.size() < PATH_ROOM)
        suggested.copy(file.data(), suggested.size());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = PATH_ROOM;
    ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    // A name typed without a type gets .txt.
    ofn.lpstrDefExt = L"txt";
    // The process's current folder stays where it was.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!chosen)
        return false;
    path = Utf8FromWide(file.data());
    return true;
}
