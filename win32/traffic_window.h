#pragma once
// The traffic window on Windows: a modeless dialog (built in memory from
// window/traffic_view.h) owned by the configuration window, with a list box of
// lines and the two buttons. It only shows what the logic gives it; its
// buttons call the logic back. Closing it only hides it.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CTrafficWindow {
public:
    CTrafficWindow() = default;
    ~CTrafficWindow();
    CTrafficWindow(const CTrafficWindow&) = delete;
    CTrafficWindow& operator=(const CTrafficWindow&) = delete;

    // What the buttons do.
    void SetCommands(std::function<void()> onClear, std::function<void()> onSave);

    // Creates the window over owner when there is none yet, shows lines in
    // place of what it showed, and brings it to the front.
    void Show(HWND owner, const std::vector<std::string>& lines);
    // Drops the first `dropped` lines and appends `added`; nothing before Show.
    void Update(std::size_t dropped, const std::vector<std::string>& added);

    // Sets the caption and the buttons' texts again in the shown language;
    // nothing before Show.
    void ShowTexts();

    // The buttons start commands of the configuration window's logic: they
    // are disabled while that window is (a box, the scan, another command).
    // The lines stay readable meanwhile.
    void EnableCommands(bool enable);

    // The window, nullptr before the first Show and after its owner has gone.
    HWND Window() const { return m_hWnd; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Append(const std::vector<std::string>& lines);
    void Layout();
    void ScrollToEnd();

    HWND m_hWnd = nullptr;
    HFONT m_hFont = nullptr;
    int m_nWidestLine = 0;  // pixels, for the list's sideways scrolling
    bool m_bCommandsEnabled = true;
    std::function<void()> m_onClear;
    std::function<void()> m_onSave;
};
