// How the window looks on the (virtual) screen: the pixels the Win32 front
// end paints with GDI. Wine draws the system parts with its own theme and the
// CJK replacement font; the colours below are ours and come out exactly.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_look {

namespace {
// A group box of the layout, which has no name of its own.
constexpr int ID_GROUP_HART = 1066;

class Win32Look : public SharedDialogTest {
protected:
    static void Paint()
    {
        RedrawWindow(Dlg().Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
    }
    // How many pixels of a control's rectangle have colour c.
    static int CountPixels(HWND control, COLORREF c)
    {
        RECT r;
        GetClientRect(control, &r);
        int n = 0;
        HDC dc = GetDC(control);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                n += GetPixel(dc, x, y) == c;
        ReleaseDC(control, dc);
        return n;
    }
};

TEST_F(Win32Look, WindowBackgroundBetweenAndBelowTheControls)
{
    Paint();
    HWND w = Dlg().Window();
    RECT client;
    GetClientRect(w, &client);
    // Top-left corner, the strip above the group boxes, the bottom-right corner.
    EXPECT_EQ(PixelAt(w, 1, 1), CLR_WINDOW_BACKGROUND);
    EXPECT_EQ(PixelAt(w, client.right / 2, 2), CLR_WINDOW_BACKGROUND);
    EXPECT_EQ(PixelAt(w, client.right - 2, client.bottom - 2), CLR_WINDOW_BACKGROUND);
}

TEST_F(Win32Look, LabelsShowTheirTextColourWithoutABoxOfTheDialogColour)
{
    CWin32Controls& c = Dlg().Controls();
    c.SetTextColor(IDC_LBL_WORK_MODE, CLR_RED);
    c.SetTextColor(IDC_LBL_BROADCAST, CLR_BLUE);
    Paint();
    const COLORREF dialogGrey = GetSysColor(COLOR_3DFACE);
    struct Case {
        int id;
        DlgColor text;
    };
    for (const Case& k : {Case{IDC_LBL_WORK_MODE, CLR_RED}, Case{IDC_LBL_BROADCAST, CLR_BLUE}, Case{1011, CLR_BLACK}}) {
        SCOPED_TRACE("label " + std::to_string(k.id));
        HWND label = Dlg().Item(k.id);
        EXPECT_GT(CountPixels(label, k.text), 0) << "text in its colour";
        EXPECT_GT(CountPixels(label, CLR_WINDOW_BACKGROUND), 0) << "the window's colour around it";
        EXPECT_EQ(CountPixels(label, dialogGrey), 0);
    }
}

TEST_F(Win32Look, ALabelsShorterNewTextLeavesNothingOfTheOldOne)
{
    CWin32Controls& c = Dlg().Controls();
    HWND label = Dlg().Item(IDC_LBL_BROADCAST);
    c.SetTextColor(IDC_LBL_BROADCAST, CLR_BLUE);
    c.SetText(IDC_LBL_BROADCAST, "所在端口只有一台设备时可以填广播地址0");
    PumpMessages();
    RECT r;
    GetClientRect(label, &r);
    HDC dc = GetDC(label);
    auto blueRightOf = [&](int x0) {
        int n = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = x0; x < r.right; ++x)
                n += GetPixel(dc, x, y) == CLR_BLUE;
        return n;
    };
    EXPECT_GT(blueRightOf(r.right / 2), 0);
    c.SetText(IDC_LBL_BROADCAST, "0");
    PumpMessages();
    EXPECT_EQ(blueRightOf(r.right / 2), 0);
    ReleaseDC(label, dc);
    c.SetText(IDC_LBL_BROADCAST, "所在端口只有一台设备时可以填广播地址0");
}

TEST_F(Win32Look, GroupBoxGreyFrameOverTheWindowsBackground)
{
    Paint();
    HWND group = Dlg().Item(ID_GROUP_HART);
    RECT r;
    GetClientRect(group, &r);
    HDC dc = GetDC(group);
    // Left and bottom edges of the frame; inside it the window shows through.
    EXPECT_EQ(GetPixel(dc, 0, r.bottom / 2), CLR_GROUP_FRAME);
    EXPECT_EQ(GetPixel(dc, r.right / 2, r.bottom - 1), CLR_GROUP_FRAME);
    EXPECT_EQ(GetPixel(dc, 3, r.bottom - 4), CLR_WINDOW_BACKGROUND);
    // The top edge runs below the caption's top, left of the caption.
    int top = -1;
    for (int y = 0; y < r.bottom / 4 && top < 0; ++y)
        if (GetPixel(dc, 4, y) == CLR_GROUP_FRAME)
            top = y;
    EXPECT_GT(top, 0);
    // Behind the caption the edge is hidden by the background patch.
    int greyUnderCaption = 0;
    for (int x = 12; x < 40; ++x)
        greyUnderCaption += GetPixel(dc, x, top) == CLR_GROUP_FRAME;
    EXPECT_EQ(greyUnderCaption, 0);
    ReleaseDC(group, dc);
}

// Row of the frame's top edge, left of the caption; -1 when none is painted.
int FrameTop(HWND group)
{
    RECT r;
    GetClientRect(group, &r);
    HDC dc = GetDC(group);
    int top = -1;
    for (int y = 0; y < r.bottom / 2 && top < 0; ++y)
        if (GetPixel(dc, 4, y) == CLR_GROUP_FRAME)
            top = y;
    ReleaseDC(group, dc);
    return top;
}

// Half the cell height of the captions' face at 10 points and dpi: where the
// frame's top edge belongs.
int HalfCaptionHeight(HWND h, int dpi)
{
    HFONT font = CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             L"Microsoft Sans Serif");
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    DeleteObject(font);
    return tm.tmHeight / 2;
}

// Wine's display driver never moves a window between monitors of different
// resolutions, so it never sends WM_DPICHANGED: the test sends the message
// Windows would, with the rectangle Windows would suggest.
TEST(Win32LookDpi, SyntheticDpiChangedAt144And96RemakesTheCaptionsAndTakesTheSuggestedSize_WineNeverSendsIt)
{
    BareDialog dlg;
    HWND w = dlg.Window();
    HWND group = dlg.Item(ID_GROUP_HART);
    RECT start;
    GetWindowRect(w, &start);
    for (int dpi : {144, 96}) {
        SCOPED_TRACE(dpi);
        RECT suggested{start.left, start.top, start.left + MulDiv(start.right - start.left, dpi, 96),
                       start.top + MulDiv(start.bottom - start.top, dpi, 96)};
        SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        RECT now;
        GetWindowRect(w, &now);
        EXPECT_TRUE(EqualRect(&now, &suggested));
        EXPECT_EQ(FrameTop(group), HalfCaptionHeight(group, dpi));
    }
}

TEST_F(Win32Look, ButtonFacesInTheirColoursForClosedAndOpenPort)
{
    CWin32Controls& c = Dlg().Controls();
    c.SetFaceColor(IDC_READ, CLR_BUTTON_FACE);
    c.SetTextColor(IDC_READ, CLR_BUTTON_TEXT);
    c.SetFaceColor(IDC_OPEN_PORT, CLR_BUTTON_FACE);
    PumpMessages();
    HDC dc = GetDC(Dlg().Item(IDC_READ));
    EXPECT_EQ(GetPixel(dc, 4, 4), CLR_BUTTON_FACE);
    ReleaseDC(Dlg().Item(IDC_READ), dc);
    EXPECT_GT(CountPixels(Dlg().Item(IDC_READ), CLR_BUTTON_TEXT), 0);

    c.SetFaceColor(IDC_OPEN_PORT, CLR_BUTTON_FACE_OPEN);
    PumpMessages();
    dc = GetDC(Dlg().Item(IDC_OPEN_PORT));
    EXPECT_EQ(GetPixel(dc, 4, 4), CLR_BUTTON_FACE_OPEN);
    ReleaseDC(Dlg().Item(IDC_OPEN_PORT), dc);
}
}  // namespace
}  // namespace win32ui_look
