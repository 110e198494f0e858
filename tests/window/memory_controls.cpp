/*
 * Keeps the state of the window's controls, its file questions, scan progress and traffic view in
 * plain records that a test can set and inspect. The constructors fill one record per control from
 * the layout tables, and the later calls look a record up by id and change it in place. An id
 * without a record throws std::out_of_range from the map lookup. In a list, items and notes run in
 * parallel and selected is an index into both, or -1, so the list methods change them together.
 */
#include "memory_controls.h"

#include <algorithm>
#include <cctype>

#include "window/control_ids.h"

MemoryControls::MemoryControls()
{
    for (const ControlRow& row : DLG_CONTROLS) {
        // Rows with this id get no record, so a lookup by it throws.
        if (row.id == IDC_STATIC)
            continue;
        MemoryControl control;
        control.kind = row.kind;
        // Lists and edits start with empty text; the other kinds take the row's text in the
        // language shown at construction.
        if (row.kind != ControlKind::List && row.kind != ControlKind::Edit)
            control.text = Text(row.text);
        for (int i = 0; i < ItemCount(row.items); ++i)
            control.items.push_back(ItemText(row.items, i));
        control.notes.resize(control.items.size());
        // A row marked hidden starts both invisible and disabled.
        control.enabled = control.visible = !row.hidden;
        m_controls[row.id] = control;
    }
}

int MemoryControls::IndexOf(int id, const std::string& text) const
{
    const std::vector<std::string>& items = at(id).items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    return -1;
}

bool MemoryControls::Select(int id, const std::string& text)
{
    // A miss stores -1, so a failed call also clears the earlier selection.
    at(id).selected = IndexOf(id, text);
    return at(id).selected >= 0;
}

void MemoryControls::ResetContent(int id)
{
    at(id).items.clear();
    at(id).notes.clear();
    at(id).selected = -1;
}

int MemoryControls::AddString(int id, const std::string& text)
{
    at(id).items.push_back(text);
    at(id).notes.emplace_back();
    return static_cast<int>(at(id).items.size()) - 1;
}

int MemoryControls::InsertString(int id, int index, const std::string& text)
{
    MemoryControl& list = at(id);
    // An index outside the list appends: with 3 items, both -1 and 7 become 3.
    if (index < 0 || index > static_cast<int>(list.items.size()))
        index = static_cast<int>(list.items.size());
    list.items.insert(list.items.begin() + index, text);
    list.notes.insert(list.notes.begin() + index, std::string());
    // Keeps the same item selected: with item 2 selected, an insert at 1 moves the selection to 3,
    // an insert at 3 leaves it. With nothing selected, -1 is below every index and stays.
    if (list.selected >= index)
        ++list.selected;
    return index;
}

int MemoryControls::FindStringExact(int id, const std::string& text) const
{
    // Empty text finds nothing, even if an item is empty; IndexOf would find that item.
    if (text.empty())
        return -1;
    const auto fold = [](std::string s) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which the bytes of UTF-8 text can be.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::vector<std::string>& items = at(id).items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (fold(items[i]) == fold(text))
            return static_cast<int>(i);
    return -1;
}

int MemoryControls::GetCount(int id) const { return static_cast<int>(at(id).items.size()); }

int MemoryControls::GetCurSel(int id) const { return at(id).selected; }

void MemoryControls::SetCurSel(int id, int index)
{
    MemoryControl& list = at(id);
    list.selected = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
}

std::string MemoryControls::GetLBText(int id, int index) const
{
    const MemoryControl& list = at(id);
    return index >= 0 && index < static_cast<int>(list.items.size()) ? list.items[index] : std::string();
}

void MemoryControls::SetItemNote(int id, int index, const std::string& note)
{
    MemoryControl& list = at(id);
    if (index >= 0 && index < static_cast<int>(list.notes.size()))
        list.notes[index] = note;
}

std::string MemoryControls::GetText(int id) const
{
    const MemoryControl& control = at(id);
    // With nothing selected, GetLBText gets -1 and returns "". Text stored in a list by SetText is
    // not returned here.
    if (control.kind == ControlKind::List)
        return GetLBText(id, control.selected);
    return control.text;
}

void MemoryControls::SetText(int id, const std::string& text) { at(id).text = text; }

bool MemoryControls::AskFileName(bool save, FileKind kind, const std::string& folder,
                                 const std::string& suggestedName, std::string& path)
{
    // Recorded before the answer is looked at, so cancelled questions are listed too.
    fileQuestions.push_back({save, kind, folder, suggestedName});
    // No answer scripted, or an empty one: the user cancels.
    if (fileAnswers.empty())
        return false;
    // A scripted "" also overwrites path, while an exhausted queue leaves path as the caller had
    // it.
    path = fileAnswers.front();
    fileAnswers.pop_front();
    return !path.empty();
}

// --- Finding a gateway ---

void MemoryControls::BeginScanProgress(const std::string& caption, int steps)
{
    scanProgress.open = true;
    scanProgress.caption = caption;
    scanProgress.steps = steps;
}

bool MemoryControls::StepScanProgress(int step, const std::string& text)
{
    scanProgress.texts.push_back(text);
    // Pushed together with the step's text, so equal indexes in the two vectors belong to the same
    // step.
    trafficLinesAtSteps.push_back(trafficLines.size());
    // True means cancelled, and stays so for later steps: with cancelAtStep 2, steps 0 and 1 go
    // on, 2 and 3 cancel.
    return scanProgress.cancelAtStep >= 0 && step >= scanProgress.cancelAtStep;
}

void MemoryControls::EndScanProgress()
{
    scanProgress.open = false;
    ++scanProgress.closed;
}

// --- Traffic view ---

void MemoryControls::ShowTrafficView(const std::vector<std::string>& lines)
{
    trafficOpen = true;
    ++trafficShows;
    trafficLines = lines;
}

void MemoryControls::UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added)
{
    if (!trafficOpen)
        return;
    // Old lines leave from the front before new ones join the end: a, b, c with 1 dropped and d
    // added gives b, c, d. The min keeps the erase in bounds when dropped exceeds the lines held.
    trafficLines.erase(trafficLines.begin(),
                       trafficLines.begin() + static_cast<std::ptrdiff_t>(std::min(dropped, trafficLines.size())));
    trafficLines.insert(trafficLines.end(), added.begin(), added.end());
}

// --- MODBUS check ---

MemoryCheck::MemoryCheck()
{
    for (const CheckRow& row : CHECK_CONTROLS) {
        if (row.id == IDC_CHECK_LABEL)
            continue;
        MemoryCheckControl control;
        control.kind = row.kind;
        // Edits get their starting text from the table here too, unlike in the main window's
        // records.
        control.text = Text(row.text);
        for (int i = 0; i < CheckItemCount(row.items); ++i)
            control.items.push_back(CheckItemText(row.items, i));
        controls[row.id] = control;
    }
}

int MemoryCheck::Column(const std::string& header) const
{
    for (std::size_t i = 0; i < table.headers.size(); ++i)
        if (table.headers[i] == header)
            return static_cast<int>(i);
    return -1;
}

void MemoryCheck::SetCurSel(int id, int index)
{
    MemoryCheckControl& list = at(id);
    list.selected = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
}

std::string MemoryCheck::GetText(int id) const
{
    const MemoryCheckControl& control = controls.at(id);
    if (control.kind != CheckKind::List)
        return control.text;
    return control.selected < 0 ? std::string() : control.items[static_cast<std::size_t>(control.selected)];
}

void MemoryCheck::ShowTexts()
{
    ++textShows;
    for (const CheckRow& row : CHECK_CONTROLS) {
        if (row.id == IDC_CHECK_LABEL)
            continue;
        MemoryCheckControl& control = at(row.id);
        // Other kinds keep their text, so what was typed into an edit survives a language switch.
        if (row.kind == CheckKind::Button || row.kind == CheckKind::CheckBox)
            control.text = Text(row.text);
        // Items are overwritten in place, not rebuilt, so the selected index still points to the
        // same choice. This needs the list to hold at least as many items as its table row gives.
        if (CheckItemsHaveWords(row.items))
            for (int i = 0; i < CheckItemCount(row.items); ++i)
                control.items[static_cast<std::size_t>(i)] = CheckItemText(row.items, i);
    }
}
