#pragma once
// The configuration window on Windows: dialog template 102, built in memory
// from the layout table and laid out by the Windows dialog manager, with the
// window's logic (CKT5530Dlg) behind it. Owns the logic: destroying it (when
// the modal run ends, or when the session ends) writes the settings back.
// A session that ends while a command runs never frees the logic under it:
// the settings are written at once, the command is asked to stop, and the
// window and its logic end when the command has returned.
#include <windows.h>

#include <memory>
#include <string>

#include "win32/dlg_paint.h"
#include "win32/port_list_follow.h"
#include "win32/win32_controls.h"
#include "window/kt5530_dlg.h"

class CKT5530Window {
public:
    explicit CKT5530Window(std::string settingsPath = SettingsFilePath(),
                           CKT5530Dlg::PortLister listPorts = &CKT5530Dlg::SystemPorts,
                           CKT5530Dlg::PortDescriber describePort = &CKT5530Dlg::SystemPortDescription);
    ~CKT5530Window();
    CKT5530Window(const CKT5530Window&) = delete;
    CKT5530Window& operator=(const CKT5530Window&) = delete;

    // Runs the window modally; when it has ended the logic is gone and the
    // settings are written back.
    INT_PTR DoModal();

    // Creates the window without a modal loop of its own (tests drive it
    // with messages); nullptr when it could not be created.
    HWND Create();
    // Ends a window made by Create() and then the logic.
    void Destroy();

    HWND Window() const { return m_controls.Dialog(); }
    CWin32Controls& Controls() { return m_controls; }
    // The window's drawing objects (the group boxes' caption font).
    const DlgPaintObjects& PaintObjects() const { return m_paint; }
    // The logic, or nullptr once the window has ended.
    const CKT5530Dlg* Logic() const { return m_logic.get(); }

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND hDlg);
    void OnCommand(int id, int code);
    void OnEndSession(HWND hDlg);
    void EndLogic();
    // Every call into the logic runs inside one: the session's end waits for
    // the outermost to return.
    template <class Call>
    auto InLogicCall(Call call) -> decltype(call());
    void LeaveLogicCall();

    CWin32Controls m_controls;
    DlgPaintObjects m_paint;
    CPortListFollow m_portList;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    std::unique_ptr<CKT5530Dlg> m_logic;
    // Calls into the logic (window messages, the traffic window's buttons)
    // that have not returned: more than one means a command's nested loop
    // (a box, a file dialog, the scan's progress) is below the current one.
    int m_nLogicCalls = 0;
    // The session has ended during a command: end when it has returned.
    bool m_bEndAfterCommand = false;
};
