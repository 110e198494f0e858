#pragma once
// The progress dialog of the search for a gateway on Windows: a small
// modeless dialog over the window, which is disabled meanwhile (so the dialog
// is modal to it), with a line of text, a progress bar and a Cancel button
// (TextKey::ScanCancel). The search runs on the window's thread; between its
// tries Step() lets the dialog's messages through.
#include <windows.h>

#include <string>

class CScanProgress {
public:
    CScanProgress() = default;
    ~CScanProgress() { End(); }
    CScanProgress(const CScanProgress&) = delete;
    CScanProgress& operator=(const CScanProgress&) = delete;

    void Begin(HWND owner, const std::string& caption, int steps);
    // Shows the step and its text, handles the messages waiting; true once
    // Cancel (the button, Esc or the close box) has been pressed.
    bool Step(int step, const std::string& text);
    void End();

    // The dialog while it is up, else nullptr.
    HWND Window() const { return m_hWnd; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HWND m_hOwner = nullptr;
    bool m_bCancelled = false;
};
