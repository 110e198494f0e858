// The real window (CKT5530Window: template 102, the Win32 controls and the
// window's logic) created under Wine and driven with window messages: its
// system menu, the commands' wiring, and the settings written back when the
// session ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "dialog_fixture.h"
#include "link/port_list.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "win32/kt5530_window.h"
#include "win32/win32_platform.h"
#include "platform/text_win32.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_window {

namespace {
std::vector<std::string> NoPorts() { return {}; }

class Win32Window : public ::testing::Test {
protected:
    TempDir dir;
    MessageRecorder messages;
    std::string ini = dir.file("KT_5530.ini");
    CKT5530Window window{ini, &NoPorts};
    void SetUp() override
    {
        ASSERT_NE(window.Create(), nullptr);
        PumpMessages();
    }
};

TEST_F(Win32Window, SystemMenuGainsASeparatorTheAboutEntryThenTheToolsOwnCommands)
{
    HMENU menu = GetSystemMenu(window.Window(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int n = GetMenuItemCount(menu);
    const int commands = static_cast<int>(std::size(MENU_COMMANDS));
    ASSERT_GE(n, 3 + commands);
    const int about = n - commands - 2;
    EXPECT_TRUE(GetMenuState(menu, about - 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, about), IDM_ABOUTBOX);
    wchar_t text[64] = {};
    GetMenuStringW(menu, about, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"关于 KT-5530(&A)...");
    EXPECT_TRUE(GetMenuState(menu, about + 1, MF_BYPOSITION) & MF_SEPARATOR);
    for (int i = 0; i < commands; ++i) {
        EXPECT_EQ(GetMenuItemID(menu, about + 2 + i), MENU_COMMANDS[i].id);
        GetMenuStringW(menu, about + 2 + i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text), WideFromUtf8(Text(MENU_COMMANDS[i].text)));
    }
}

TEST_F(Win32Window, OpeningTheSystemMenuGreysWhatCannotRunNow)
{
    // Port closed, nothing read: finding a gateway can run, the file commands cannot.
    HMENU menu = GetSystemMenu(window.Window(), FALSE);
    SendMessageW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    EXPECT_FALSE(GetMenuState(menu, IDM_SCAN_GATEWAY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, IDM_SAVE_PARAMS, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, IDM_LOAD_PARAMS, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, IDM_TRAFFIC_LOG, MF_BYCOMMAND) & MF_GRAYED);
    // The system menu shows no tooltips: a greyed entry says in its text what it waits for.
    auto entry = [&](unsigned id) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
        return Utf8FromWide(text);
    };
    EXPECT_EQ(entry(IDM_SCAN_GATEWAY), "搜索网关...");
    EXPECT_EQ(entry(IDM_SAVE_PARAMS), "保存参数到文件...（先读取参数）");
    EXPECT_EQ(entry(IDM_LOAD_PARAMS), "从文件载入参数...（先读取参数）");
    EXPECT_EQ(entry(IDM_TRAFFIC_LOG), "通讯记录...");
    // In English the same, in English words.
    SendMessageW(window.Window(), WM_SYSCOMMAND, IDM_LANGUAGE, 0);
    SendMessageW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    EXPECT_EQ(entry(IDM_SAVE_PARAMS), "Save parameters to file... (Read the parameters first)");
    EXPECT_EQ(entry(IDM_SCAN_GATEWAY), "Find gateway...");
}

// From a read at the wrong speed to the gateway's block: the read's box
// names the system menu, "搜索网关..." is offered there with the port open,
// closes it, finds the gateway, and Yes opens the port and reads.
TEST(Win32FirstUse, WrongSpeedReadLeadsThroughTheSystemMenuToTheFinderWhoseYesReads)
{
    const char* com = std::getenv("KT_COM_SIM");
    if (com == nullptr)
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    const std::string port = com;
    CKT5530Window window(dir.file("KT_5530.ini"), [port] { return std::vector<std::string>{port}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND w = window.Window();
    CWin32Controls& c = window.Controls();
    c.SetCurSel(IDC_PC_BAUD, c.FindStringExact(IDC_PC_BAUD, "4800"));
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_OPEN_PORT, BN_CLICKED), 0);
    ASSERT_TRUE(window.Logic()->SerialPort().m_bOpen);
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    ASSERT_EQ(messages.texts().size(), 1u);
    const std::string hint = "\nPC串口的波特率或停止位可能与网关不一致：在窗口的系统菜单（Alt+空格）中选择“搜索网关...”可以找到网关的设置。";
    const std::string failed = messages.texts()[0];
    EXPECT_TRUE(failed.size() > hint.size() && failed.compare(failed.size() - hint.size(), hint.size(), hint) == 0)
        << failed;
    messages.clear();

    HMENU menu = GetSystemMenu(w, FALSE);
    SendMessageW(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    EXPECT_FALSE(GetMenuState(menu, IDM_SCAN_GATEWAY, MF_BYCOMMAND) & MF_GRAYED) << "offered with the port open";
    messages.answerQuestionsWith(IDYES);
    SendMessageW(w, WM_SYSCOMMAND, IDM_SCAN_GATEWAY, 0);
    ASSERT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(messages.messages()[0].type, static_cast<unsigned>(MB_ICONINFORMATION | MB_YESNO));
    EXPECT_EQ(messages.texts()[0].rfind("找到网关！\n", 0), 0u) << messages.texts()[0];
    EXPECT_EQ(messages.texts()[1], "参数读取完成！");
    EXPECT_TRUE(window.Logic()->SerialPort().m_bOpen);
    EXPECT_EQ(window.Logic()->SerialPort().m_dwBaudRate, 9600u);
    EXPECT_EQ(TextOf(GetDlgItem(w, IDC_OPEN_PORT)), "关闭端口");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, IDC_PC_BAUD)));
    window.Destroy();
}

TEST_F(Win32Window, SystemCommands0x10To0x1FOpenTheAboutBox)
{
    for (unsigned id : {0x10u, 0x1Fu}) {
        std::string caption;
        WhenModalUp([&](HWND box) {
            caption = TextOf(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        SendMessageW(window.Window(), WM_SYSCOMMAND, id, 0);
        EXPECT_EQ(caption, "关于 KT-5530") << id;
    }
}

TEST_F(Win32Window, ButtonsReachTheirCommands)
{
    // With the port closed, read and write refuse with the logic's message.
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_WRITE, BN_CLICKED), 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"端口没有打开！", "请先读取参数！"}));
    // A list's own notifications are no commands.
    messages.clear();
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_PC_BAUD, CBN_SELCHANGE), 0);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(Win32Window, ARefusedFieldGetsTheFocusWithItsWholeTextSelected)
{
    window.Controls().SetText(IDC_DEVICE_ADDR, "x12");
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_OPEN_PORT, BN_CLICKED), 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"请输入一个整数。"}));
    HWND edit = GetDlgItem(window.Window(), IDC_DEVICE_ADDR);
    EXPECT_EQ(GetFocus(), edit);
    DWORD start = 1, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST_F(Win32Window, ButtonsStyledAndLabelsColouredAtStartUp)
{
    CWin32Controls& c = window.Controls();
    EXPECT_EQ(c.FaceColor(IDC_READ), CLR_BUTTON_FACE);
    EXPECT_EQ(c.TextColor(IDC_READ), CLR_BUTTON_TEXT);
    EXPECT_EQ(c.TextColor(IDC_ADDR_SET), CLR_RED);
    EXPECT_EQ(c.TextColor(IDC_LBL_WORK_MODE), CLR_RED);
    EXPECT_EQ(c.TextColor(IDC_LBL_BROADCAST), CLR_BLUE);
}

TEST_F(Win32Window, EndOfSessionWritesTheSettingsBackAndEndsTheWindow)
{
    SendMessageW(window.Window(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(window.Logic(), nullptr);
    EXPECT_NE(ReadWholeFile(ini).find("PCCom=COM1"), std::string::npos) << ReadWholeFile(ini);
    EXPECT_FALSE(IsWindowVisible(window.Window())) << "no window is left with buttons that do nothing";
}

TEST_F(Win32Window, SessionThatDoesNotEndLeavesTheWindowAsItWas)
{
    SendMessageW(window.Window(), WM_ENDSESSION, FALSE, 0);
    EXPECT_NE(window.Logic(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window.Window()));
}

// A program closed for an update gets WM_ENDSESSION with ENDSESSION_CLOSEAPP,
// and its process may live on: the modal run must end.
TEST(Win32WindowModal, ClosedForAnUpdateTheModalRunEnds)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string ini = dir.file("KT_5530.ini");
    CKT5530Window window{ini, &NoPorts};
    bool stayedUp = false;
    WhenModalUp([&](HWND dlg) {
        SendMessageW(dlg, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
        stayedUp = IsWindowVisible(dlg) != FALSE;
        if (stayedUp)
            EndDialog(dlg, 0);  // the test's own way out; a user would have none
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_FALSE(stayedUp);
    EXPECT_NE(ReadWholeFile(ini).find("PCCom=COM1"), std::string::npos) << ReadWholeFile(ini);
}

// With another window active, a box still belongs to the configuration window:
// it is disabled under the box, so no second command starts there.
TEST_F(Win32Window, MessageBoxIsOwnedByTheWindowAndDisablesItWhileUp)
{
    RealBoxes boxes;
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetActiveWindow(other);
    PumpMessages();
    ASSERT_NE(GetActiveWindow(), window.Window());
    HWND owner = nullptr;
    bool enabledUnderBox = true;
    std::string text;
    WhenModalUp([&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        enabledUnderBox = IsWindowEnabled(window.Window()) != FALSE;
        text = TextOf(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    EXPECT_EQ(text, "端口没有打开！");
    EXPECT_EQ(owner, window.Window());
    EXPECT_FALSE(enabledUnderBox);
    EXPECT_TRUE(IsWindowEnabled(window.Window())) << "enabled again once the box is gone";
    DestroyWindow(other);
}

TEST_F(Win32Window, BoxAfterTheWindowHasGoneHasNoOwner)
{
    RealBoxes boxes;
    window.Destroy();
    HWND owner = reinterpret_cast<HWND>(1);
    WhenModalUp([&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    AppMessageBox("保存失败");
    EXPECT_EQ(owner, nullptr) << "a box owned by a destroyed window would not show at all";
}

TEST_F(Win32Window, ExitEndsTheWindowAndDestroyingItWritesTheSettingsBack)
{
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindowVisible(window.Window())) << "EndDialog hides a window without a modal loop";
    window.Destroy();
    EXPECT_NE(ReadWholeFile(ini).find("PCBaud=9600"), std::string::npos);
}

TEST_F(Win32Window, CloseBoxEndsTheWindowAsTheExitButtonDoes)
{
    // The system's own handling turns the close command into IDCANCEL.
    SendMessageW(window.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(window.Window()));
    EXPECT_TRUE(messages.texts().empty());
}
}  // namespace

namespace {
// The adapter pulled while its port is open: the simulator hangs its line up
// after one answer. Wine fails the calls on such a line with ERROR_NOT_READY
// or ERROR_INVALID_FUNCTION, which the window must take as a device gone.
TEST(Win32WindowPulledPort, ReadAfterThePortWentSaysPortGoneAndClosesIt)
{
    const char* com = std::getenv("KT_COM_HANGS_UP");
    if (com == nullptr)
        GTEST_SKIP() << "needs a simulator that hangs up on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    CKT5530Window window(dir.file("KT_5530.ini"), [com] { return std::vector<std::string>{com}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_OPEN_PORT, BN_CLICKED), 0);
    ASSERT_TRUE(window.Logic()->SerialPort().m_bOpen) << (messages.texts().empty() ? "" : messages.texts()[0]);
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"参数读取完成！", std::string("端口已断开：") + com}));
    EXPECT_FALSE(window.Logic()->SerialPort().m_bOpen) << "closed as 关闭端口 does, to be opened again";
}

// Whether the simulator's log (in the Linux folder of wine-tests.sh) holds text.
bool SimLogHolds(const std::string& logName, const std::string& text)
{
    const char* run = std::getenv("KT_WINE_RUN_DIR");
    if (run == nullptr)
        return false;
    std::string path = std::string("Z:") + run + "/" + logName;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return ReadWholeFile(path).find(text) != std::string::npos;
}

// The adapter pulled while the port is open and idle: the simulator hangs its
// line up a moment after its one answer, with no request to meet it. Wine
// keeps the port in SERIALCOMM (its ports come from its registry at start),
// so only the line's status call failing can show the device gone here; a
// device notice then closes the port with its box.
TEST(Win32WindowPulledPort, IdleHangUpSeenByTheStatusCallAtADeviceNoticeAsWineKeepsThePortListed)
{
    const char* com = std::getenv("KT_COM_HANGS_UP_IDLE");
    if (com == nullptr)
        GTEST_SKIP() << "needs a simulator that hangs up an idle COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    CKT5530Window window(dir.file("KT_5530.ini"), [com] { return std::vector<std::string>{com}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_OPEN_PORT, BN_CLICKED), 0);
    ASSERT_TRUE(window.Logic()->SerialPort().m_bOpen) << (messages.texts().empty() ? "" : messages.texts()[0]);
    SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    messages.clear();

    // A notice while the line still lives changes nothing.
    constexpr WPARAM DBT_DEVICEREMOVECOMPLETE_ = 0x8004;
    SendMessageW(window.Window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE_, 0);
    for (int i = 0; i < 40; ++i) {
        PumpMessages();
        Sleep(10);
    }
    ASSERT_TRUE(window.Logic()->SerialPort().m_bOpen);
    ASSERT_TRUE(messages.texts().empty());

    for (int i = 0; i < 2000 && !SimLogHolds("sim11.log", "hanging up the idle line"); ++i)
        Sleep(10);
    ASSERT_TRUE(SimLogHolds("sim11.log", "hanging up the idle line")) << "the simulator never hung up";
    const std::vector<std::string> listed = ListSerialPorts();
    EXPECT_NE(std::find(listed.begin(), listed.end(), com), listed.end()) << "Wine took the port off its list";
    SendMessageW(window.Window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE_, 0);
    for (int i = 0; i < 300 && messages.texts().empty(); ++i) {
        PumpMessages();
        Sleep(10);
    }
    EXPECT_EQ(messages.texts(), std::vector<std::string>{std::string("端口已断开：") + com +
                                                         "\n请检查连接线，重新插上串口适配器，然后单击“打开端口”。"});
    EXPECT_FALSE(window.Logic()->SerialPort().m_bOpen);
    wchar_t text[32] = {};
    GetDlgItemTextW(window.Window(), IDC_OPEN_PORT, text, 32);
    EXPECT_EQ(std::wstring(text), L"打开端口");
}
}  // namespace
}  // namespace win32ui_window
