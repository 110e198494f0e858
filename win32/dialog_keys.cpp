#include "win32/dialog_keys.h"

namespace {
bool g_inFilter = false;
}  // namespace

BOOL FilterDialogKeys(HWND dialog, int code, LPARAM lParam)
{
    if (code < 0 || g_inFilter || !dialog)
        return FALSE;
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd))
        return FALSE;
    g_inFilter = true;
    const BOOL handled = IsDialogMessageW(dialog, message);
    g_inFilter = false;
    return handled;
}
