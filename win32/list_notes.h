#pragma once
// Notes after the items of a drop-down list, shown only while it is open
// (the port list says what each port is). A plain CBS_DROPDOWNLIST has one
// text per item, so the notes go into the item texts when the list opens and
// come out again when it closes; while closed, every item is its bare text.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

class CListNotes {
public:
    // The note of the item with this text; "" takes it away.
    void Set(const std::wstring& item, const std::wstring& note);
    // Puts each item's note after its text (opened) or takes the notes away
    // (closed), keeping the selection, and makes the opened list wide enough.
    void Show(HWND list, bool opened);
    bool IsOpened() const { return m_opened; }

private:
    void ReplaceText(HWND list, int index, const std::wstring& text) const;

    std::map<std::wstring, std::wstring> m_notes;
    // The items' bare texts while the notes are shown.
    std::vector<std::wstring> m_bare;
    bool m_opened = false;
};
