// Saving and loading a configuration in the real window (CKT5530Window)
// under Wine, after a read from the Linux simulator on a COM port: the system
// menu commands reach the logic, and comdlg32's Save As and Open dialogs are
// answered as a user would, by typing a name and pressing OK, or Cancel.
// Wine draws these dialogs with its own comdlg32: what the dialogs of Windows
// itself look like and how they behave beyond that is not shown here.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/text_win32.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "win32/kt5530_window.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_params_file {

namespace {

// Sends the window a system command and answers the file dialog it opens
// with path (typed into the name field, then OK), or with Cancel for "".
SeenDialog Answer(HWND window, unsigned command, const std::string& path)
{
    SeenDialog seen;
    AnswerFileDialogWhenUp(path, seen);
    SendMessageW(window, WM_SYSCOMMAND, command, 0);
    PumpMessages();
    return seen;
}

std::string EditText(HWND window, int id) { return TextOf(GetDlgItem(window, id)); }

TEST(Win32ParamsFile, SaveAndLoadThroughWinesFileDialogs_WindowsOwnDialogsNotShownByWine)
{
    const char* com = std::getenv("KT_COM_SIM");
    if (com == nullptr)
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    const std::string ini = dir.path() + "\\KT_5530.ini";
    const std::string port = com;
    CKT5530Window window(ini, [port] { return std::vector<std::string>{port}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND w = window.Window();
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_OPEN_PORT, BN_CLICKED), 0);
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_READ, BN_CLICKED), 0);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    messages.clear();

    // Saved: the dialog offers the parameter files and a name; the file holds the form.
    window.Controls().SetText(IDC_RS485_ADDR, "42");
    const std::string folder = dir.path() + "\\configs 1";
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
    const std::string file = folder + "\\gateway.txt";
    const SeenDialog saved = Answer(w, IDM_SAVE_PARAMS, file);
    ASSERT_TRUE(saved.seen);
    EXPECT_EQ(saved.fileName, "KT5530参数.txt");
    EXPECT_EQ(saved.filters, (std::vector<std::string>{"参数文件 (*.txt)", "所有文件 (*)"}));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"参数已保存到文件：\n" + file});
    messages.clear();
    const std::string text = ReadWholeFile(file);
    // The record's notes first, each line ended as Windows ends it.
    EXPECT_EQ(text.rfind("# KT-5530 参数记录", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n# RS485端口设置/MODBUS地址\r\nrs485Addr=42\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nrs485Addr=42\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    // Loaded: the dialog starts where the file was saved, and the form shows the file.
    const std::string edited = folder + "\\edited.txt";
    ASSERT_TRUE(WriteWholeFile(edited, "rs485Addr=99\r\nhartInterval=77\r\n"));
    const SeenDialog opened = Answer(w, IDM_LOAD_PARAMS, edited);
    ASSERT_TRUE(opened.seen);
    EXPECT_EQ(opened.folder, folder);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0].rfind("已从文件载入参数：\n" + edited + "\n", 0), 0u) << messages.texts()[0];
    messages.clear();
    EXPECT_EQ(EditText(w, IDC_RS485_ADDR), "99");
    EXPECT_EQ(EditText(w, IDC_HART_INTERVAL), "77");

    // Cancelled: nothing is written, nothing changes.
    const std::string cancelled = folder + "\\cancelled.txt";
    EXPECT_TRUE(Answer(w, IDM_SAVE_PARAMS, "").seen);
    EXPECT_EQ(GetFileAttributesW(WideFromUtf8(cancelled).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(EditText(w, IDC_RS485_ADDR), "99");
    EXPECT_TRUE(messages.texts().empty());

    window.Destroy();
    const std::string stored = ReadWholeFile(ini);
    EXPECT_NE(stored.find("\r\nParamsFolder=" + dir.path() + "\\configs%201\r\n"), std::string::npos) << stored;
}

}  // namespace
}  // namespace win32ui_params_file
