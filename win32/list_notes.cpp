/*
 * Swaps a drop-down list's item texts as it opens and closes. Set keeps the notes in a map keyed
 * by bare text. Show(true) records the bare texts in m_bare and writes the noted ones into the
 * list, and Show(false) puts the recorded ones back by index. A note set while the list is open
 * appears at the next opening.
 */
#include "win32/list_notes.h"

namespace {
std::wstring ItemText(HWND list, int index)
{
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length <= 0)
        return {};
    // The reported length leaves out the terminator that CB_GETLBTEXT writes: 4 characters need
    // room for 5, and the resize cuts back to 4.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == CB_ERR ? 0 : static_cast<std::size_t>(got));
    return text;
}

// Width in pixels of the widest text in the list's font, with the margins
// and scroll bar of the opened list.
int OpenedWidth(HWND list, const std::vector<std::wstring>& texts)
{
    HDC dc = GetDC(list);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::wstring& text : texts) {
        SIZE size {};
        if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size) && size.cx > widest)
            widest = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return widest + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 8;
}
}  // namespace

void CListNotes::Set(const std::wstring& item, const std::wstring& note)
{
    if (note.empty())
        m_notes.erase(item);
    else
        m_notes[item] = note;
}

void CListNotes::ReplaceText(HWND list, int index, const std::wstring& text) const
{
    // Deleting the selected item clears the selection, so it is read first. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so the parent sees no change.
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    SendMessageW(list, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    if (selected == index)
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CListNotes::Show(HWND list, bool opened)
{
    // Opening twice would record the noted texts as the bare ones.
    if (opened == m_opened)
        return;
    m_opened = opened;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    if (opened) {
        m_bare.clear();
        std::vector<std::wstring> shown;
        for (int i = 0; i < count; ++i) {
            m_bare.push_back(ItemText(list, i));
            const auto note = m_notes.find(m_bare.back());
            // "COM3" with the note "USB" is shown as "COM3    USB".
            shown.push_back(note == m_notes.end() ? m_bare.back() : m_bare.back() + L"    " + note->second);
            if (shown.back() != m_bare.back())
                ReplaceText(list, i, shown.back());
        }
        RECT box {};
        GetWindowRect(list, &box);
        const int width = OpenedWidth(list, shown);
        // The opened list is never narrower than the control, so 0 suffices when the texts fit.
        SendMessageW(list, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width > box.right - box.left ? width : 0), 0);
        return;
    }
    for (int i = 0; i < count && i < static_cast<int>(m_bare.size()); ++i)
        if (ItemText(list, i) != m_bare[static_cast<std::size_t>(i)])
            ReplaceText(list, i, m_bare[static_cast<std::size_t>(i)]);
    m_bare.clear();
}
