#pragma once
// Template 102 created by the real Windows dialog manager (Wine's, here) with
// the front end's controls over it, and helpers to act while a modal box is up.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/dlg_paint.h"
#include "win32/win32_controls.h"

// The configuration window's template with CWin32Controls attached, the item
// lists filled and the window's look, but no window logic behind it.
class BareDialog {
public:
    BareDialog();
    ~BareDialog();
    HWND Window() const { return m_controls.Dialog(); }
    CWin32Controls& Controls() { return m_controls; }
    HWND Item(int id) const { return GetDlgItem(Window(), id); }

private:
    static INT_PTR CALLBACK Proc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    CWin32Controls m_controls;
    DlgPaintObjects m_paint;
};

// One bare dialog shared by the tests of a suite: the dialog manager needs
// about a second for 79 controls under Wine.
class SharedDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dlg = new BareDialog; }
    static void TearDownTestSuite()
    {
        delete s_dlg;
        s_dlg = nullptr;
    }
    static BareDialog& Dlg() { return *s_dlg; }
    static BareDialog* s_dlg;
};

// The program's own message box (a loop of its own, owned by the window) and
// busy cursor instead of a test's recorder, for the object's life.
struct RealBoxes {
    RealBoxes();
    ~RealBoxes();
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;
};

// Pumps the thread's messages until nothing is left, so that painting is done.
void PumpMessages();

// Runs action on this thread as soon as a modal loop (message box, About box)
// is running, with that loop's top window; the action must close it.
void WhenModalUp(std::function<void(HWND box)> action);

// What a comdlg32 file dialog showed before it was answered.
struct SeenDialog {
    bool seen = false;
    std::string fileName;              // the name field's text
    std::vector<std::string> filters;  // the file-type list
    std::string folder;
};

// Answers the next file dialog (Save As or Open) as a user would: path typed
// into the name field, then OK; Cancel when path is "" or there is no name
// field. seen must outlive the dialog.
void AnswerFileDialogWhenUp(const std::string& path, SeenDialog& seen);

// The window's text, UTF-8.
std::string TextOf(HWND h);

// The child windows of box that show a text, in Z order (an icon's static
// holds its resource number as its text, and is left out).
std::vector<HWND> TextChildren(HWND box);

// Colour of the screen pixel at a client point of h.
COLORREF PixelAt(HWND h, int x, int y);
