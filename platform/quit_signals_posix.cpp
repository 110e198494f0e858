#include "platform/quit_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

void OnQuitSignal(int sig)
{
    // Only async-signal-safe calls here; a full pipe just drops a repeat.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    errno = savedErrno;
}
}  // namespace

int InstallQuitSignals()
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    struct sigaction action = {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : QUIT_SIGNALS) {
        // A signal ignored when we were started (nohup) stays ignored.
        struct sigaction previous = {};
        if (sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &action, nullptr);
    }
    return g_pipe[0];
}

int TakeQuitSignal()
{
    unsigned char byte = 0;
    int sig = 0;
    // Drain everything; the first signal decides how the program ends.
    while (g_pipe[0] >= 0 && read(g_pipe[0], &byte, 1) == 1)
        if (sig == 0)
            sig = byte;
    return sig;
}

void ExitWithSignal(int sig)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
}
