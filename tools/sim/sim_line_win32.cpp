// The simulator's line on Windows: a COM port (of a virtual null-modem pair,
// say) opened through the core. Windows has no pseudo-terminals.
#include "sim_line.h"

#include <windows.h>

#include <algorithm>

#include "link/serial_io.h"
#include "platform/clock.h"

const bool SIM_HAS_PSEUDO_TERMINALS = false;

namespace {
volatile LONG g_stop = 0;

BOOL WINAPI OnConsoleControl(DWORD)
{
    InterlockedExchange(&g_stop, 1);
    return TRUE;
}

// How often the port is asked for input while nothing has come.
constexpr int SIM_POLL_MS = 5;
}  // namespace

bool OpenPtyLine(SimLine&, std::string& error)
{
    error = "pseudo-terminals are Linux-only: give --port COMn";
    return false;
}

bool ReadClientLine(const SimLine&, unsigned&, int&) { return false; }

void CloseLine(SimLine& line)
{
    if (line.port.m_bOpen)
        ClosePort(line.port);
}

int ReadLine(SimLine& line, std::uint8_t* buf, std::size_t max, int timeoutMs)
{
    const std::int64_t end = MonotonicMs() + timeoutMs;
    for (;;) {
        const int waiting = SerialBytesWaiting(line.port);
        if (waiting > 0)
            return SerialReadNow(line.port, buf, static_cast<int>(std::min<std::size_t>(max, static_cast<std::size_t>(waiting))));
        if (StopRequested() || MonotonicMs() >= end)
            return 0;
        SleepMs(SIM_POLL_MS);
    }
}

bool PublishLink(const std::string&, const std::string&, std::string& error)
{
    error = "--link is Linux-only";
    return false;
}

void RemoveLink(const std::string&, const std::string&) {}

void InstallStopSignals() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool StopRequested() { return InterlockedCompareExchange(&g_stop, 0, 0) != 0; }

bool TakeRestartRequest() { return false; }
