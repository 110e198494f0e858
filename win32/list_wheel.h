#pragma once
#include <windows.h>

// The mouse wheel changes a drop-down list only while it has the keyboard
// focus; over any other list it scrolls nothing, so a wheel turn over the
// window never changes a value the user is not working on.
void WheelOnlyWhenFocused(HWND list);
