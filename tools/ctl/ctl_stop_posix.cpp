/*
 * Polls for a quit signal until one is taken, then keeps returning that one, so a later signal
 * cannot replace it.
 */
#include "ctl_stop.h"

#include <csignal>

#include "platform/quit_signals.h"

namespace {
int g_request = 0;
}  // namespace

void InstallStopRequests()
{
    std::signal(SIGPIPE, SIG_IGN);
    InstallQuitSignals();
}

int StopRequest()
{
    if (g_request == 0)
        g_request = TakeQuitSignal();
    return g_request;
}

void EndForStopRequest(int request) { ExitWithSignal(request); }
