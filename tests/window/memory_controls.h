#pragma once
// An in-memory front end: the controls of the layout table as plain records,
// following the contract of CDlgControls, so the window's logic runs and is
// checked without a toolkit or a display.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "window/dlg_controls.h"
#include "window/dlg_layout.h"
#include "window/modbus_check_view.h"

struct MemoryControl {
    ControlKind kind = ControlKind::Label;
    std::vector<std::string> items;  // lists
    std::vector<std::string> notes;  // lists: one per item, shown only when opened
    int selected = -1;               // lists
    std::string text;                // edits, buttons, labels
    bool enabled = true;
    bool visible = true;
    DlgColor face = 0;
    DlgColor textColor = 0;
};

// The MODBUS check window as records, its timer a number the test runs out
// by calling the logic's OnModbusCheckTimer itself.
struct MemoryCheckControl {
    CheckKind kind = CheckKind::Label;
    std::vector<std::string> items;
    int selected = -1;
    std::string text;
    bool checked = false;
    bool enabled = true;
};

class MemoryCheck : public CModbusCheckControls {
public:
    MemoryCheck();  // the controls of the check's table, item lists filled, nothing selected

    MemoryCheckControl& at(int id) { return controls.at(id); }
    std::map<int, MemoryCheckControl> controls;
    int shows = 0;        // Show calls
    int focus = 0;        // the edit put on last (FocusAndSelect)
    ModbusCheckTable table;
    int tables = 0;       // ShowTable calls
    int timerMs = 0;      // the running one-shot timer's time, 0 when none runs
    int timerStarts = 0;
    int textShows = 0;    // ShowTexts calls

    // The cells of the row of a register (by its index in the read).
    const std::vector<std::string>& Row(std::size_t index) const { return table.rows.at(index); }
    // Index of the column whose header is header, -1 when none.
    int Column(const std::string& header) const;

    void Show() override { ++shows; }
    int GetCurSel(int id) const override { return controls.at(id).selected; }
    void SetCurSel(int id, int index) override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override { at(id).text = text; }
    bool GetCheck(int id) const override { return controls.at(id).checked; }
    void SetCheck(int id, bool checked) override { at(id).checked = checked; }
    void EnableWindow(int id, bool enable) override { at(id).enabled = enable; }
    void FocusAndSelect(int id) override { focus = id; }
    void ShowTable(const ModbusCheckTable& shown) override
    {
        table = shown;
        ++tables;
    }
    void StartPollTimer(int ms) override
    {
        timerMs = ms;
        ++timerStarts;
    }
    void StopPollTimer() override { timerMs = 0; }
    void ShowTexts() override;
};

class MemoryControls : public CDlgControls {
public:
    // Every control of the layout table, item lists filled, nothing selected.
    MemoryControls();

    MemoryControl& at(int id) { return m_controls.at(id); }
    const MemoryControl& at(int id) const { return m_controls.at(id); }
    // The control with the keyboard focus (0: none yet), and the edit whose
    // text was last selected whole (0: none since the last ClearMarks).
    int focus = 0;
    int selectedAll = 0;
    int aboutBoxes = 0;      // About boxes shown
    int endResult = 0;       // EndDialog's result; 0 while the window runs
    void ClearMarks() { focus = selectedAll = 0; }

    // Index of the item with exactly this text (case counts), -1 when none.
    int IndexOf(int id, const std::string& text) const;
    // Selects the item with exactly this text; false when there is none.
    bool Select(int id, const std::string& text);

    void ResetContent(int id) override;
    int AddString(int id, const std::string& text) override;
    int InsertString(int id, int index, const std::string& text) override;
    int FindStringExact(int id, const std::string& text) const override;
    int GetCount(int id) const override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetLBText(int id, int index) const override;
    void SetItemNote(int id, int index, const std::string& note) override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void SelectAll(int id) override { selectedAll = id; }
    void SetFocus(int id) override { focus = id; }
    void EnableWindow(int id, bool enable) override { at(id).enabled = enable; }
    void ShowWindow(int id, bool show) override { at(id).visible = show; }
    void SetFaceColor(int id, DlgColor color) override { at(id).face = color; }
    void SetTextColor(int id, DlgColor color) override { at(id).textColor = color; }
    void ShowAboutBox() override { ++aboutBoxes; }
    void EndDialog(int result) override { endResult = result; }
    // The language the front end's own texts were last set in, and how often.
    TextLanguage frontEndLanguage = TextLanguage::Chinese;
    int languageShows = 0;
    void ShowLanguage() override
    {
        frontEndLanguage = ShownLanguage();
        ++languageShows;
        if (check)
            check->ShowTexts();
    }

    // --- File dialogs ---
    // What the logic asked each file dialog, and the answers the test
    // scripted, taken in order: a path, or "" (or none left) for Cancel.
    struct FileQuestion {
        bool save;
        FileKind kind;
        std::string folder;
        std::string suggestedName;
    };
    std::vector<FileQuestion> fileQuestions;
    std::deque<std::string> fileAnswers;
    bool AskFileName(bool save, FileKind kind, const std::string& folder, const std::string& suggestedName,
                     std::string& path) override;

    // --- Finding a gateway ---
    // The progress dialog as records: its caption and steps while it is up,
    // the text of every step shown, and the step at which Cancel is pressed
    // (-1: never).
    struct ScanProgress {
        bool open = false;
        std::string caption;
        int steps = 0;
        std::vector<std::string> texts;
        int cancelAtStep = -1;
        int closed = 0;  // times the dialog was closed
    } scanProgress;
    void BeginScanProgress(const std::string& caption, int steps) override;
    bool StepScanProgress(int step, const std::string& text) override;
    void EndScanProgress() override;

    // --- Traffic view ---
    // Like a real front end: once opened the window keeps up with the log
    // (closing it only hides it); before that, updates go nowhere.
    bool trafficOpen = false;
    int trafficShows = 0;  // ShowTrafficView calls
    std::vector<std::string> trafficLines;
    std::vector<std::size_t> trafficLinesAtSteps;  // what it showed at each scan step
    void ShowTrafficView(const std::vector<std::string>& lines) override;
    void UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added) override;

    // --- MODBUS check ---
    // Made at the first call, as a front end makes its window.
    std::unique_ptr<MemoryCheck> check;
    CModbusCheckControls& ModbusCheck() override
    {
        if (!check)
            check = std::make_unique<MemoryCheck>();
        return *check;
    }

    // --- The window menu ---
    // Where the test says this front end keeps it (Qt's context menu by default).
    WindowMenuPlace menuPlace = WindowMenuPlace::ContextMenu;
    WindowMenuPlace MenuPlace() const override { return menuPlace; }

private:
    std::map<int, MemoryControl> m_controls;
};
