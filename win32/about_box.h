#pragma once
#include <windows.h>

// Shows the About box (template 100, built in memory) modally over owner and
// returns when it closes with "确定", Esc or its close box.
void ShowAboutBox(HWND owner);
