#include "win32/dialog_keys.h"

namespace {
// The companion windows of the program's one window thread.
constexpr int MAX_DIALOGS = 4;
HWND g_dialogs[MAX_DIALOGS] = {};
HHOOK g_hook = nullptr;
// IsDialogMessage runs the filter itself; the guard stops that recursion.
bool g_inFilter = false;

// TRUE when the filtered message (the hook's lParam) belongs to dialog or one
// of its controls and IsDialogMessage took it.
BOOL Filter(HWND dialog, int code, LPARAM lParam)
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

LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    for (HWND dialog : g_dialogs)
        if (Filter(dialog, code, lParam))
            return TRUE;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

void AddDialogKeys(HWND dialog)
{
    for (HWND& slot : g_dialogs) {
        if (slot == dialog)
            return;
        if (!slot) {
            slot = dialog;
            if (!g_hook)
                g_hook = SetWindowsHookExW(WH_MSGFILTER, &MessageFilter, nullptr, GetCurrentThreadId());
            return;
        }
    }
}

void RemoveDialogKeys(HWND dialog)
{
    bool any = false;
    for (HWND& slot : g_dialogs) {
        if (slot == dialog)
            slot = nullptr;
        any = any || slot;
    }
    if (!any && g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}
