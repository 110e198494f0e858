/*
 * Hosts the configuration dialog without its window logic, and acts on modal boxes from inside the
 * loop they run. The dialog procedure finds its owning object through the dialog's user slot,
 * filled at WM_INITDIALOG. For a modal box, a thread timer set beforehand keeps ticking in the
 * box's own message loop, compares the thread's windows with a list taken earlier and hands the
 * new visible one to a stored action. That action and list are shared by the whole file, so one
 * wait can be pending at a time.
 */
#include "dialog_fixture.h"

#include <commdlg.h>
#include <dlgs.h>

#include <vector>

#include "win32/dlg_template.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "platform/text_win32.h"
#include "win32/win32_platform.h"

namespace {
std::function<void(HWND)> g_modalAction;
std::vector<HWND> g_windowsBefore;

BOOL CALLBACK ListThreadWindow(HWND h, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
    return TRUE;
}

BOOL CALLBACK FindThreadPopup(HWND h, LPARAM found)
{
    // A visible top-level window of this thread that was not there before is the box.
    for (HWND old : g_windowsBefore)
        if (old == h)
            return TRUE;
    if (IsWindowVisible(h)) {
        *reinterpret_cast<HWND*>(found) = h;
        // Ends the enumeration, so the first new visible window is the one kept.
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ModalTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindThreadPopup, reinterpret_cast<LPARAM>(&box));
    // The timer keeps running here, so the next tick looks again until the box is up.
    if (box == nullptr || !g_modalAction)
        return;
    KillTimer(nullptr, id);
    auto action = std::move(g_modalAction);
    // Cleared before the call, as a moved-from function may still hold something and the action
    // may itself call WhenModalUp.
    g_modalAction = nullptr;
    action(box);
}
}  // namespace

BareDialog* SharedDialogTest::s_dlg = nullptr;

BareDialog::BareDialog()
{
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(ConfigDialogSpec());
    // WM_INITDIALOG is handled inside this call, so the controls are attached and the lists filled
    // when it returns.
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                               &BareDialog::Proc, reinterpret_cast<LPARAM>(this));
    PumpMessages();
}

BareDialog::~BareDialog()
{
    if (Window() != nullptr)
        DestroyWindow(Window());
    DeleteDlgPaintObjects(m_paint);
}

INT_PTR CALLBACK BareDialog::Proc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<BareDialog*>(lParam);
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        self->m_controls.Attach(hDlg);
        self->m_paint = SetUpDlgLook(hDlg);
        self->m_controls.FillItemLists();
        return TRUE;
    }
    // Null for messages that come before WM_INITDIALOG, such as WM_SETFONT; those get the default
    // handling.
    auto* self = reinterpret_cast<BareDialog*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    INT_PTR result = FALSE;
    if (self != nullptr && OnLookMessage(msg, wParam, lParam, self->m_controls, self->m_paint, result))
        return result;
    return FALSE;
}

RealBoxes::RealBoxes() { InstallWin32Platform(); }

RealBoxes::~RealBoxes()
{
    SetAppMessageBoxHandler(nullptr);
    SetBusyCursorHooks({});
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void WhenModalUp(std::function<void(HWND box)> action)
{
    g_modalAction = std::move(action);
    // Listed before the box opens; a window already up would otherwise be taken for the box.
    g_windowsBefore.clear();
    EnumThreadWindows(GetCurrentThreadId(), &ListThreadWindow, reinterpret_cast<LPARAM>(&g_windowsBefore));
    // Without a window the system picks the timer's id, which ModalTimer receives and uses to stop
    // it.
    SetTimer(nullptr, 0, 50, &ModalTimer);
}

namespace {
// The Explorer-style template names the field cmb13 (a combo box) or, in
// older templates, edt1.
HWND FileNameBox(HWND dialog)
{
    for (int id : {cmb13, edt1})
        if (HWND h = GetDlgItem(dialog, id))
            return h;
    return nullptr;
}
}  // namespace

void AnswerFileDialogWhenUp(const std::string& path, SeenDialog& seen)
{
    // path is copied because the action runs after this function has returned, while seen is the
    // caller's own object.
    WhenModalUp([path, &seen](HWND box) {
        seen.seen = true;
        HWND name = FileNameBox(box);
        if (name != nullptr)
            seen.fileName = TextOf(name);
        HWND types = GetDlgItem(box, cmb1);
        const int count = types ? static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0)) : 0;
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            seen.filters.push_back(Utf8FromWide(text));
        }
        wchar_t folder[MAX_PATH] = {};
        SendMessageW(box, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
        seen.folder = Utf8FromWide(folder);
        if (path.empty() || name == nullptr) {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        SetWindowTextW(name, WideFromUtf8(path).c_str());
        // Posted, so the action is back in the dialog's loop before the dialog starts to close.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
}

std::string TextOf(HWND h)
{
    const int len = GetWindowTextLengthW(h);
    // Room for the terminator: "地址12" has length 4, needs 5, and is cut back to the 4 characters
    // copied.
    std::wstring w(static_cast<std::size_t>(len) + 1, L'\0');
    const int got = GetWindowTextW(h, w.data(), len + 1);
    w.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return Utf8FromWide(w);
}

std::vector<HWND> TextChildren(HWND box)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        const bool icon = lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (!icon && GetWindowTextLengthW(child) > 0)
            children.push_back(child);
    }
    return children;
}

COLORREF PixelAt(HWND h, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(h, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}
