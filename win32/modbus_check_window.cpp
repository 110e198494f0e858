/*
 * Builds the check window from its control table and carries calls both ways between its controls
 * and the logic. Make creates the dialog, and WM_INITDIALOG fills the lists and adds the results
 * view. From then on the logic reads and sets controls through the overrides, while button, list
 * and timer messages go out through m_call. m_hWnd ties this together: it is set at WM_INITDIALOG
 * and cleared at WM_NCDESTROY, and the overrides test it, so a call without a window changes
 * nothing and a getter returns -1, "" or false.
 */
#include "win32/modbus_check_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/text_win32.h"
#include "win32/dialog_keys.h"
#include "win32/dlg_template.h"
#include "window/kt5530_dlg.h"
#include "window/modbus_check_view.h"

namespace {
constexpr UINT_PTR POLL_TIMER = 1;
// The chosen float column stands out from the others (0x00BBGGRR).
constexpr COLORREF CHOSEN_COLUMN = RGB(0xFF, 0xF2, 0xB3);

const CheckRow& Row(int id)
{
    for (const CheckRow& row : CHECK_CONTROLS)
        if (row.id == id)
            return row;
    return CHECK_CONTROLS[0];
}

// Emptying the list drops its selection, so the caller passes the index to select afterwards; -1
// leaves nothing selected.
void FillList(HWND list, CheckItems items, int selected)
{
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < CheckItemCount(items); ++i)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(CheckItemText(items, i)).c_str()));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}
}  // namespace

CModbusCheckWindow::~CModbusCheckWindow()
{
    // DestroyWindow runs the WM_NCDESTROY branch while the object still exists. If the owner took
    // the window down earlier, m_hWnd is already null and nothing is destroyed twice.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

void CModbusCheckWindow::Make(HWND owner)
{
    if (m_hWnd)
        return;
    // The list view class must be registered before the create call below, because WM_INITDIALOG
    // runs inside that call and makes the table.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(ModbusCheckDialogSpec());
    // The result is not needed: DialogProc stores the handle in m_hWnd from the pointer passed
    // here. If creation fails before that, m_hWnd stays null and a later Make tries again.
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                               &CModbusCheckWindow::DialogProc, reinterpret_cast<LPARAM>(this));
}

HWND CModbusCheckWindow::Table() const { return m_hWnd ? GetDlgItem(m_hWnd, IDC_CHECK_TABLE) : nullptr; }

void CModbusCheckWindow::Call(Handler handler)
{
    if (m_call)
        m_call(handler);
}

void CModbusCheckWindow::Show()
{
    if (!m_hWnd)
        return;
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    if (!m_bPlaced && owner) {
        // Beside the configuration window, to its right, the first time.
        m_bPlaced = true;
        RECT frame{};
        GetWindowRect(owner, &frame);
        // With the owner's right edge at 900 the window starts at 908. m_bPlaced keeps later calls
        // from moving it away from where the user has put it.
        SetWindowPos(m_hWnd, nullptr, frame.right + 8, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // SW_SHOW would leave a minimised window minimised.
    ShowWindow(m_hWnd, IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(m_hWnd);
}

int CModbusCheckWindow::GetCurSel(int id) const
{
    if (!m_hWnd)
        return -1;
    // CB_ERR is -1 too, so a list with no selection and a missing window give the same answer.
    return static_cast<int>(SendDlgItemMessageW(m_hWnd, id, CB_GETCURSEL, 0, 0));
}

void CModbusCheckWindow::SetCurSel(int id, int index)
{
    if (m_hWnd)
        SendDlgItemMessageW(m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string CModbusCheckWindow::GetText(int id) const
{
    if (!m_hWnd)
        return "";
    HWND control = GetDlgItem(m_hWnd, id);
    // One character more than the length, for the terminator: a text of 5 gets a buffer of 6,
    // GetWindowTextW returns 5 and the resize cuts to that. An empty field gives "".
    std::wstring text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(control))) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

void CModbusCheckWindow::SetText(int id, const std::string& text)
{
    if (m_hWnd)
        SetDlgItemTextW(m_hWnd, id, WideFromUtf8(text).c_str());
}

bool CModbusCheckWindow::GetCheck(int id) const
{
    return m_hWnd && IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

void CModbusCheckWindow::SetCheck(int id, bool checked)
{
    if (m_hWnd)
        CheckDlgButton(m_hWnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CModbusCheckWindow::EnableWindow(int id, bool enable)
{
    // The :: is needed, since the member of the same name hides the Windows function.
    if (m_hWnd)
        ::EnableWindow(GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CModbusCheckWindow::FocusAndSelect(int id)
{
    if (!m_hWnd)
        return;
    // As Tab does: the dialog manager selects an edit's text as it takes the focus.
    SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_hWnd, id)), TRUE);
    SendDlgItemMessageW(m_hWnd, id, EM_SETSEL, 0, -1);
}

void CModbusCheckWindow::ShowTable(const ModbusCheckTable& table)
{
    HWND view = Table();
    if (!view)
        return;
    // Drawing stays off until columns, rows and widths all fit the new table, so the steps between
    // are not seen.
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    const int wanted = static_cast<int>(table.headers.size());
    // Removed from the end, so the remaining indexes stay valid: with 5 columns and 3 wanted, 4
    // goes and then 3.
    for (; columns > wanted; --columns)
        SendMessageW(view, LVM_DELETECOLUMN, static_cast<WPARAM>(columns - 1), 0);
    for (int c = 0; c < wanted; ++c) {
        std::wstring text = WideFromUtf8(table.headers[static_cast<std::size_t>(c)]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.pszText = text.data();
        column.iSubItem = c;
        if (c < columns) {
            SendMessageW(view, LVM_SETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        } else {
            // Only a new column needs a starting width; the autosizing after the rows replaces it.
            column.mask |= LVCF_WIDTH;
            column.cx = 60;
            SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
    }
    // Rows are reused, so a poll keeps the scroll position and the selection.
    const int rows = static_cast<int>(table.rows.size());
    int have = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (; have > rows; --have)
        SendMessageW(view, LVM_DELETEITEM, static_cast<WPARAM>(have - 1), 0);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string>& cells = table.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < wanted; ++c) {
            // A row with fewer cells than there are headers gets blanks, so no text of the
            // previous table stays behind.
            std::wstring text =
                WideFromUtf8(static_cast<std::size_t>(c) < cells.size() ? cells[static_cast<std::size_t>(c)] : "");
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.iSubItem = c;
            item.pszText = text.data();
            // A row must exist before its other cells can be set, so its first cell inserts it.
            // With 2 rows present and 4 wanted, rows 0 and 1 are rewritten and rows 2 and 3 are
            // inserted.
            if (c == 0 && r >= have)
                SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            else
                SendMessageW(view, LVM_SETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
        }
    }
    // Must follow the texts: each width is fitted to the cells and the header as they are now.
    for (int c = 0; c < wanted; ++c)
        SendMessageW(view, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), LVSCW_AUTOSIZE_USEHEADER);
    // Set before drawing is turned on again, so that OnTableDraw colours the new table's column.
    m_nChosenColumn = table.chosenColumn;
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

void CModbusCheckWindow::StartPollTimer(int ms)
{
    if (!m_hWnd)
        return;
    // Setting a timer that is still running replaces it, so there is at most one poll pending.
    SetTimer(m_hWnd, POLL_TIMER, static_cast<UINT>(ms), nullptr);
    m_bTimer = true;
}

void CModbusCheckWindow::StopPollTimer()
{
    if (m_hWnd && m_bTimer)
        KillTimer(m_hWnd, POLL_TIMER);
    m_bTimer = false;
}

void CModbusCheckWindow::ShowTexts()
{
    // Not made yet: its template will carry the shown language.
    if (!m_hWnd)
        return;
    SetWindowTextW(m_hWnd, WideFromUtf8(Text(TextKey::CheckCaption)).c_str());
    // Labels have no ID of their own: they are the template's items in table order.
    HWND child = GetWindow(m_hWnd, GW_CHILD);
    // The children are walked in step with the table, so each row must match exactly one child in
    // the same order; one control out of place would shift the texts of those after it.
    for (const CheckRow& row : CHECK_CONTROLS) {
        if (!child)
            break;
        if (row.kind == CheckKind::Table) {
            // Made after the others, it sits in their order at its place.
            if (GetDlgCtrlID(child) == IDC_CHECK_TABLE)
                child = GetWindow(child, GW_HWNDNEXT);
            // Without a table among the children, child stays where it is and the next row takes
            // it.
            continue;
        }
        if (row.kind == CheckKind::Label || row.kind == CheckKind::Button || row.kind == CheckKind::CheckBox)
            SetWindowTextW(child, WideFromUtf8(Text(row.text)).c_str());
        // The selection is read before FillList empties the list, and set again by index; -1 stays
        // -1.
        if (CheckItemsHaveWords(row.items))
            FillList(child, row.items, static_cast<int>(SendMessageW(child, CB_GETCURSEL, 0, 0)));
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

void CModbusCheckWindow::EnableCommands(bool enable)
{
    // Disables the window as a whole, so each control's own enabled state is still there when it
    // is enabled again.
    if (m_hWnd)
        ::EnableWindow(m_hWnd, enable ? TRUE : FALSE);
}

// The table and the status line take the room the window is given; the rest
// keeps its template place.
void CModbusCheckWindow::Layout()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const CheckRow& table = Row(IDC_CHECK_TABLE);
    const CheckRow& status = Row(IDC_CHECK_STATUS);
    RECT tablePlace{table.x, table.y, table.x + table.w, table.y + table.h};
    RECT statusPlace{status.x, status.y, status.x + status.w, status.y + status.h};
    RECT whole{0, 0, CHECK_WIDTH_DU, CHECK_HEIGHT_DU};
    // Dialog units depend on the dialog's font, so the places are converted to pixels with this
    // window before they are compared with the client area.
    MapDialogRect(m_hWnd, &tablePlace);
    MapDialogRect(m_hWnd, &statusPlace);
    MapDialogRect(m_hWnd, &whole);
    // The margins come from the template. Say it maps to 600 x 400, with the table from (10, 100)
    // to (590, 360) and the status line's top at 370: right is 10 and gap is 10. In a client area
    // of 700 x 500 the status line moves to 470, and the table becomes 680 wide and 360 high.
    const LONG right = whole.right - tablePlace.right;
    const LONG statusTop = client.bottom - (whole.bottom - statusPlace.top);
    const LONG gap = statusPlace.top - tablePlace.bottom;
    SetWindowPos(GetDlgItem(m_hWnd, IDC_CHECK_STATUS), nullptr, statusPlace.left, statusTop,
                 std::max(0L, client.right - right - statusPlace.left), statusPlace.bottom - statusPlace.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A very low window would give a negative height: with the same template and a client height
    // of 120, 90 - 10 - 100 is -20, which becomes 0.
    SetWindowPos(Table(), nullptr, tablePlace.left, tablePlace.top,
                 std::max(0L, client.right - right - tablePlace.left),
                 std::max(0L, statusTop - gap - tablePlace.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The list view asks in stages, and each answer requests the next: the whole table, then each row,
// then each cell. Without the first two answers the cell stage, where the colour is chosen, would
// not come. A chosen column of -1 matches no cell.
LRESULT CModbusCheckWindow::OnTableDraw(NMLVCUSTOMDRAW* draw) const
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // The other cells are given the default explicitly, so the colour does not carry over from
        // the chosen one.
        draw->clrTextBk = draw->iSubItem == m_nChosenColumn ? CHOSEN_COLUMN : CLR_DEFAULT;
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

INT_PTR CALLBACK CModbusCheckWindow::DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // Messages that arrive before WM_INITDIALOG find no pointer here and get FALSE. Both the
        // pointer and m_hWnd must be set before OnMessage runs, since its first branch already
        // uses the handle.
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        reinterpret_cast<CModbusCheckWindow*>(lParam)->m_hWnd = hDlg;
    }
    auto* self = reinterpret_cast<CModbusCheckWindow*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    return self != nullptr ? self->OnMessage(msg, wParam, lParam) : FALSE;
}

INT_PTR CModbusCheckWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        for (const CheckRow& row : CHECK_CONTROLS)
            if (row.kind == CheckKind::List)
                FillList(GetDlgItem(m_hWnd, row.id), row.items, -1);
        // The results: a report view in the table's place, after the buttons in tab order.
        HWND view = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                                        LVS_SINGLESEL | LVS_NOSORTHEADER,
                                    0, 0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CHECK_TABLE)),
                                    GetModuleHandleW(nullptr), nullptr);
        // A control made outside the template does not get the dialog's font by itself.
        SendMessageW(view, WM_SETFONT, SendMessageW(m_hWnd, WM_GETFONT, 0, 0), FALSE);
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // ShowTexts relies on this position too: it steps over the table at its row.
        SetWindowPos(view, GetDlgItem(m_hWnd, IDC_CHECK_STOP_POLL), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The configuration window runs a modal loop that knows only its own
        // dialog; this filter gives the check window its keys (Tab, Esc).
        AddDialogKeys(m_hWnd);
        // The view was made with a placeholder size; this gives it its real place.
        Layout();
        return TRUE;
    }
    case WM_SIZE:
        Layout();
        return TRUE;
    case WM_TIMER:
        if (wParam != POLL_TIMER)
            return FALSE;
        // One-shot: the logic starts the next one when this read is over.
        StopPollTimer();
        Call(&CKT5530Dlg::OnModbusCheckTimer);
        return TRUE;
    case WM_NOTIFY: {
        auto* note = reinterpret_cast<NMHDR*>(lParam);
        if (note->idFrom == static_cast<UINT_PTR>(IDC_CHECK_TABLE) && note->code == NM_CUSTOMDRAW) {
            // A dialog procedure returns only whether it handled the message; the drawing answer
            // has to go through DWLP_MSGRESULT.
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, OnTableDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam)));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        case IDC_CHECK_READ_ONCE:
            if (code == BN_CLICKED)
                Call(&CKT5530Dlg::OnModbusCheckReadOnce);
            return TRUE;
        case IDC_CHECK_START_POLL:
            if (code == BN_CLICKED)
                Call(&CKT5530Dlg::OnModbusCheckStart);
            return TRUE;
        case IDC_CHECK_STOP_POLL:
            if (code == BN_CLICKED)
                Call(&CKT5530Dlg::OnModbusCheckStop);
            return TRUE;
        case IDC_CHECK_UNSIGNED32:
            if (code == BN_CLICKED)
                Call(&CKT5530Dlg::OnModbusCheckUnsigned32);
            return TRUE;
        case IDC_CHECK_PORT:
            // Sent for the user's choice only; SetCurSel does not cause it, so the logic is not
            // called back for its own change.
            if (code == CBN_SELCHANGE)
                Call(&CKT5530Dlg::OnModbusCheckPortChanged);
            return TRUE;
        case IDCANCEL:  // Esc and the close box
            // The window is only hidden, so m_hWnd stays valid and the logic can still read the
            // fields or stop the timer when it is told.
            ShowWindow(m_hWnd, SW_HIDE);
            Call(&CKT5530Dlg::OnModbusCheckClosed);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_NCDESTROY:
        // Its owner has gone (or the object is going).
        RemoveDialogKeys(m_hWnd);
        // Cleared only after RemoveDialogKeys has used it. From here on the methods find no
        // window, and Make can create a new one. The timer ended with the window, so just its flag
        // is reset.
        m_hWnd = nullptr;
        m_bTimer = false;
        return FALSE;
    default:
        return FALSE;
    }
}
