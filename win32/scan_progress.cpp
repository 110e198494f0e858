/*
 * Shows how far a long task on the window's own thread has come and lets the user stop it. Begin
 * builds the template in memory, makes the dialog and disables the owner; the task then calls Step
 * between its pieces of work, and End enables the owner again. A press of Cancel reaches
 * DialogProc inside Step's message loop and is noted in m_bCancelled, which Step returns, so the
 * caller has to do the stopping.
 */
#include "win32/scan_progress.h"

#include <commctrl.h>

#include "platform/text_win32.h"
#include "win32/dlg_template.h"
#include "window/dlg_layout.h"

namespace {
constexpr int IDC_SCAN_TEXT = 100;
constexpr int IDC_SCAN_BAR = 101;
// Places in dialog units.
constexpr int SCAN_WIDTH_DU = 230;
constexpr int SCAN_HEIGHT_DU = 66;
// Edges, not a size: 216 by 10 units, 7 from either side of the 230 wide dialog. The bar is not in
// the template; DialogProc makes it.
constexpr RECT SCAN_BAR_DU = {7, 28, 223, 38};

DlgTemplateSpec ScanProgressSpec(const std::string& caption)
{
    DlgTemplateSpec tpl{};
    tpl.style = TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_DS_MODALFRAME | TPL_DS_SETFONT;
    tpl.cx = SCAN_WIDTH_DU, tpl.cy = SCAN_HEIGHT_DU;
    tpl.caption = caption;
    tpl.fontPoints = 9;
    tpl.fontWeight = 400;
    tpl.fontCharset = 1;
    tpl.fontFace = DLG_FONT_FACE;
    const std::uint32_t child = TPL_WS_CHILD | TPL_WS_VISIBLE;
    tpl.items = {
        {IDC_SCAN_TEXT, DlgClass::Static, child | TPL_SS_LEFT | TPL_SS_NOPREFIX, 0, 7, 7, 216, 18, ""},
        {IDCANCEL, DlgClass::Button, child | TPL_BS_PUSHBUTTON | TPL_WS_TABSTOP, 0, 173, 45, 50, 14,
         Text(TextKey::ScanCancel)},
    };
    return tpl;
}
}  // namespace

INT_PTR CALLBACK CScanProgress::DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // Kept for the later messages. Those that come before WM_INITDIALOG find a null pointer,
        // hence the test of self below.
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        RECT bar = SCAN_BAR_DU;
        MapDialogRect(hDlg, &bar);
        CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, bar.left, bar.top,
                        bar.right - bar.left, bar.bottom - bar.top, hDlg,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SCAN_BAR)), GetModuleHandleW(nullptr),
                        nullptr);
        return TRUE;
    }
    auto* self = reinterpret_cast<CScanProgress*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    // The button, Esc and the close box all arrive as IDCANCEL.
    if (self && msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        self->m_bCancelled = true;
        EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
        return TRUE;
    }
    return FALSE;
}

void CScanProgress::Begin(HWND owner, const std::string& caption, int steps)
{
    // A dialog still up is closed first, or its owner would stay disabled once m_hOwner is
    // overwritten.
    End();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    m_hOwner = owner;
    m_bCancelled = false;
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(ScanProgressSpec(caption));
    m_hWnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                        owner, &CScanProgress::DialogProc, reinterpret_cast<LPARAM>(this));
    // Without a dialog the owner stays enabled and Step returns false, so the task runs on unseen.
    if (m_hWnd == nullptr)
        return;
    SendDlgItemMessageW(m_hWnd, IDC_SCAN_BAR, PBM_SETRANGE32, 0, steps);
    // Over the middle of the window, which takes no input meanwhile.
    RECT o{}, d{};
    // Owner from 100 to 900, dialog 300 wide: left = 100 + (800 - 300) / 2 = 350.
    if (owner && GetWindowRect(owner, &o) && GetWindowRect(m_hWnd, &d))
        SetWindowPos(m_hWnd, nullptr, o.left + ((o.right - o.left) - (d.right - d.left)) / 2,
                     o.top + ((o.bottom - o.top) - (d.bottom - d.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(m_hWnd, SW_SHOW);
    // Painted at once, as waiting messages are next handled in Step.
    UpdateWindow(m_hWnd);
}

bool CScanProgress::Step(int step, const std::string& text)
{
    if (m_hWnd == nullptr)
        return m_bCancelled;
    SetDlgItemTextW(m_hWnd, IDC_SCAN_TEXT, WideFromUtf8(text).c_str());
    SendDlgItemMessageW(m_hWnd, IDC_SCAN_BAR, PBM_SETPOS, static_cast<WPARAM>(step), 0);
    MSG msg;
    // The null window takes the messages of all the thread's windows, so the owner can repaint
    // too; the loop ends when none wait.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Not ours to take: the loop that runs the window must see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_bCancelled = true;
            // Without this the loop would take the WM_QUIT just posted again and never end.
            break;
        }
        if (!IsDialogMessageW(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return m_bCancelled;
}

void CScanProgress::End()
{
    if (m_hWnd == nullptr)
        return;
    // The window first, so that it gets the activation back, not another program.
    if (m_hOwner)
        EnableWindow(m_hOwner, TRUE);
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_hOwner = nullptr;
}
