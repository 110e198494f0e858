// kt5530.exe: the configuration window as a native Windows dialog, run
// modally; the settings are written back when it has ended.
#include <windows.h>
#include <commctrl.h>

#include "win32/kt5530_window.h"
#include "win32/win32_platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    InstallWin32Platform();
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
