// kt5530.exe --help, --version and an argument it does not take: answered
// without the window, and without a settings file written. A program without a
// console answers into a redirected standard output or error, else in a
// message box.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/text_win32.h"
#include "support/temp_dir.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_command_line {

namespace {
struct Outcome {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;
    std::string box;  // the text of the message box shown, if any
};

std::string CopyProgramInto(const TempDir& dir)
{
    const std::string exe = dir.file("kt5530.exe");
    return CopyFileW(WideFromUtf8(KT_WIN32_GUI_PATH).c_str(), WideFromUtf8(exe).c_str(), FALSE) ? exe : "";
}

std::string Drain(HANDLE pipe)
{
    std::string text;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0)
        text.append(buf, got);
    return text;
}

struct BoxSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindBox(HWND h, LPARAM p)
{
    auto* search = reinterpret_cast<BoxSearch*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t caption[64] = {};
    GetWindowTextW(h, caption, 64);
    if (pid == search->pid && IsWindowVisible(h) && std::wstring(caption) == L"kt5530") {
        search->found = h;
        return FALSE;
    }
    return TRUE;
}

// Runs exe in its folder with args. redirected: standard output and error
// are pipes; else none, and a message box is waited for, read and closed.
Outcome Start(const std::string& exe, const std::string& folder, const std::wstring& args, bool redirected)
{
    Outcome run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (redirected) {
        if (!CreatePipe(&outRead, &outWrite, &inherit, 0) || !CreatePipe(&errRead, &errWrite, &inherit, 0))
            return run;
        SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = outWrite;
        si.hStdError = errWrite;
    } else {
        // No standard handles at all, as when started from Explorer (else
        // the child would get this test's own output, a pipe under ctest).
        si.dwFlags = STARTF_USESTDHANDLES;
    }
    std::wstring cmd = L"\"" + WideFromUtf8(exe) + L"\" " + args;
    PROCESS_INFORMATION pi{};
    // Under a busy Wine a start now and then fails before the program runs
    // (seen twice beside other tests, never alone): the start is tried again, and
    // each failure is written down. What is checked is what the program does.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, redirected, 0, nullptr,
                                 WideFromUtf8(folder).c_str(), &si, &pi) != FALSE;
        if (!started) {
            std::fprintf(stderr, "CreateProcessW failed: error %lu\n", GetLastError());
            Sleep(200);
        }
    }
    if (!started) {
        if (redirected) {
            CloseHandle(outRead);
            CloseHandle(outWrite);
            CloseHandle(errRead);
            CloseHandle(errWrite);
        }
        return run;
    }
    if (redirected) {
        CloseHandle(outWrite);
        CloseHandle(errWrite);
        run.out = Drain(outRead);
        run.err = Drain(errRead);
        CloseHandle(outRead);
        CloseHandle(errRead);
    } else {
        BoxSearch search{pi.dwProcessId, nullptr};
        for (int waited = 0; waited < 20000 && search.found == nullptr; waited += 50) {
            EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
            if (search.found == nullptr)
                Sleep(50);
        }
        if (search.found != nullptr) {
            wchar_t text[2048] = {};
            GetWindowTextW(GetDlgItem(search.found, 0xFFFF), text, 2048);
            run.box = Utf8FromWide(text);
            PostMessageW(search.found, WM_COMMAND, IDOK, 0);
        }
    }
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return run;
}

bool Exists(const std::string& path) { return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

const std::string VERSION = std::string("kt5530 ") + KT5530_VERSION;
}  // namespace

TEST(Win32CommandLine, RedirectedOutputGetsTheAnswerAndNothingIsWritten)
{
    TempDir dir;
    const std::string exe = CopyProgramInto(dir);
    ASSERT_FALSE(exe.empty());

    Outcome r = Start(exe, dir.path(), L"--version", true);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(r.out, VERSION + "\r\n");
    EXPECT_EQ(r.err, "");

    r = Start(exe, dir.path(), L"--help", true);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_NE(r.out.find("kt5530 [--help | --version]\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;

    r = Start(exe, dir.path(), L"--port COM5", true);
    EXPECT_EQ(r.exitCode, 2u);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--port"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kt5530 [--help | --version]\r\n"), std::string::npos) << r.err;

    EXPECT_FALSE(Exists(dir.file("KT_5530.ini"))) << "no settings file for an answer or a refusal";
}

TEST(Win32CommandLine, WithoutRedirectionTheAnswerIsAMessageBox)
{
    TempDir dir;
    const std::string exe = CopyProgramInto(dir);
    ASSERT_FALSE(exe.empty());

    Outcome r = Start(exe, dir.path(), L"--version", false);
    EXPECT_EQ(r.box.substr(0, VERSION.size()), VERSION) << r.box;
    EXPECT_EQ(r.exitCode, 0u);

    r = Start(exe, dir.path(), L"--bogus", false);
    EXPECT_NE(r.box.find("--bogus"), std::string::npos) << r.box;
    EXPECT_EQ(r.exitCode, 2u);

    EXPECT_FALSE(Exists(dir.file("KT_5530.ini"))) << "no settings file for an answer or a refusal";
}
}  // namespace win32ui_command_line
