#pragma once
#include <windows.h>

// Shows the About box (template 100, built in memory, in the shown language)
// modally over owner and returns when it closes with its OK button, Esc or
// its close box.
void ShowAboutBox(HWND owner);
