#pragma once
// The MODBUS check window on Windows: a modeless dialog (built in memory from
// window/modbus_check_view.h) owned by the configuration window, its fields,
// buttons, a list view (report view) of the results and a status line. It
// only draws; its controls and timer call the window's logic back. Closing
// it only hides it.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

#include "window/modbus_check_controls.h"

class CKT5530Dlg;

class CModbusCheckWindow final : public CModbusCheckControls {
public:
    CModbusCheckWindow() = default;
    ~CModbusCheckWindow() override;
    CModbusCheckWindow(const CModbusCheckWindow&) = delete;
    CModbusCheckWindow& operator=(const CModbusCheckWindow&) = delete;

    // How a control's or the timer's call reaches the logic (inside the
    // configuration window's count of logic calls).
    using Handler = void (CKT5530Dlg::*)();
    void SetCaller(std::function<void(Handler)> call) { m_call = std::move(call); }

    // Creates the window, hidden, over owner when there is none yet.
    void Make(HWND owner);
    // The window, nullptr before Make and after its owner has gone.
    HWND Window() const { return m_hWnd; }
    // The results table.
    HWND Table() const;

    // It starts commands too: disabled while the configuration window is (a box, the scan).
    void EnableCommands(bool enable);

    // CModbusCheckControls
    void Show() override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    bool GetCheck(int id) const override;
    void SetCheck(int id, bool checked) override;
    void EnableWindow(int id, bool enable) override;
    void FocusAndSelect(int id) override;
    void ShowTable(const ModbusCheckTable& table) override;
    void StartPollTimer(int ms) override;
    void StopPollTimer() override;
    void ShowTexts() override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Call(Handler handler);
    void Layout();
    LRESULT OnTableDraw(NMLVCUSTOMDRAW* draw) const;

    HWND m_hWnd = nullptr;
    bool m_bPlaced = false;
    bool m_bTimer = false;
    int m_nChosenColumn = -1;
    std::function<void(Handler)> m_call;
};
