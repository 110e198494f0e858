// The Windows traffic window under Wine: opened from the system menu beside
// the real window (CKT5530Window) without disabling it, listing the frames of
// reads against the gateway simulator on a COM port (KT_COM_SIM), following
// them while open, cleared, hidden and shown again, and gone with its owner.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <regex>

#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "dialog_fixture.h"
#include "platform/text_win32.h"
#include "win32/kt5530_window.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/traffic_view.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_traffic {

namespace {
// Matches covers the whole line, so the pattern spells out each byte of the request: seven bytes
// up to 45 and six after them make the 13 it names. Just the time of day is left open.
const char SENT[] = R"(\d\d:\d\d:\d\d\.\d\d\d 发送 13 字节: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1)";
// The answer's first three bytes are fixed and the other 38 may be any hex pair, since they carry
// the simulator's values: 3 + 38 = 41, the length named in the text.
const char RECEIVED[] = R"(\d\d:\d\d:\d\d\.\d\d\d 接收 41 字节: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 正确)";

// SendMessageW returns only when the command has run to its end, including any dialog it shows. A
// test must therefore arrange the answer to a dialog before it clicks. The pump then delivers what
// the command left posted, so the windows can be checked straight after.
void Click(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    PumpMessages();
}

// Reads the lines from the list box itself, not from the logic's record, so the checks see what
// the user sees. An empty list gives an empty vector.
std::vector<std::string> ListLines(HWND traffic)
{
    HWND list = GetDlgItem(traffic, IDC_TRAFFIC_LIST);
    std::vector<std::string> lines;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes; it lands on the
        // string's own terminator, so the size needs no extra character.
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        lines.push_back(Utf8FromWide(text));
    }
    return lines;
}

// regex_match needs the pattern to cover the whole line, so extra text before or after the frame
// fails too. The Chinese words are compared as their UTF-8 bytes.
bool Matches(const std::string& line, const char* pattern) { return std::regex_match(line, std::regex(pattern)); }

}  // namespace

TEST(Win32Traffic, MenuEntryOpensAModelessWindowThatListsAndFollowsTheReads)
{
    const char* com = std::getenv("KT_COM_SIM");
    if (com == nullptr)
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    // Declared after dir and messages, so it is destroyed before them: the folder for its settings
    // file is still there while it goes.
    CKT5530Window window(dir.file("KT_5530.ini"), [com] { return std::vector<std::string>{com}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND main = window.Window();
    Click(main, IDC_OPEN_PORT);
    ASSERT_TRUE(window.Logic()->SerialPort().m_bOpen) << (messages.texts().empty() ? "" : messages.texts()[0]);
    Click(main, IDC_READ);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    // The first read ran with no traffic window, so the two lines found below must come from a
    // record kept apart from that window.
    EXPECT_EQ(window.Controls().TrafficWindow().Window(), nullptr) << "nothing opens on its own";

    SendMessageW(main, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    HWND traffic = window.Controls().TrafficWindow().Window();
    ASSERT_NE(traffic, nullptr);
    EXPECT_TRUE(IsWindowVisible(traffic));
    EXPECT_EQ(GetWindow(traffic, GW_OWNER), main);
    EXPECT_TRUE(IsWindowEnabled(main)) << "a modal window would disable its owner";
    EXPECT_EQ(TextOf(traffic), "通讯记录");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_CLEAR)), "清除");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_SAVE)), "保存...");
    std::vector<std::string> lines = ListLines(traffic);
    // One read makes two lines, the request and then its answer.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Matches(lines[0], SENT)) << lines[0];
    EXPECT_TRUE(Matches(lines[1], RECEIVED)) << lines[1];

    // The window takes its commands with the traffic window open; the list follows.
    Click(main, IDC_READ);
    lines = ListLines(traffic);
    // The second read adds its pair at the end: 2 + 2 = 4, with the new lines at indexes 2 and 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(Matches(lines[2], SENT)) << lines[2];
    EXPECT_TRUE(Matches(lines[3], RECEIVED)) << lines[3];

    // A larger window gives the list the room; the buttons stay below it.
    RECT before{}, after{}, save{};
    GetWindowRect(GetDlgItem(traffic, IDC_TRAFFIC_LIST), &before);
    RECT frame{};
    GetWindowRect(traffic, &frame);
    // SWP_NOMOVE makes the two zeros ignored. The frame's borders keep their size, so the list
    // must grow by the same 100 and 80 pixels; two different amounts would show width and height
    // mixed up.
    SetWindowPos(traffic, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 80,
                 SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    GetWindowRect(GetDlgItem(traffic, IDC_TRAFFIC_LIST), &after);
    GetWindowRect(GetDlgItem(traffic, IDC_TRAFFIC_SAVE), &save);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 100);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 80);
    // Both rectangles are in screen coordinates, so they compare directly.
    EXPECT_GT(save.top, after.bottom);

    // Esc or the close box hides it; the menu entry shows the same window again.
    SendMessageW(traffic, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(traffic));
    SendMessageW(main, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    // The same handle shows that the window was hidden, not destroyed and created anew.
    EXPECT_EQ(window.Controls().TrafficWindow().Window(), traffic);
    EXPECT_TRUE(IsWindowVisible(traffic));
    EXPECT_EQ(ListLines(traffic), lines);

    Click(traffic, IDC_TRAFFIC_CLEAR);
    EXPECT_TRUE(ListLines(traffic).empty());
    // Clearing empties the logic's record as well as the list; otherwise the old lines could come
    // back with the next refill.
    EXPECT_TRUE(window.Logic()->Traffic().lines.empty());

    // It goes with its owner.
    window.Destroy();
    EXPECT_FALSE(IsWindow(traffic));
    // The handle kept by the controls must be dropped too, or a later use would reach a destroyed
    // window.
    EXPECT_EQ(window.Controls().TrafficWindow().Window(), nullptr);
}

TEST(Win32Traffic, SaveWritesTheLinesThroughWinesSaveAsDialog_WindowsOwnDialogNotShownByWine)
{
    const char* com = std::getenv("KT_COM_SIM");
    if (com == nullptr)
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    CKT5530Window window(dir.file("KT_5530.ini"), [com] { return std::vector<std::string>{com}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    Click(window.Window(), IDC_OPEN_PORT);
    Click(window.Window(), IDC_READ);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    SendMessageW(window.Window(), WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    HWND traffic = window.Controls().TrafficWindow().Window();
    ASSERT_NE(traffic, nullptr);

    const std::string path = dir.path() + "\\通讯记录.log";
    SeenDialog dialog;
    // Set up before the click, which does not return until the dialog is closed.
    AnswerFileDialogWhenUp(path, dialog);
    Click(traffic, IDC_TRAFFIC_SAVE);
    ASSERT_TRUE(dialog.seen) << "no Save As dialog came up";
    // rfind from position 0 tests for a prefix: the proposed name must begin with this text, and
    // what follows it is left open.
    EXPECT_EQ(dialog.fileName.rfind("通讯记录_", 0), 0u) << dialog.fileName;
    EXPECT_EQ(dialog.filters, (std::vector<std::string>{"通讯记录 (*.txt *.log)", "所有文件 (*)"}));
    const std::vector<std::string> lines = ListLines(traffic);
    ASSERT_EQ(lines.size(), 2u);
    // Each line ends in CR LF, the last one included.
    EXPECT_EQ(ReadWholeFile(path), lines[0] + "\r\n" + lines[1] + "\r\n") << "Windows text lines";
    EXPECT_EQ(messages.texts().size(), 1u) << "the read's message only";
}

// A box or the scan disables the configuration window, so that no second
// command starts under the first: the traffic window's buttons, which start
// commands too, go with it; its lines stay readable. Its own Save As
// disables the configuration window in turn.
TEST(Win32Traffic, ButtonsAreDisabledUnderABoxAndDuringAScanAsTheWindowIs)
{
    const char* com = std::getenv("KT_COM_SILENT");
    if (com == nullptr)
        GTEST_SKIP() << "needs a silent COM port for a long scan (scripts/wine-tests.sh)";
    TempDir dir;
    // The checks need a real box that runs a modal loop and disables its owner.
    RealBoxes boxes;
    CKT5530Window window(dir.file("KT_5530.ini"), [com] { return std::vector<std::string>{com}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND main = window.Window();
    SendMessageW(main, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    HWND traffic = window.Controls().TrafficWindow().Window();
    ASSERT_NE(traffic, nullptr);
    struct State {
        bool main, save, clear, list;
    };
    // Reads the four states afresh at each call, so the same lambda serves inside a modal loop and
    // after it.
    auto Now = [&] {
        return State{IsWindowEnabled(main) != FALSE, IsWindowEnabled(GetDlgItem(traffic, IDC_TRAFFIC_SAVE)) != FALSE,
                     IsWindowEnabled(GetDlgItem(traffic, IDC_TRAFFIC_CLEAR)) != FALSE,
                     IsWindowEnabled(GetDlgItem(traffic, IDC_TRAFFIC_LIST)) != FALSE};
    };

    // Each value starts as the opposite of what is expected, so the checks fail if no box comes up
    // and the callback never runs.
    State underBox{true, true, true, false};
    WhenModalUp([&](HWND box) {
        underBox = Now();
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Click(main, IDC_READ);  // the port is closed: one box
    EXPECT_FALSE(underBox.main);
    EXPECT_FALSE(underBox.save);
    EXPECT_FALSE(underBox.clear);
    EXPECT_TRUE(underBox.list) << "the lines stay readable";
    State after = Now();
    EXPECT_TRUE(after.main && after.save && after.clear) << "enabled again with the window";

    State duringScan{true, true, true, false};
    WhenModalUp([&](HWND progress) {
        duringScan = Now();
        // Posted, not sent, so the callback returns before the progress dialog handles its Cancel.
        // The silent port keeps the scan running until then.
        PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(main, WM_SYSCOMMAND, IDM_SCAN_GATEWAY, 0);
    EXPECT_FALSE(duringScan.main);
    EXPECT_FALSE(duringScan.save) << "its Save As would have paused the scan";
    EXPECT_FALSE(duringScan.clear);
    EXPECT_TRUE(duringScan.list);
    after = Now();
    EXPECT_TRUE(after.main && after.save && after.clear);

    State underSaveAs{true, true, true, false};
    WhenModalUp([&](HWND saveAs) {
        underSaveAs = Now();
        PostMessageW(saveAs, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // Here the traffic window starts the dialog, yet the configuration window must be disabled as
    // well.
    Click(traffic, IDC_TRAFFIC_SAVE);
    EXPECT_FALSE(underSaveAs.main) << "no command of the window starts under the traffic window's Save As";
    EXPECT_FALSE(underSaveAs.save) << "a second click would stack a second dialog";
    after = Now();
    EXPECT_TRUE(after.main && after.save && after.clear);
}
}  // namespace win32ui_traffic
