#include "ctl_stop.h"

#include <windows.h>

#include <atomic>

namespace {
std::atomic<int> g_request{0};
// Set once the port is released; a closing console waits for it.
HANDLE g_released = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_request.store(static_cast<int>(event) + 1);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        g_request.store(static_cast<int>(event) + 1);
        // Windows ends the process when this returns (and at the latest a
        // few seconds later): wait until the program has released the port.
        if (g_released)
            WaitForSingleObject(g_released, 4000);
        return TRUE;
    default:
        return FALSE;
    }
}
}  // namespace

void InstallStopRequests()
{
    if (g_released)
        return;
    g_released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

int StopRequest() { return g_request.load(); }

void EndForStopRequest(int)
{
    if (g_released)
        SetEvent(g_released);
    // The status Windows gives a console program that Ctrl+C ended.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}
