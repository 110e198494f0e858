#include "win32/win32_controls.h"

#include "win32/about_box.h"
#include "win32/file_dialog.h"
#include "win32/system_menu.h"
#include "platform/text_win32.h"

const ControlRow* FindControlRow(int id)
{
    for (const ControlRow& row : DLG_CONTROLS)
        if (row.id == id)
            return &row;
    return nullptr;
}

void CWin32Controls::FillItemLists()
{
    for (const ControlRow& row : DLG_CONTROLS)
        for (int i = 0; i < ItemCount(row.items); ++i)
            AddString(row.id, ItemText(row.items, i));
}

DlgColor CWin32Controls::FaceColor(int id) const
{
    const auto it = m_faceColors.find(id);
    return it != m_faceColors.end() ? it->second : static_cast<DlgColor>(GetSysColor(COLOR_BTNFACE));
}

DlgColor CWin32Controls::TextColor(int id) const
{
    const auto it = m_textColors.find(id);
    return it != m_textColors.end() ? it->second : CLR_BLACK;
}

bool CWin32Controls::IsKind(int id, ControlKind kind) const
{
    const ControlRow* row = FindControlRow(id);
    return row != nullptr && row->kind == kind;
}

LRESULT CWin32Controls::Send(int id, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return SendDlgItemMessageW(m_hDlg, id, msg, wParam, lParam);
}

void CWin32Controls::RedrawNow(int id) const
{
    if (HWND h = GetDlgItem(m_hDlg, id))
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CWin32Controls::ResetContent(int id)
{
    if (IsList(id))
        Send(id, CB_RESETCONTENT);
}

int CWin32Controls::AddString(int id, const std::string& text)
{
    if (!IsList(id))
        return -1;
    const std::wstring w = WideFromUtf8(text);
    return static_cast<int>(Send(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str())));
}

int CWin32Controls::InsertString(int id, int index, const std::string& text)
{
    if (!IsList(id))
        return -1;
    const int selected = GetCurSel(id);
    const std::wstring w = WideFromUtf8(text);
    const int at = static_cast<int>(Send(id, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.c_str())));
    // Keep the selected item selected where it has moved to, whatever the
    // list control does with the index.
    if (at >= 0 && selected >= 0)
        SetCurSel(id, at <= selected ? selected + 1 : selected);
    return at;
}

int CWin32Controls::FindStringExact(int id, const std::string& text) const
{
    if (!IsList(id) || text.empty())
        return -1;
    const std::wstring w = WideFromUtf8(text);
    const LRESULT at = Send(id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(w.c_str()));
    return at == CB_ERR ? -1 : static_cast<int>(at);
}

int CWin32Controls::GetCount(int id) const
{
    if (!IsList(id))
        return 0;
    const LRESULT n = Send(id, CB_GETCOUNT);
    return n == CB_ERR ? 0 : static_cast<int>(n);
}

int CWin32Controls::GetCurSel(int id) const
{
    if (!IsList(id))
        return -1;
    const LRESULT sel = Send(id, CB_GETCURSEL);
    return sel == CB_ERR ? -1 : static_cast<int>(sel);
}

void CWin32Controls::SetCurSel(int id, int index)
{
    if (!IsList(id))
        return;
    // An index outside the list clears the selection, the same on every system.
    if (index < 0 || index >= GetCount(id))
        index = -1;
    Send(id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

std::string CWin32Controls::GetLBText(int id, int index) const
{
    if (!IsList(id) || index < 0 || index >= GetCount(id))
        return {};
    const LRESULT len = Send(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (len == CB_ERR || len <= 0)
        return {};
    std::wstring w(static_cast<std::size_t>(len) + 1, L'\0');
    const LRESULT got = Send(id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.data()));
    if (got == CB_ERR)
        return {};
    w.resize(static_cast<std::size_t>(got));
    return Utf8FromWide(w);
}

std::string CWin32Controls::GetText(int id) const
{
    if (IsList(id))
        return GetLBText(id, GetCurSel(id));
    HWND h = GetDlgItem(m_hDlg, id);
    if (h == nullptr)
        return {};
    const int len = GetWindowTextLengthW(h);
    std::wstring w(static_cast<std::size_t>(len) + 1, L'\0');
    const int got = ::GetWindowTextW(h, w.data(), len + 1);
    w.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return Utf8FromWide(w);
}

void CWin32Controls::SetText(int id, const std::string& text)
{
    if (IsList(id) || FindControlRow(id) == nullptr)
        return;
    SetDlgItemTextW(m_hDlg, id, WideFromUtf8(text).c_str());
    // A label draws over the window's background: repaint it whole, so that
    // no trace of a longer old text stays.
    if (IsKind(id, ControlKind::Label))
        RedrawNow(id);
}

void CWin32Controls::SelectAll(int id)
{
    if (IsKind(id, ControlKind::Edit))
        Send(id, EM_SETSEL, 0, -1);
}

void CWin32Controls::SetFocus(int id)
{
    HWND h = GetDlgItem(m_hDlg, id);
    // Through the dialog manager, so that it keeps its default-button and
    // focus bookkeeping as it does for Tab.
    if (h != nullptr)
        SendMessageW(m_hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
}

void CWin32Controls::EnableWindow(int id, bool enable)
{
    if (HWND h = GetDlgItem(m_hDlg, id))
        ::EnableWindow(h, enable ? TRUE : FALSE);
}

void CWin32Controls::ShowWindow(int id, bool show)
{
    if (HWND h = GetDlgItem(m_hDlg, id))
        ::ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

void CWin32Controls::SetFaceColor(int id, DlgColor color)
{
    m_faceColors[id] = color;
    RedrawNow(id);
}

void CWin32Controls::SetTextColor(int id, DlgColor color)
{
    m_textColors[id] = color;
    RedrawNow(id);
}

void CWin32Controls::ShowAboutBox() { ::ShowAboutBox(m_hDlg); }

void CWin32Controls::EndDialog(int result) { ::EndDialog(m_hDlg, result); }

// --- File dialogs ---

bool CWin32Controls::AskFileName(bool save, FileKind kind, const std::string& folder,
                                 const std::string& suggestedName, std::string& path)
{
    // Over the window that asked: the traffic window for its Save button.
    HWND owner = GetActiveWindow();
    return AskFileNameWin32(owner ? owner : m_hDlg, save, kind, folder, suggestedName, path);
}

// --- MODBUS check ---

CModbusCheckControls& CWin32Controls::ModbusCheck()
{
    // Never after the window has ended: there would be no owner.
    if (!m_check.Window() && m_hDlg)
        m_check.Make(m_hDlg);
    return m_check;
}

// --- Traffic view ---

void CWin32Controls::ShowTrafficView(const std::vector<std::string>& lines) { m_traffic.Show(m_hDlg, lines); }

void CWin32Controls::UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added)
{
    m_traffic.Update(dropped, added);
}

// --- Language ---

void CWin32Controls::ShowLanguage()
{
    // The logic has set the controls' texts; the caption, the system menu and
    // the traffic window are the front end's. The system's own menu entries
    // (Move, Close, ...) and the buttons of file dialogs stay in the system's
    // language; message boxes follow at their next call (win32_platform.cpp).
    SetWindowTextW(m_hDlg, WideFromUtf8(Text(TextKey::DlgCaption)).c_str());
    ShowSystemMenuTexts(m_hDlg);
    m_traffic.ShowTexts();
    m_check.ShowTexts();
}

// --- Finding a gateway ---

void CWin32Controls::BeginScanProgress(const std::string& caption, int steps)
{
    m_scanProgress.Begin(m_hDlg, caption, steps);
}

bool CWin32Controls::StepScanProgress(int step, const std::string& text) { return m_scanProgress.Step(step, text); }

void CWin32Controls::EndScanProgress() { m_scanProgress.End(); }

void CWin32Controls::SetItemNote(int id, int index, const std::string& note)
{
    const std::string item = GetLBText(id, index);
    if (IsList(id) && index >= 0 && index < GetCount(id))
        m_listNotes[id].Set(WideFromUtf8(item), WideFromUtf8(note));
}

void CWin32Controls::ShowListNotes(int id, bool opened)
{
    if (IsList(id))
        m_listNotes[id].Show(GetDlgItem(m_hDlg, id), opened);
}

bool CWin32Controls::ListNotesOpened(int id) const
{
    const auto found = m_listNotes.find(id);
    return found != m_listNotes.end() && found->second.IsOpened();
}
