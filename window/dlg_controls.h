#pragma once
// What the window's logic needs of a front end: its controls, reached by
// control ID, and the few window-wide actions the logic starts. A front end
// (Qt on Linux, Win32 on Windows) builds the controls from the layout table
// (window/dlg_layout.h), implements this interface over them and calls the
// logic back (see "What a front end calls" at the end of this file).
//
// Texts are UTF-8 in both directions; a front end converts at its edge.
// The texts a front end shows of its own (captions, menu entries, the texts
// of the layout tables) come from the text table in the shown language.
// Every function names its control by ID (window/control_ids.h); an ID the
// window does not have, or a control of another kind, is a programming error
// and a front end may ignore the call (returning -1, 0 or ""). The names
// follow the original platform's dialog API, except where <windows.h> would
// turn them into macros (its GetWindowText/SetWindowText are GetText/SetText).
#include <cstddef>
#include <string>
#include <vector>

#include "window/dlg_colors.h"
#include "window/modbus_check_controls.h"

// What a file dialog offers to open or save; it picks the file-type filter.
enum class FileKind { Params, TrafficLog };

// Where a front end puts the window menu (the About entry and the commands of
// window/menu_commands.h): the window's own context menu, or the system menu.
enum class WindowMenuPlace { ContextMenu, SystemMenu };

class CDlgControls {
public:
    virtual ~CDlgControls() = default;

    // --- Drop-down lists (never editable) ---

    // Removes every item; the list then has no selection.
    virtual void ResetContent(int id) = 0;
    // Appends an item and returns its index. The selection does not change
    // (an empty list stays without one).
    virtual int AddString(int id, const std::string& text) = 0;
    // Inserts an item before index (0 = first) and returns its index. The
    // selected item stays selected, whatever its index has become.
    virtual int InsertString(int id, int index, const std::string& text) = 0;
    // Index of the first item whose whole text equals text, ignoring case;
    // -1 when there is none or the text is empty.
    virtual int FindStringExact(int id, const std::string& text) const = 0;
    // Number of items.
    virtual int GetCount(int id) const = 0;
    // Index of the selected item, -1 when none is selected.
    virtual int GetCurSel(int id) const = 0;
    // Selects the item at index; an index outside the list selects nothing.
    virtual void SetCurSel(int id, int index) = 0;
    // Text of the item at index; "" for an index outside the list.
    virtual std::string GetLBText(int id, int index) const = 0;
    // Says what the item at index is ("FTDI FT232R USB UART"): shown after
    // its text only in the opened list. The item's text, the closed list and
    // every call above keep the bare text. "" shows nothing more; a new item
    // has no note.
    virtual void SetItemNote(int id, int index, const std::string& note) = 0;

    // --- Texts: edits, buttons and labels ---

    // The text a control shows. For a list: the selected item's text, "" when
    // none is selected. For an edit: its whole content.
    virtual std::string GetText(int id) const = 0;
    // Replaces the text of an edit, the caption of a button or a group box, or
    // a label's text.
    virtual void SetText(int id, const std::string& text) = 0;

    // --- Edits ---

    // Selects the whole content of an edit.
    virtual void SelectAll(int id) = 0;

    // --- Any control ---

    // Gives the control the keyboard focus.
    virtual void SetFocus(int id) = 0;
    // Enables or disables a control (a disabled control takes no input).
    virtual void EnableWindow(int id, bool enable) = 0;
    // Shows or hides a control.
    virtual void ShowWindow(int id, bool show) = 0;

    // --- Colours (0x00BBGGRR) ---

    // Face colour of a push button, drawn at once.
    virtual void SetFaceColor(int id, DlgColor color) = 0;
    // Text colour of a push button or a label, drawn at once.
    virtual void SetTextColor(int id, DlgColor color) = 0;

    // --- The window ---

    // Shows the About box modally and returns when it closes.
    virtual void ShowAboutBox() = 0;
    // Ends the window (its modal loop returns with result, IDCANCEL for the
    // exit button and the close command).
    virtual void EndDialog(int result) = 0;

    // --- File dialogs ---

    // Asks the user for a file to save to (save) or to open, starting in
    // folder (may be empty, then the front end's default) with suggestedName
    // filled in; false when the user cancels. kind picks the file-type filter
    // (TextKey::FilterParams or FilterTrafficLog, each with FilterAllFiles).
    virtual bool AskFileName(bool save, FileKind kind, const std::string& folder, const std::string& suggestedName, std::string& path) = 0;

    // --- Finding a gateway ---

    // Shows a small modal progress dialog over the window: caption, a line of
    // text, a bar of `steps` steps and a Cancel button (TextKey::ScanCancel). The window
    // takes no input while it is up.
    virtual void BeginScanProgress(const std::string& caption, int steps) = 0;
    // Shows the step about to run (0-based) and its text, lets the front end
    // handle the events that came meanwhile (a click on Cancel, a repaint),
    // and returns true once Cancel has been pressed (Esc and the dialog's
    // close box count as Cancel).
    virtual bool StepScanProgress(int step, const std::string& text) = 0;
    // Closes the progress dialog; the window takes input again.
    virtual void EndScanProgress() = 0;

    // --- Traffic view ---

    // Opens the traffic window (window/traffic_view.h): not modal, so the
    // window stays usable beside it, with a read-only list of lines and the
    // buttons that call OnBnClickedTrafficClear and OnBnClickedTrafficSave.
    // When it is open already it comes to the front. Either way it shows
    // lines (oldest first) and scrolls to the last one.
    virtual void ShowTrafficView(const std::vector<std::string>& lines) = 0;
    // Drops the first `dropped` lines of the traffic window, appends `added`
    // and scrolls to the last line. A window never opened may ignore it
    // (ShowTrafficView brings the whole history).
    virtual void UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added) = 0;

    // --- MODBUS check ---

    // The check window (window/modbus_check_controls.h), made hidden with
    // its controls and their item lists at the first call; the same one
    // afterwards, for the window's life.
    virtual CModbusCheckControls& ModbusCheck() = 0;

    // --- Language ---

    // The shown language (texts/texts.h) has changed and the logic has set
    // every control's text anew: the front end sets again the texts it owns,
    // in the shown language: the window's caption, its menu entries, the
    // traffic and check windows' texts when they exist, and its toolkit's
    // own texts (buttons of message boxes, file dialogs) where it can.
    virtual void ShowLanguage() = 0;

    // --- The window menu ---

    // Where this front end's window menu is, so that a message can tell the
    // user how to reach it.
    virtual WindowMenuPlace MenuPlace() const = 0;
};

// What a front end calls, on CKT5530Dlg (window/kt5530_dlg.h):
// - OnInitDialog() once, after every control of the layout table exists with
//   its item list filled, and before the window is first shown; afterwards it
//   gives the focus to the first control in tab order that can take it.
// - OnBnClickedOpenPort(), OnBnClickedRead(), OnBnClickedWrite() when buttons
//   IDC_OPEN_PORT, IDC_READ, IDC_WRITE are clicked.
// - OnCancel() for the exit button (IDCANCEL), Esc and the close command.
// - OnPortListDropDown() right before the port list (IDC_PORT) opens, and
//   OnDevicesChanged() when serial devices may have come or gone (at most a
//   few times a second, however many events the system sends).
// - OnSysCommand(id) for a window-menu command; it returns FALSE for commands
//   the front end must handle itself (minimise, restore, move, size, close).
//   The About entry (a separator, then TextKey::MenuAbout) sends
//   IDM_ABOUTBOX.
// - OnBnClickedTrafficClear(), OnBnClickedTrafficSave() for the traffic
//   window's buttons IDC_TRAFFIC_CLEAR and IDC_TRAFFIC_SAVE.
// - the check window's calls (end of window/modbus_check_controls.h).
// Besides, a front end installs the message box (SetAppMessageBoxHandler) and
// the busy cursor (SetBusyCursorHooks) of platform/, paints the background in
// CLR_WINDOW_BACKGROUND, and destroys the logic when the window has ended, so
// that the settings are written back.
