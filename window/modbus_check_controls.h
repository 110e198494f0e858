#pragma once
// What the window's logic needs of a front end's MODBUS check window
// (window/modbus_check_view.h): its controls by ID, the results table and a
// timer for repeated polling. It only draws; every rule is the logic's
// (window/dlg_modbus_check.cpp). Texts are UTF-8.
#include <string>
#include <vector>

// The results as the table shows them: a header per column, a row of cells
// per register. chosenColumn is the float column of the form's float format
// (-1: none); its header says so, and a front end may mark it further.
struct ModbusCheckTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    int chosenColumn = -1;
};

class CModbusCheckControls {
public:
    virtual ~CModbusCheckControls() = default;

    // Shows the window beside the configuration window (not modal; the first
    // time to its right), or brings it to the front. Closing it only hides it
    // and calls OnModbusCheckClosed.
    virtual void Show() = 0;

    // Lists: the selected index (-1 for none), selecting one (an index outside
    // the list selects nothing).
    virtual int GetCurSel(int id) const = 0;
    virtual void SetCurSel(int id, int index) = 0;
    // An edit's whole text, a list's selected item's text, a label's text.
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    // The check box.
    virtual bool GetCheck(int id) const = 0;
    virtual void SetCheck(int id, bool checked) = 0;
    virtual void EnableWindow(int id, bool enable) = 0;
    // Puts the keyboard focus on an edit and selects its whole text.
    virtual void FocusAndSelect(int id) = 0;

    // Shows table in place of what the table showed.
    virtual void ShowTable(const ModbusCheckTable& table) = 0;

    // One-shot timer: after ms the front end calls OnModbusCheckTimer once.
    // Starting it again replaces the one running; Stop cancels it. The timer
    // runs from the front end's event loop, so the window stays usable and
    // nothing spins between polls.
    virtual void StartPollTimer(int ms) = 0;
    virtual void StopPollTimer() = 0;

    // The shown language has changed: caption, labels, buttons, the check
    // box and the function list's items (selection kept) again. The logic
    // then shows the table and the status line anew.
    virtual void ShowTexts() = 0;
};

// What a front end calls, on CKT5530Dlg (window/kt5530_dlg.h):
// - OnModbusCheckPortChanged() when the user chose another gateway port;
// - OnModbusCheckReadOnce(), OnModbusCheckStart(), OnModbusCheckStop() for the
//   buttons IDC_CHECK_READ_ONCE, IDC_CHECK_START_POLL, IDC_CHECK_STOP_POLL;
// - OnModbusCheckUnsigned32() when the check box changed;
// - OnModbusCheckTimer() when the timer ran out;
// - OnModbusCheckClosed() when the window was closed (hidden).
