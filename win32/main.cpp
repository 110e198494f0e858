// kt5530.exe: the configuration window as a native Windows dialog, run
// modally; the settings are written back when it has ended.
#include <windows.h>
#include <commctrl.h>

#include "platform/app_message_box.h"
#include "platform/program_args.h"
#include "win32/kt5530_window.h"
#include "win32/win32_platform.h"
#include "window/window_args.h"

namespace {
// A program without a console: an answer goes to standard output or error
// when they were redirected to a file or a pipe (kt5530.exe --version > v.txt),
// else into a message box. It is never written into the console of the shell
// that started the program: that shell has its prompt back already.
void Answer(const std::string& text, bool error)
{
    const HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const DWORD type = out != nullptr && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
        std::string lines;
        for (char c : text)
            lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        DWORD written = 0;
        WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
        return;
    }
    AppMessageBox(text, error ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
}

// --help and --version answer before the settings file is touched, so they
// write nothing; in the language of Windows, as the settings that hold the
// window's own choice are not read for them.
bool AnswerCommandLine(int& status)
{
    ProgramArgs args;
    LoadProgramArgs(0, nullptr, args);
    const std::vector<std::string> given(args.texts.begin() + (args.texts.empty() ? 0 : 1), args.texts.end());
    const TextLanguage language =
        PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? TextLanguage::Chinese : TextLanguage::English;
    std::string refused;
    status = WINDOW_EXIT_OK;
    switch (ParseWindowArgs(given, refused)) {
    case WindowStart::Run: return false;
    case WindowStart::Help: Answer(WindowHelpText(language), false); break;
    case WindowStart::Version: Answer(WindowVersionText(), false); break;
    case WindowStart::Refused:
        Answer(WindowRefusalText(refused, language), true);
        status = WINDOW_EXIT_USAGE;
        break;
    }
    return true;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    InstallWin32Platform();
    int status = 0;
    if (AnswerCommandLine(status))
        return status;
    // Held until the process ends: the installer and the uninstaller refuse to
    // replace or remove a running copy. Local\ is this session (what a
    // per-user install looks for), Global\ every session (an all-users one).
    CreateMutexW(nullptr, FALSE, L"Local\\KT5530.ConfigTool.Running");
    CreateMutexW(nullptr, FALSE, L"Global\\KT5530.ConfigTool.Running");
    RegisterForRestart();
    CKT5530Window window;
    window.DoModal();
    return 0;
}
