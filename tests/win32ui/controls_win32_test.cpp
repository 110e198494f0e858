// The Win32 front end's controls on template 102, created by the dialog
// manager (Wine's) on a virtual display: geometry, each control kind through
// the window logic's interface, colours on the screen.
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
// After <windows.h>, which the fixture brings.
#include <commctrl.h>
#include "window/control_ids.h"
#include "window/dlg_layout.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_controls {

namespace {
// Static controls of the layout that have no name of their own.
constexpr int ID_LBL_PORT = 1011;
constexpr int ID_GROUP_PC = 1063;

RECT DialogUnits(HWND dlg, int x, int y, int w, int h)
{
    RECT r{x, y, x + w, y + h};
    MapDialogRect(dlg, &r);
    return r;
}

RECT ClientRectOf(HWND dlg, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class Win32Dialog : public SharedDialogTest {};
class Win32Controls : public SharedDialogTest {};

std::string ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    std::string out;
    for (const wchar_t* p = name; *p != 0; ++p)
        out.push_back(static_cast<char>(*p));
    return out;
}

TEST_F(Win32Dialog, WindowCaptionStylesAndClientSizeInDialogUnits)
{
    BareDialog& dlg = Dlg();
    ASSERT_NE(dlg.Window(), nullptr);
    EXPECT_EQ(TextOf(dlg.Window()), "KT-5530参数配置软件 KT网关开发组");
    const LONG style = GetWindowLongW(dlg.Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(GetWindowLongW(dlg.Window(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    RECT client;
    GetClientRect(dlg.Window(), &client);
    const RECT want = DialogUnits(dlg.Window(), 0, 0, DLG_WIDTH_DU, DLG_HEIGHT_DU);
    EXPECT_EQ(client.right, want.right);
    EXPECT_EQ(client.bottom, want.bottom);
}

// The 79 controls in template (and tab) order, each where the dialog manager
// puts its dialog units (place and size mapped separately, as it does). A
// list's template height is that of the opened list; with the version-6
// common controls the list control sizes its drop-down itself (Windows by its
// minimum visible items, Wine otherwise), so only its place and width are
// the template's here.
TEST_F(Win32Dialog, EveryControlAtItsDialogUnitsInTabOrder)
{
    BareDialog& dlg = Dlg();
    HWND child = GetWindow(dlg.Window(), GW_CHILD);
    for (const ControlRow& row : DLG_CONTROLS) {
        SCOPED_TRACE("control " + std::to_string(row.id));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), row.id);
        const RECT place = DialogUnits(dlg.Window(), row.x, row.y, 0, 0);
        const RECT size = DialogUnits(dlg.Window(), 0, 0, row.w, row.h);
        const RECT got = ClientRectOf(dlg.Window(), child);
        EXPECT_EQ(got.left, place.left);
        EXPECT_EQ(got.top, place.top);
        if (row.kind == ControlKind::EtchedLine) {
            // The static control sizes its etched line around the template's
            // rectangle by its edge.
            EXPECT_NEAR(got.right - got.left, size.right, 2);
        } else {
            EXPECT_EQ(got.right - got.left, size.right);
        }
        if (row.kind == ControlKind::List) {
            EXPECT_EQ(ClassOf(child), "ComboBox");
            EXPECT_EQ(GetWindowLongW(child, GWL_STYLE) & 0x3, CBS_DROPDOWNLIST);
        } else if (row.kind != ControlKind::EtchedLine) {
            EXPECT_EQ(got.bottom - got.top, size.bottom);
        }
        EXPECT_EQ(IsWindowVisible(child) != FALSE, !row.hidden);
        EXPECT_EQ(IsWindowEnabled(child) != FALSE, !row.hidden);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "no control beyond the layout";
}

TEST_F(Win32Dialog, ItemListsFilledFromTheLayout)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    EXPECT_EQ(c.GetCount(IDC_PC_BAUD), 11);
    EXPECT_EQ(c.GetLBText(IDC_PC_BAUD, 10), "115200");
    EXPECT_EQ(c.GetCount(1012), 17);
    EXPECT_EQ(c.GetLBText(1012, 0), "禁用");
    EXPECT_EQ(c.GetLBText(1032, 2), "大端模式字节交换BADC");
    EXPECT_EQ(c.GetCount(IDC_PORT), 0);
    EXPECT_EQ(c.GetCount(IDC_WORK_MODE), 0);
    EXPECT_EQ(c.GetCurSel(IDC_PC_BAUD), -1);
}

TEST_F(Win32Controls, DropDownListOperations)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    const int list = IDC_WORK_MODE;
    EXPECT_EQ(c.AddString(list, "RS485 TO RS232"), 0);
    EXPECT_EQ(c.AddString(list, "透传模式"), 1);
    EXPECT_EQ(c.GetCurSel(list), -1) << "adding selects nothing";
    c.SetCurSel(list, 1);
    EXPECT_EQ(c.GetText(list), "透传模式");
    // Inserting before the selection keeps the same item selected.
    EXPECT_EQ(c.InsertString(list, 0, "COM3"), 0);
    EXPECT_EQ(c.GetCurSel(list), 2);
    EXPECT_EQ(c.GetText(list), "透传模式");
    EXPECT_EQ(c.InsertString(list, 3, "last"), 3);
    EXPECT_EQ(c.GetCurSel(list), 2);
    EXPECT_EQ(c.GetCount(list), 4);

    struct Find {
        const char* text;
        int index;
    };
    const Find finds[] = {{"com3", 0}, {"透传模式", 2}, {"rs485 to rs232", 1}, {"RS485", -1}, {"", -1}};
    for (const Find& f : finds)
        EXPECT_EQ(c.FindStringExact(list, f.text), f.index) << f.text;

    EXPECT_EQ(c.GetLBText(list, 4), "");
    EXPECT_EQ(c.GetLBText(list, -1), "");
    c.SetCurSel(list, 4);
    EXPECT_EQ(c.GetCurSel(list), -1) << "an index beyond the list selects nothing";
    EXPECT_EQ(c.GetText(list), "");
    c.SetCurSel(list, 0);
    c.ResetContent(list);
    EXPECT_EQ(c.GetCount(list), 0);
    EXPECT_EQ(c.GetCurSel(list), -1);
}

TEST_F(Win32Controls, ListCallsOnAnotherKindOfControlDoNothing)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    EXPECT_EQ(c.AddString(IDC_DEVICE_ADDR, "x"), -1);
    EXPECT_EQ(c.GetCount(IDC_DEVICE_ADDR), 0);
    EXPECT_EQ(c.GetCurSel(IDCANCEL), -1);
    EXPECT_EQ(c.GetText(4242), "");
    c.SetText(4242, "x");  // an unknown ID is ignored
}

TEST_F(Win32Controls, EditTextSelectionAndFocus)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    c.SetText(IDC_DEVICE_ADDR, "247");
    EXPECT_EQ(c.GetText(IDC_DEVICE_ADDR), "247");
    c.SetText(IDC_DEVICE_ADDR, "地址12");
    EXPECT_EQ(c.GetText(IDC_DEVICE_ADDR), "地址12");
    c.SetFocus(IDC_DEVICE_ADDR);
    c.SelectAll(IDC_DEVICE_ADDR);
    EXPECT_EQ(GetFocus(), dlg.Item(IDC_DEVICE_ADDR));
    DWORD start = 1, end = 0;
    SendMessageW(dlg.Item(IDC_DEVICE_ADDR), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);  // four UTF-16 characters
}

TEST_F(Win32Controls, ButtonAndLabelTextsEnableAndShow)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    c.SetText(IDC_OPEN_PORT, "关闭端口");
    EXPECT_EQ(TextOf(dlg.Item(IDC_OPEN_PORT)), "关闭端口");
    c.SetText(ID_LBL_PORT, "端口");
    EXPECT_EQ(c.GetText(ID_LBL_PORT), "端口");
    c.EnableWindow(IDC_PC_BAUD, false);
    EXPECT_FALSE(IsWindowEnabled(dlg.Item(IDC_PC_BAUD)));
    c.EnableWindow(IDC_PC_BAUD, true);
    EXPECT_TRUE(IsWindowEnabled(dlg.Item(IDC_PC_BAUD)));
    c.ShowWindow(IDC_ADDR_SET, true);
    EXPECT_TRUE(IsWindowVisible(dlg.Item(IDC_ADDR_SET)));
    c.ShowWindow(IDC_ADDR_SET, false);
    EXPECT_FALSE(IsWindowVisible(dlg.Item(IDC_ADDR_SET)));
}

TEST_F(Win32Controls, ColoursKeptForPainting)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    EXPECT_EQ(c.TextColor(ID_LBL_PORT), CLR_BLACK);
    EXPECT_FALSE(c.HasFaceColor(IDC_OPEN_PORT));
    c.SetFaceColor(IDC_OPEN_PORT, CLR_BUTTON_FACE_OPEN);
    c.SetTextColor(IDC_LBL_WORK_MODE, CLR_RED);
    EXPECT_EQ(c.FaceColor(IDC_OPEN_PORT), CLR_BUTTON_FACE_OPEN);
    EXPECT_EQ(c.TextColor(IDC_LBL_WORK_MODE), CLR_RED);
}

// The progress dialog of "搜索网关...": over the window, which takes no input
// meanwhile; a step shows its text and bar and reports 取消 and Esc.
TEST_F(Win32Controls, ScanProgressShowsEachStepAndReportsCancelAndEsc)
{
    BareDialog& dlg = Dlg();
    CWin32Controls& c = dlg.Controls();
    for (bool byEsc : {false, true}) {
        c.BeginScanProgress("搜索网关", 66);
        HWND p = c.ScanProgressWindow();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(TextOf(p), "搜索网关");
        EXPECT_TRUE(IsWindowVisible(p));
        EXPECT_EQ(GetWindow(p, GW_OWNER), dlg.Window());
        EXPECT_FALSE(IsWindowEnabled(dlg.Window())) << "the window takes no input meanwhile";
        HWND cancel = GetDlgItem(p, IDCANCEL);
        EXPECT_EQ(TextOf(cancel), "取消");

        EXPECT_FALSE(c.StepScanProgress(0, "COM5：正在尝试 9600, None, 1bit（第 1 次，共 66 次）"));
        EXPECT_EQ(TextOf(GetDlgItem(p, 100)), "COM5：正在尝试 9600, None, 1bit（第 1 次，共 66 次）");
        HWND bar = FindWindowExW(p, nullptr, PROGRESS_CLASSW, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 66);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);

        // Pressed while an exchange runs: seen at the next step.
        if (byEsc)
            PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 0);
        else
            PostMessageW(p, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        EXPECT_TRUE(c.StepScanProgress(1, "COM5：正在尝试 19200, None, 1bit（第 2 次，共 66 次）")) << byEsc;
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 1);

        c.EndScanProgress();
        EXPECT_EQ(c.ScanProgressWindow(), nullptr);
        EXPECT_FALSE(IsWindow(p));
        EXPECT_TRUE(IsWindowEnabled(dlg.Window()));
    }
}
}  // namespace
}  // namespace win32ui_controls
