#pragma once
// The window's own entries in its system menu (the menu of the title bar
// icon, Alt+Space): a separator, the About entry, a separator, then the
// commands of window/menu_commands.h, each named in the shown language.
#include <windows.h>

// Appends the entries to the window's system menu.
void AddSystemMenuEntries(HWND window);
// Names the entries again in the shown language; their state stays.
void ShowSystemMenuTexts(HWND window);
