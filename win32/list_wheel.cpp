/*
 * Swallows a drop-down list's wheel messages through a subclass procedure while the focus is
 * elsewhere.
 */
#include "win32/list_wheel.h"

#include <commctrl.h>

namespace {
constexpr UINT_PTR WHEEL_SUBCLASS_ID = 2;

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_MOUSEWHEEL && GetFocus() != h)
        return 0;
    // The subclass must be removed before its window is gone.
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(h, &ListProc, WHEEL_SUBCLASS_ID);
    return DefSubclassProc(h, msg, wParam, lParam);
}
}  // namespace

void WheelOnlyWhenFocused(HWND list) { SetWindowSubclass(list, &ListProc, WHEEL_SUBCLASS_ID, 0); }
