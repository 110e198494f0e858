#include "win32/system_menu.h"

#include "platform/text_win32.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

namespace {
void SetEntryText(HMENU menu, unsigned id, const std::string& textUtf8)
{
    std::wstring text = WideFromUtf8(textUtf8);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    // The text only: the entry keeps its place and whether it is greyed.
    item.fMask = MIIM_STRING;
    item.dwTypeData = text.data();
    SetMenuItemInfoW(menu, id, FALSE, &item);
}
}  // namespace

void AddSystemMenuEntries(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr)
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, L"");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const MenuCommandRow& row : MENU_COMMANDS)
        AppendMenuW(menu, MF_STRING, row.id, L"");
    // The texts are named in one place, for the start and for a switch.
    ShowSystemMenuTexts(window);
}

void ShowSystemMenuTexts(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr)
        return;
    SetEntryText(menu, IDM_ABOUTBOX, Text(TextKey::MenuAbout));
    for (const MenuCommandRow& row : MENU_COMMANDS)
        SetEntryText(menu, row.id, Text(row.text));
}

void ShowSystemMenuEntry(HMENU menu, const MenuCommandRow& row, bool enabled)
{
    EnableMenuItem(menu, row.id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    SetEntryText(menu, row.id, MenuEntryText(row, enabled));
}
