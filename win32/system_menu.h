#pragma once
// The window's own entries in its system menu (the menu of the title bar
// icon, Alt+Space): a separator, the About entry, a separator, then the
// commands of window/menu_commands.h, each named in the shown language.
#include <windows.h>

#include "window/menu_commands.h"

// Appends the entries to the window's system menu.
void AddSystemMenuEntries(HWND window);
// Names the entries again in the shown language; their state stays.
void ShowSystemMenuTexts(HWND window);
// Enables or greys one command's entry as the menu opens. The system menu
// shows no tooltips, so a greyed entry says in its text what it waits for.
void ShowSystemMenuEntry(HMENU menu, const MenuCommandRow& row, bool enabled);
