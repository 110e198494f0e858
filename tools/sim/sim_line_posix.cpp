#include "sim_line.h"

#include "link/serial_io.h"
#include "link/serial_line.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

const bool SIM_HAS_PSEUDO_TERMINALS = true;

namespace {
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_restart = 0;

void OnStopSignal(int) { g_stop = 1; }
void OnRestartSignal(int) { g_restart = 1; }

std::string Describe(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

}  // namespace

bool OpenPtyLine(SimLine& line, std::string& error)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = Describe("posix_openpt");
        return false;
    }
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        error = Describe("pseudo-terminal set-up");
        close(master);
        return false;
    }
    // Holding the client side open ourselves keeps the master from reporting
    // a hang-up whenever no client is attached.
    int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error = Describe(std::string("open ") + name);
        close(master);
        return false;
    }
    // Raw from the start, so that nothing a client sends before it sets the
    // line up is echoed back or cooked.
    if (SerialSetLine(slave, 9600, SERIAL_NOPARITY, false) != SerialLineResult::Set) {
        error = Describe("raw mode");
        close(slave);
        close(master);
        return false;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    line.port.m_hCom = master;
    line.port.m_bOpen = TRUE;
    line.ptyClient = slave;
    line.isPty = true;
    line.path = name;
    return true;
}

void CloseLine(SimLine& line)
{
    if (line.ptyClient != SERIAL_NO_HANDLE)
        close(static_cast<int>(line.ptyClient));
    line.ptyClient = SERIAL_NO_HANDLE;
    if (line.isPty) {
        // The master is ours, not a port the core opened.
        close(static_cast<int>(line.port.m_hCom));
        line.port.m_hCom = SERIAL_NO_HANDLE;
        line.port.m_bOpen = FALSE;
    } else if (line.port.m_bOpen) {
        ClosePort(line.port);
    }
}

int ReadLine(SimLine& line, std::uint8_t* buf, std::size_t max, int timeoutMs)
{
    const int fd = static_cast<int>(line.port.m_hCom);
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r < 0)
        return errno == EINTR ? 0 : -1;
    if (r == 0)
        return 0;
    if (p.revents & POLLNVAL)
        return -1;
    ssize_t n = read(fd, buf, max);
    if (n > 0)
        return static_cast<int>(n);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    // A pseudo-terminal whose clients all left reports EIO for a moment even
    // though we hold its client side; a real port that vanished stays gone.
    if (line.isPty) {
        poll(nullptr, 0, 10);
        return 0;
    }
    return -1;
}

bool PublishLink(const std::string& link, const std::string& target, std::string& error)
{
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = link + " exists and is not a symbolic link; not replacing it";
            return false;
        }
        // Only a link left behind by a simulator may go: one that leads nowhere
        // or to a pseudo-terminal. Links to real devices belong to someone else.
        char buf[4096];
        ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
        std::string old = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
        struct stat to {};
        bool dangling = stat(link.c_str(), &to) != 0;
        if (!dangling && old.rfind("/dev/pts/", 0) != 0 && old != target) {
            error = link + " points to " + old + ", not a pseudo-terminal; not replacing it";
            return false;
        }
    }
    // Make the new link beside the old one and rename it over, so the name
    // never points nowhere.
    std::string temp = link + ".kt5530-sim-" + std::to_string(getpid());
    unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0) {
        error = Describe("symlink " + link);
        return false;
    }
    if (rename(temp.c_str(), link.c_str()) != 0) {
        error = Describe("symlink " + link);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void RemoveLink(const std::string& link, const std::string& target)
{
    char buf[4096];
    ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    if (n < 0)
        return;
    if (std::string(buf, static_cast<std::size_t>(n)) == target)
        unlink(link.c_str());
}

void InstallStopSignals()
{
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a signal ends the wait for input at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sa.sa_handler = OnRestartSignal;
    sigaction(SIGUSR1, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return g_stop != 0; }

bool TakeRestartRequest()
{
    if (g_restart == 0)
        return false;
    g_restart = 0;
    return true;
}
