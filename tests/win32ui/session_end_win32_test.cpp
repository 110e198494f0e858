// The session ends (a shutdown, or the restart manager closing the program
// for an update) while a command waits in a nested loop: its progress step,
// or a box it shows. The command keeps the logic it runs on and stops at its
// next step, the settings are on disk before WM_ENDSESSION is answered, and
// the window ends once the command has returned. These run also under Wine's
// checking heap (tests/win32ui.cmake), where memory freed under a running
// command is filled and faults when the command touches it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "dialog_fixture.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "win32/kt5530_window.h"
#include "win32/win32_platform.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_session_end {

namespace {

void Click(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The window on one COM port of the harness, settings in a temporary folder.
class SessionEnd : public ::testing::Test {
protected:
    TempDir dir;
    std::string ini = dir.file("KT_5530.ini");
    std::unique_ptr<CKT5530Window> window;

    bool Start(const char* env)
    {
        const char* com = std::getenv(env);
        if (com == nullptr)
            return false;
        window = std::make_unique<CKT5530Window>(ini, [com] { return std::vector<std::string>{com}; });
        if (window->Create() == nullptr)
            return false;
        PumpMessages();
        return true;
    }

    // What the window answered and left behind when the session ended.
    struct Seen {
        bool happened = false;
        bool mayEnd = false;       // WM_QUERYENDSESSION answered TRUE
        bool logicKept = false;    // the running command's logic still there
        std::string settings;      // the file when WM_ENDSESSION was answered
        bool boxLeftUp = false;    // the test had to close the box itself
    };
    Seen seen;

    // Sent as Windows sends them, from inside the command's loop.
    void EndSession()
    {
        seen.happened = true;
        seen.mayEnd = SendMessageW(window->Window(), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP) != FALSE;
        SendMessageW(window->Window(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
        seen.logicKept = window->Logic() != nullptr;
        seen.settings = ReadWholeFile(ini);
    }

    // Ends the session while the command's box is up; the box is closed
    // here only when the window left it up, so the test never hangs.
    void EndSessionUnderTheNextBox(std::string& boxText)
    {
        WhenModalUp([this, &boxText](HWND box) {
            boxText = TextOf(GetDlgItem(box, 0xFFFF));
            EndSession();
            // The window posted its Cancel to the box; without it, the test's own.
            MSG pending;
            if (!PeekMessageW(&pending, box, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) {
                seen.boxLeftUp = true;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        });
    }

    void ExpectEndedAfterTheCommand()
    {
        ASSERT_TRUE(seen.happened) << "the session did not end during the command";
        EXPECT_TRUE(seen.mayEnd);
        EXPECT_TRUE(seen.logicKept) << "the logic was freed under the running command";
        EXPECT_NE(seen.settings.find("PCBaud="), std::string::npos)
            << "the settings must be on disk before WM_ENDSESSION is answered: " << seen.settings;
        EXPECT_FALSE(seen.boxLeftUp) << "the command's box stayed up";
        EXPECT_EQ(window->Logic(), nullptr) << "the window ends once the command has returned";
        EXPECT_FALSE(IsWindowVisible(window->Window()));
    }
};

TEST_F(SessionEnd, DuringAScanTheScanStopsAtItsNextStepThenTheWindowEnds)
{
    // The silent gateway: every try waits out its deadline, so the scan runs long.
    MessageRecorder messages;
    if (!Start("KT_COM_SILENT"))
        GTEST_SKIP() << "needs a silent COM port (scripts/wine-tests.sh)";
    HWND progress = nullptr;
    WhenModalUp([&](HWND box) {
        progress = box;
        EndSession();
    });
    SendMessageW(window->Window(), WM_SYSCOMMAND, IDM_SCAN_GATEWAY, 0);
    ExpectEndedAfterTheCommand();
    EXPECT_TRUE(messages.texts().empty()) << "stopped as Cancel stops it, not run to its not-found message: "
                                          << messages.texts().front();
    EXPECT_FALSE(IsWindow(progress));
}

TEST_F(SessionEnd, UnderTheReadsBoxTheBoxClosesAndTheWindowEndsAfterTheRead)
{
    RealBoxes boxes;
    if (!Start("KT_COM_SIM"))
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    Click(window->Window(), IDC_OPEN_PORT);
    ASSERT_TRUE(window->Logic()->SerialPort().m_bOpen);
    std::string boxText;
    EndSessionUnderTheNextBox(boxText);
    Click(window->Window(), IDC_READ);
    EXPECT_EQ(boxText, "参数读取完成！");
    ExpectEndedAfterTheCommand();
}

TEST_F(SessionEnd, UnderTheWritesBoxTheBoxClosesAndTheWindowEndsAfterTheWrite)
{
    RealBoxes boxes;
    if (!Start("KT_COM_SIM"))
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    Click(window->Window(), IDC_OPEN_PORT);
    ASSERT_TRUE(window->Logic()->SerialPort().m_bOpen);
    WhenModalUp([](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); });
    Click(window->Window(), IDC_READ);
    ASSERT_TRUE(window->Logic()->ParamsRead());
    std::string boxText;
    EndSessionUnderTheNextBox(boxText);
    Click(window->Window(), IDC_WRITE);
    EXPECT_EQ(boxText,
              "参数设置成功！\n在窗口的系统菜单（Alt+空格）中选择“保存参数到文件...”可以保存调试记录。");
    ExpectEndedAfterTheCommand();
}

TEST_F(SessionEnd, InTheSaveAsDialogTheDialogIsCancelledAndTheWindowEnds)
{
    RealBoxes boxes;
    if (!Start("KT_COM_SIM"))
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    Click(window->Window(), IDC_OPEN_PORT);
    WhenModalUp([](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); });
    Click(window->Window(), IDC_READ);
    ASSERT_TRUE(window->Logic()->ParamsRead());
    std::string title;
    EndSessionUnderTheNextBox(title);
    SendMessageW(window->Window(), WM_SYSCOMMAND, IDM_SAVE_PARAMS, 0);
    ExpectEndedAfterTheCommand();
}
}  // namespace
}  // namespace win32ui_session_end
