// The message box, busy cursor and About box of the Windows program, shown
// for real and read back while they are up.
#include <gtest/gtest.h>

#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "dialog_fixture.h"
#include "win32/about_box.h"
#include "win32/win32_platform.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_platform {

namespace {
// LoadCursorW with a null instance gives the system's shared cursor, the same handle on each call.
// The tests can therefore compare it with GetCursor() by ==, and nothing has to be destroyed.
HCURSOR Wait() { return LoadCursorW(nullptr, IDC_WAIT); }
HCURSOR Arrow() { return LoadCursorW(nullptr, IDC_ARROW); }

// The two flags start as the opposite of what the tests expect of an OK-only box, so a box that
// was never read fails the checks instead of passing by default.
struct SeenBox {
    std::string caption, text;
    bool hasOk = false, hasCancel = true;
    HCURSOR cursor = nullptr;
};

// Runs while the box is up, from the callback given to WhenModalUp. Everything is read first; the
// OK is posted, not sent, so the box handles it only after this function has returned.
SeenBox ReadAndClose(HWND box)
{
    SeenBox seen;
    seen.caption = TextOf(box);
    seen.text = TextOf(GetDlgItem(box, 0xFFFF));  // the text's static in the system's box
    seen.hasOk = GetDlgItem(box, IDOK) != nullptr;
    seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
    seen.cursor = GetCursor();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return seen;
}

class Win32Platform : public ::testing::Test {
protected:
    void SetUp() override { InstallWin32Platform(); }
    void TearDown() override
    {
        // The handler and the hooks outlive the fixture object, so they are taken out here before
        // another test runs.
        SetAppMessageBoxHandler(nullptr);
        SetBusyCursorHooks({});
    }
};

TEST_F(Win32Platform, MessageBoxCaptionedWithTheProgramsNameAndOnlyOk)
{
    SeenBox seen;
    // Must be set up before AppMessageBox, which does not return until the box is closed.
    WhenModalUp([&](HWND box) { seen = ReadAndClose(box); });
    AppMessageBox("参数读取完成！", MB_ICONINFORMATION);
    // The caption is the running program's name, here the test executable's.
    EXPECT_EQ(seen.caption, "test_win32ui");
    EXPECT_EQ(seen.text, "参数读取完成！");
    EXPECT_TRUE(seen.hasOk);
    EXPECT_FALSE(seen.hasCancel);
}

TEST_F(Win32Platform, BusyCursorDuringACommandAndTheArrowWhileABoxIsUp)
{
    // A known cursor to start from, so that the last check can tell that leaving the scope brought
    // it back.
    SetCursor(Arrow());
    SeenBox seen;
    {
        CWaitCursor wait;
        EXPECT_EQ(GetCursor(), Wait());
        EXPECT_TRUE(BusyCursorWanted());
        WhenModalUp([&](HWND box) { seen = ReadAndClose(box); });
        AppMessageBox("端口打开失败！");
        EXPECT_EQ(seen.cursor, Arrow()) << "the user reads the box with the arrow";
        EXPECT_EQ(GetCursor(), Wait()) << "the busy cursor returns after the box";
        wait.Restore();
        EXPECT_EQ(GetCursor(), Wait());
    }
    EXPECT_EQ(GetCursor(), Arrow());
    EXPECT_FALSE(BusyCursorWanted());
}

// A question (MB_YESNO) has Yes and No and says which was pressed.
TEST_F(Win32Platform, QuestionBoxSaysWhichButtonWasPressed)
{
    // Each pair is the command posted to the box and the value AppMessageBox must return for it.
    const std::pair<WPARAM, int> presses[] = {{IDYES, IDYES}, {IDNO, IDNO}};
    for (const auto& [press, answer] : presses) {
        bool hasYes = false, hasNo = false, hasOk = true;
        std::string text;
        // A structured binding cannot be captured by plain reference in C++17, so press gets a
        // capture of its own.
        WhenModalUp([&, press = press](HWND box) {
            hasYes = GetDlgItem(box, IDYES) != nullptr;
            hasNo = GetDlgItem(box, IDNO) != nullptr;
            hasOk = GetDlgItem(box, IDOK) != nullptr;
            text = TextOf(GetDlgItem(box, 0xFFFF));
            PostMessageW(box, WM_COMMAND, press, 0);
        });
        EXPECT_EQ(AppMessageBox("找到网关！", MB_ICONINFORMATION | MB_YESNO), answer) << press;
        EXPECT_TRUE(hasYes && hasNo) << press;
        EXPECT_FALSE(hasOk) << press;
        EXPECT_EQ(text, "找到网关！");
    }
    WhenModalUp([](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(AppMessageBox("参数读取完成！", MB_ICONINFORMATION), IDOK);
}

// Wine accepts the registration but keeps nothing to read back (and never
// restarts a program); Windows answers with what was registered.
TEST_F(Win32Platform, RegistersForRestartWithoutArguments_WineKeepsNoRegistration)
{
    EXPECT_TRUE(RegisterForRestart());
    wchar_t commandLine[RESTART_MAX_CMD_LINE] = {};
    // size goes in as the buffer's length in characters. flags starts non-zero, so the 0 expected
    // below can only come from the call.
    DWORD size = RESTART_MAX_CMD_LINE, flags = 0xFFFF;
    const HRESULT got = GetApplicationRestartSettings(GetCurrentProcess(), commandLine, &size, &flags);
    if (FAILED(got))
        GTEST_SKIP() << "no registration to read back here (0x" << std::hex << got << ")";
    EXPECT_EQ(std::wstring(commandLine), L"");
    EXPECT_EQ(flags, 0u) << "restarted after an update, a crash and a hang alike";
}

TEST_F(Win32Platform, AboutBoxShowsIconVersionAndClosesWithEsc)
{
    std::string caption;
    bool versionShown = false;
    HICON icon = nullptr;
    WhenModalUp([&](HWND box) {
        caption = TextOf(box);
        // Walks the direct children, since the text and the icon sit in different controls; one
        // without an icon answers 0 and leaves icon as it was.
        for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            versionShown = versionShown || TextOf(c) == "KT-5530，版本 1.1";
            if (HICON i = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0)))
                icon = i;
        }
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);  // what Esc sends
    });
    ShowAboutBox(nullptr);
    EXPECT_EQ(caption, "关于 KT-5530");
    EXPECT_TRUE(versionShown);
    EXPECT_NE(icon, nullptr) << "the application icon, resource 128";
}
}  // namespace
}  // namespace win32ui_platform
