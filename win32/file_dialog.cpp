#include "win32/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/text_win32.h"
#include "texts/texts.h"

namespace {
struct FilterRow {
    TextKey text;
    const wchar_t* pattern;
};

// Pairs of shown text and pattern, each ended by a NUL, the list by another;
// built at each call, in the shown language.
std::wstring Filter(FileKind kind)
{
    const FilterRow rows[] = {kind == FileKind::TrafficLog ? FilterRow{TextKey::FilterTrafficLog, L"*.txt;*.log"}
                                                           : FilterRow{TextKey::FilterParams, L"*.txt"},
                              {TextKey::FilterAllFiles, L"*.*"}};
    std::wstring filter;
    for (const FilterRow& row : rows) {
        filter += WideFromUtf8(Text(row.text));
        filter += L'\0';
        filter += row.pattern;
        filter += L'\0';
    }
    return filter + L'\0';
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
