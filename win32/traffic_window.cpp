/*
 * Keeps a list of text lines on screen in a modeless dialog that the first Show makes. m_hWnd
 * tells the other methods whether the dialog exists: DialogProc sets it at WM_INITDIALOG and
 * WM_NCDESTROY clears it, after which a new Show makes another. Show and Update both add their
 * lines through Append, which also keeps the width for sideways scrolling and moves to the end.
 * Button presses arrive in OnMessage and go out through the two callbacks.
 */
#include "win32/traffic_window.h"

#include <algorithm>

#include "platform/text_win32.h"
#include "win32/dialog_keys.h"
#include "win32/dlg_template.h"
#include "window/traffic_view.h"

namespace {
HWND List(HWND hDlg) { return GetDlgItem(hDlg, IDC_TRAFFIC_LIST); }
}  // namespace

CTrafficWindow::~CTrafficWindow()
{
    // WM_NCDESTROY arrives within this call and still uses the members, to free the font and clear
    // m_hWnd.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

void CTrafficWindow::SetCommands(std::function<void()> onClear, std::function<void()> onSave)
{
    m_onClear = std::move(onClear);
    m_onSave = std::move(onSave);
}

void CTrafficWindow::Show(HWND owner, const std::vector<std::string>& lines)
{
    if (!m_hWnd) {
        const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(TrafficDialogSpec());
        // The returned handle is not needed: DialogProc stores it in m_hWnd during this call, and
        // m_hWnd stays null when no dialog could be made.
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                   &CTrafficWindow::DialogProc, reinterpret_cast<LPARAM>(this));
        if (!m_hWnd)
            return;
    }
    SendMessageW(List(m_hWnd), LB_RESETCONTENT, 0, 0);
    m_nWidestLine = 0;
    Append(lines);
    ShowWindow(m_hWnd, IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(m_hWnd);
}

void CTrafficWindow::Update(std::size_t dropped, const std::vector<std::string>& added)
{
    if (!m_hWnd)
        return;
    HWND list = List(m_hWnd);
    // Redrawn once at the end, not per line.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    const auto count = static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(list, LB_GETCOUNT, 0, 0)));
    // Also true of an empty list. With 5 lines, dropping 5 or more empties it at once; dropping 2
    // deletes index 0 twice, as the rest move up each time.
    if (dropped >= count) {
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        // Only a full reset starts the width again; after a partial drop the widest line so far
        // still counts.
        m_nWidestLine = 0;
    } else {
        for (std::size_t i = 0; i < dropped; ++i)
            SendMessageW(list, LB_DELETESTRING, 0, 0);
    }
    Append(added);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void CTrafficWindow::Append(const std::vector<std::string>& lines)
{
    HWND list = List(m_hWnd);
    HDC dc = GetDC(list);
    // A fresh DC has the system font, but the widths must be measured in the list's own.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    for (const std::string& line : lines) {
        const std::wstring text = WideFromUtf8(line);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE size{};
        if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size))
            m_nWidestLine = std::max(m_nWidestLine, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // A list box does not work out its own scroll width. A widest line of 412 pixels gives 420.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_nWidestLine + 8), 0);
    ScrollToEnd();
}

void CTrafficWindow::ShowTexts()
{
    // Not made yet: its template will carry the shown language.
    if (!m_hWnd)
        return;
    SetWindowTextW(m_hWnd, WideFromUtf8(Text(TextKey::TrafficCaption)).c_str());
    for (const TrafficRow& row : TRAFFIC_CONTROLS)
        if (row.text != TextKey::NoText)
            SetDlgItemTextW(m_hWnd, row.id, WideFromUtf8(Text(row.text)).c_str());
}

void CTrafficWindow::ScrollToEnd()
{
    HWND list = List(m_hWnd);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count > 0)
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
}

// The list fills the window above the buttons; the buttons keep to the lower
// right corner, with the margins the template gives them.
void CTrafficWindow::Layout()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    RECT margin{7, 7, 7, 7};  // dialog units of the template's font
    MapDialogRect(m_hWnd, &margin);
    // Row 1 of the table gives the size of both buttons, so its place there matters. With left and
    // top at 0, right and bottom are the width and height.
    RECT button{0, 0, TRAFFIC_CONTROLS[1].w, TRAFFIC_CONTROLS[1].h};
    MapDialogRect(m_hWnd, &button);
    const int gap = margin.right / 2;
    const int buttonTop = client.bottom - margin.bottom - button.bottom;
    int x = client.right - margin.right - button.right;
    // From right to left, Save in the corner. Client 600 wide, margin 12, button 90, gap 6: Save
    // at 498, Clear at 402.
    for (int id : {IDC_TRAFFIC_SAVE, IDC_TRAFFIC_CLEAR}) {
        SetWindowPos(GetDlgItem(m_hWnd, id), nullptr, x, buttonTop, button.right, button.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        x -= button.right + gap;
    }
    // In a very small window these differences go negative, so they are held at 0.
    SetWindowPos(List(m_hWnd), nullptr, margin.left, margin.top,
                 std::max(0L, client.right - margin.left - margin.right),
                 std::max(0L, buttonTop - margin.bottom - margin.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTrafficWindow::EnableCommands(bool enable)
{
    // Kept even without a window: WM_INITDIALOG applies it when the dialog is made.
    m_bCommandsEnabled = enable;
    if (m_hWnd == nullptr)
        return;
    for (int id : {IDC_TRAFFIC_SAVE, IDC_TRAFFIC_CLEAR})
        EnableWindow(GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

INT_PTR CALLBACK CTrafficWindow::DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        // Set before OnMessage gets this same message, as it already works through m_hWnd.
        reinterpret_cast<CTrafficWindow*>(lParam)->m_hWnd = hDlg;
    }
    auto* self = reinterpret_cast<CTrafficWindow*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    return self != nullptr ? self->OnMessage(msg, wParam, lParam) : FALSE;
}

INT_PTR CTrafficWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // Hex columns line up in a fixed-pitch font of the dialog font's height.
        LOGFONTW font{};
        if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0)), sizeof font, &font)) {
            LOGFONTW fixed{};
            fixed.lfHeight = font.lfHeight;
            fixed.lfCharSet = DEFAULT_CHARSET;
            fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            lstrcpynW(fixed.lfFaceName, L"Courier New", LF_FACESIZE);
            // When this fails the list keeps the dialog's font. The new font is ours to delete, at
            // WM_NCDESTROY.
            m_hFont = CreateFontIndirectW(&fixed);
            if (m_hFont)
                SendMessageW(List(m_hWnd), WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
        }
        // The configuration window runs a modal loop that knows only its own
        // dialog; this filter gives the traffic window its keys (Tab, Esc).
        AddDialogKeys(m_hWnd);
        Layout();
        EnableCommands(m_bCommandsEnabled);
        return TRUE;
    }
    case WM_SIZE:
        Layout();
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_TRAFFIC_CLEAR:
            // The flag is tested although the button is greyed too, so that a click still on its
            // way starts nothing.
            if (HIWORD(wParam) == BN_CLICKED && m_onClear && m_bCommandsEnabled)
                m_onClear();
            return TRUE;
        case IDC_TRAFFIC_SAVE:
            if (HIWORD(wParam) == BN_CLICKED && m_onSave && m_bCommandsEnabled) {
                // Saving is a command: the configuration window takes no other
                // while the Save As dialog is up (which disables only this one).
                HWND owner = GetWindow(m_hWnd, GW_OWNER);
                if (owner)
                    EnableWindow(owner, FALSE);
                m_onSave();
                if (owner)
                    EnableWindow(owner, TRUE);
            }
            return TRUE;
        case IDCANCEL:  // Esc and the close box
            // The lines stay, and Update goes on filling the hidden list.
            ShowWindow(m_hWnd, SW_HIDE);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NCDESTROY:
        // Its owner has gone (or the object is going).
        RemoveDialogKeys(m_hWnd);
        // The list has been destroyed by now, so it no longer draws with this font.
        if (m_hFont)
            DeleteObject(m_hFont);
        m_hFont = nullptr;
        m_hWnd = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
