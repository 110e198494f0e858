// kt5530.exe itself, started as a user starts it and driven by keyboard
// messages alone, against the Linux gateway simulator registered with Wine as
// a COM port (KT_COM_SIM). Wine turns the COM port into a pseudo-terminal:
// the exchange is real, the line timing and parity of a real UART are not.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "platform/text_win32.h"
#include "window/menu_commands.h"
#include "window/modbus_check_view.h"
#include "window/traffic_view.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_program {

namespace {
const wchar_t WINDOW_CAPTION[] = L"KT-5530参数配置软件 KT网关开发组";

struct Program {
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;
    ~Program()
    {
        if (pi.hProcess != nullptr) {
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    }
};

struct FindArgs {
    DWORD pid;
    std::wstring caption;
    HWND found;
};

BOOL CALLBACK FindTopWindow(HWND h, LPARAM p)
{
    auto* args = reinterpret_cast<FindArgs*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    if (pid == args->pid && IsWindowVisible(h) && args->caption == text) {
        args->found = h;
        return FALSE;
    }
    return TRUE;
}

// The program's visible top-level window with this caption, waited for.
HWND WaitForWindow(DWORD pid, const std::wstring& caption, int timeoutMs = 20000)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        FindArgs args{pid, caption, nullptr};
        EnumWindows(&FindTopWindow, reinterpret_cast<LPARAM>(&args));
        if (args.found != nullptr)
            return args.found;
        Sleep(50);
    }
    return nullptr;
}

HWND FocusOf(const Program& p)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(p.pi.dwThreadId, &info) ? info.hwndFocus : nullptr;
}

int FocusId(const Program& p)
{
    HWND focus = FocusOf(p);
    // The edit inside a combo box would report the box's own ID.
    return focus != nullptr ? GetDlgCtrlID(focus) : 0;
}

std::string ControlText(HWND h)
{
    wchar_t text[512] = {};
    SendMessageTimeoutW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return Utf8FromWide(text);
}

// Polls until done() holds, at most timeoutMs; the program works on its own thread.
template <typename F>
bool WaitUntil(F done, int timeoutMs = 20000)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (done())
            return true;
        Sleep(20);
    }
    return done();
}

// A key pressed and released on the program's focused control, as the
// keyboard delivers it (the dialog manager sees it in its message loop).
void Key(const Program& p, UINT vk)
{
    HWND focus = FocusOf(p);
    ASSERT_NE(focus, nullptr);
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
}

void Type(const Program& p, const std::string& text)
{
    HWND focus = FocusOf(p);
    for (char c : text)
        PostMessageW(focus, WM_CHAR, static_cast<WPARAM>(c), 1);
}

// A copy of kt5530.exe in dir, so that its settings file lands there; "" on failure.
std::string CopyProgramInto(const TempDir& dir)
{
    const std::string exe = dir.file("kt5530.exe");
    return CopyFileW(WideFromUtf8(KT_WIN32_GUI_PATH).c_str(), WideFromUtf8(exe).c_str(), FALSE) ? exe : "";
}

// Starts exe in folder and waits until its window is up and idle.
bool Launch(const std::string& exe, const std::string& folder, Program& p)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + WideFromUtf8(exe) + L"\"";
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, WideFromUtf8(folder).c_str(), &si,
                        &p.pi))
        return false;
    p.window = WaitForWindow(p.pi.dwProcessId, WINDOW_CAPTION);
    if (p.window == nullptr)
        return false;
    WaitForInputIdle(p.pi.hProcess, 10000);
    return true;
}

// Tab until the control with id has the focus; the IDs met on the way.
std::vector<int> TabTo(const Program& p, int id)
{
    std::vector<int> seen;
    for (int i = 0; i < 80 && FocusId(p) != id; ++i) {
        const int before = FocusId(p);
        Key(p, VK_TAB);
        WaitUntil([&] { return FocusId(p) != before; }, 5000);
        seen.push_back(FocusId(p));
    }
    return seen;
}

// Waits for the program's message box, returns its text and closes it with Enter.
std::string AnswerMessageBox(const Program& p)
{
    HWND box = WaitForWindow(p.pi.dwProcessId, L"kt5530");
    if (box == nullptr)
        return "(no message box)";
    const std::string text = ControlText(GetDlgItem(box, 0xFFFF));
    HWND ok = GetDlgItem(box, IDOK);
    PostMessageW(ok != nullptr ? ok : box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(ok != nullptr ? ok : box, WM_KEYUP, VK_RETURN, 0xC0000001);
    for (int i = 0; i < 200 && IsWindow(box); ++i)
        Sleep(50);
    return text;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Win32Program, KeyboardAloneOpensReadsChangesWritesAndExitsThenTheSettingsHoldThePort)
{
    const char* com = std::getenv("KT_COM_SIM");
    if (com == nullptr)
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    const std::string exe = CopyProgramInto(dir);
    ASSERT_FALSE(exe.empty());
    {
        std::ofstream ini(dir.file("KT_5530.ini"), std::ios::binary);
        ini << "PCCom=" << com << "\r\nPCBaud=9600\r\n";
    }

    Program p;
    ASSERT_TRUE(Launch(exe, dir.path(), p));

    EXPECT_EQ(FocusId(p), IDCANCEL) << "the first focus is on 退出";
    EXPECT_EQ(ControlText(GetDlgItem(p.window, 1000)), com);

    // Tab follows the template: the PC port's lists, then its open button.
    EXPECT_EQ(TabTo(p, 1003), (std::vector<int>{1000, 1001, 1002, 1003}));
    Key(p, VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(p.window, 1003)) == "关闭端口"; }));

    EXPECT_EQ(TabTo(p, 1005), (std::vector<int>{1005}));
    Key(p, VK_SPACE);
    EXPECT_EQ(AnswerMessageBox(p), "参数读取完成！");

    // The RS485 MODBUS address: Tab selects the edit's text, typing replaces it.
    TabTo(p, 1070);
    ASSERT_EQ(FocusId(p), 1070);
    Type(p, "17");
    EXPECT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(p.window, 1070)) == "17"; }));
    TabTo(p, 1036);
    Key(p, VK_SPACE);
    // The message, then where this window keeps "保存参数到文件...".
    EXPECT_EQ(AnswerMessageBox(p),
              "参数设置成功！\n在窗口的系统菜单（Alt+空格）中选择“保存参数到文件...”可以保存调试记录。");

    TabTo(p, IDCANCEL);
    Key(p, VK_ESCAPE);
    ASSERT_EQ(WaitForSingleObject(p.pi.hProcess, 20000), WAIT_OBJECT_0) << "Esc ends the program";

    const std::string ini = ReadFile(dir.file("KT_5530.ini"));
    EXPECT_NE(ini.find(std::string("PCCom=") + com), std::string::npos) << ini;
    EXPECT_NE(ini.find("RS485Addr=17"), std::string::npos) << ini;
}

// The window's modal loop hands only its own dialog's keys to the dialog
// manager; the traffic window beside it gets its own through the filter.
TEST(Win32Program, TrafficWindowTakesTabAndEscWhileTheWindowRunsModally)
{
    TempDir dir;
    const std::string exe = CopyProgramInto(dir);
    ASSERT_FALSE(exe.empty());
    Program p;
    ASSERT_TRUE(Launch(exe, dir.path(), p));

    PostMessageW(p.window, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    HWND traffic = WaitForWindow(p.pi.dwProcessId, L"通讯记录");
    ASSERT_NE(traffic, nullptr);
    EXPECT_TRUE(IsWindowEnabled(p.window)) << "not modal: the window stays usable";
    HWND list = GetDlgItem(traffic, IDC_TRAFFIC_LIST);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(p) == list; }, 5000)) << "the list has the focus";

    Key(p, VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return FocusId(p) == IDC_TRAFFIC_CLEAR; }, 5000)) << "Tab moves to 清除";
    Key(p, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(traffic); }, 5000)) << "Esc hides it";
    EXPECT_TRUE(IsWindow(p.window));

    PostMessageW(p.window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, 20000), WAIT_OBJECT_0) << "the window ends as usual";
}

// Both companion windows open at once: the one filter on the thread hands
// each its own keys, so Esc on a control of either hides that one only.
TEST(Win32Program, TrafficAndCheckWindowsOpenTogetherEachTakeTheirOwnEsc)
{
    TempDir dir;
    const std::string exe = CopyProgramInto(dir);
    ASSERT_FALSE(exe.empty());
    Program p;
    ASSERT_TRUE(Launch(exe, dir.path(), p));

    PostMessageW(p.window, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    HWND traffic = WaitForWindow(p.pi.dwProcessId, L"通讯记录");
    ASSERT_NE(traffic, nullptr);
    PostMessageW(p.window, WM_SYSCOMMAND, IDM_MODBUS_CHECK, 0);
    HWND check = WaitForWindow(p.pi.dwProcessId, L"MODBUS检查");
    ASSERT_NE(check, nullptr);
    auto escOn = [](HWND control) {
        ASSERT_NE(control, nullptr);
        PostMessageW(control, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(control, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    };

    escOn(GetDlgItem(check, IDC_CHECK_ADDR));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(check); }, 5000)) << "Esc hides the check window";
    EXPECT_TRUE(IsWindowVisible(traffic)) << "the traffic window stays";
    escOn(GetDlgItem(traffic, IDC_TRAFFIC_CLEAR));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(traffic); }, 5000)) << "Esc hides the traffic window";
    EXPECT_TRUE(IsWindowVisible(p.window));

    PostMessageW(p.window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, 20000), WAIT_OBJECT_0) << "the window ends as usual";
}
}  // namespace
}  // namespace win32ui_program
