#pragma once
// The window's controls as Win32 child windows of the dialog that template
// 102 created, reached by control ID with SendDlgItemMessageW and friends.
// It also keeps the colours the window logic gives the buttons and labels,
// which the dialog's painting reads.
#include <windows.h>

#include <functional>
#include <map>

#include "win32/list_notes.h"
#include "win32/modbus_check_window.h"
#include "win32/scan_progress.h"
#include "win32/traffic_window.h"
#include "window/dlg_controls.h"
#include "window/dlg_layout.h"

// The layout row of a control; nullptr for an ID the window does not have.
const ControlRow* FindControlRow(int id);

class CWin32Controls final : public CDlgControls {
public:
    // The dialog whose controls these are; set when it is created.
    void Attach(HWND hDlg) { m_hDlg = hDlg; }
    HWND Dialog() const { return m_hDlg; }

    // Fills every drop-down list of the layout with its item list.
    void FillItemLists();

    // Colours for painting; a button without a face colour of its own uses
    // the system's, a control without a text colour black.
    bool HasFaceColor(int id) const { return m_faceColors.count(id) != 0; }
    DlgColor FaceColor(int id) const;
    DlgColor TextColor(int id) const;

    void ResetContent(int id) override;
    int AddString(int id, const std::string& text) override;
    int InsertString(int id, int index, const std::string& text) override;
    int FindStringExact(int id, const std::string& text) const override;
    int GetCount(int id) const override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetLBText(int id, int index) const override;
    void SetItemNote(int id, int index, const std::string& note) override;
    // Notes go into a list's item texts while it is open (win32/list_notes.h).
    void ShowListNotes(int id, bool opened);
    bool ListNotesOpened(int id) const;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void SelectAll(int id) override;
    void SetFocus(int id) override;
    void EnableWindow(int id, bool enable) override;
    void ShowWindow(int id, bool show) override;
    void SetFaceColor(int id, DlgColor color) override;
    void SetTextColor(int id, DlgColor color) override;
    void ShowAboutBox() override;
    void EndDialog(int result) override;
    bool AskFileName(bool save, FileKind kind, const std::string& folder, const std::string& suggestedName,
                     std::string& path) override;

    // --- Finding a gateway ---
    void BeginScanProgress(const std::string& caption, int steps) override;
    bool StepScanProgress(int step, const std::string& text) override;
    void EndScanProgress() override;
    // The progress dialog while a search runs, else nullptr.
    HWND ScanProgressWindow() const { return m_scanProgress.Window(); }

    // --- Traffic view ---
    void ShowTrafficView(const std::vector<std::string>& lines) override;
    void UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added) override;
    // What the traffic window's buttons do (the logic's handlers).
    void SetTrafficCommands(std::function<void()> onClear, std::function<void()> onSave)
    {
        m_traffic.SetCommands(std::move(onClear), std::move(onSave));
    }
    // The traffic window; its Window() is nullptr until it is first shown.
    const CTrafficWindow& TrafficWindow() const { return m_traffic; }
    // The traffic window's buttons follow the configuration window's being enabled.
    void EnableTrafficCommands(bool enable) { m_traffic.EnableCommands(enable); }

    // --- MODBUS check ---
    // Made hidden over the dialog at the first call.
    CModbusCheckControls& ModbusCheck() override;
    // The check window; its Window() is nullptr until it is first made.
    CModbusCheckWindow& ModbusCheckWindow() { return m_check; }
    const CModbusCheckWindow& ModbusCheckWindow() const { return m_check; }

    // --- Language ---
    void ShowLanguage() override;
    // The commands sit in the real system menu (system_menu.h).
    WindowMenuPlace MenuPlace() const override { return WindowMenuPlace::SystemMenu; }

private:
    bool IsKind(int id, ControlKind kind) const;
    bool IsList(int id) const { return IsKind(id, ControlKind::List); }
    LRESULT Send(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void RedrawNow(int id) const;

    HWND m_hDlg = nullptr;
    std::map<int, DlgColor> m_faceColors;
    std::map<int, DlgColor> m_textColors;
    std::map<int, CListNotes> m_listNotes;
    // Finding a gateway.
    CScanProgress m_scanProgress;
    // --- Traffic view ---
    CTrafficWindow m_traffic;
    // --- MODBUS check ---
    CModbusCheckWindow m_check;
};
