// kt5530ctl asked to stop (SIGINT, SIGTERM, SIGHUP) in the middle of an
// exchange or a scan, and writing to a standard error nobody reads any more,
// against kt5530-sim on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/as_nobody.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"

namespace {
// A stamp of the frame trace where a line should start.
const std::regex TRACE_STAMP(R"(\d\d:\d\d:\d\d\.\d\d\d )");
}  // namespace

// The signal ends the program once the running exchange is over: the port is
// released (a pseudo-terminal would otherwise keep its exclusive-use flag while
// the simulator holds the other end, and the next open would fail), the
// scan's bar line is ended, and the shell sees the signal's usual status.
TEST(CtlStop, SignalReleasesThePortAndEndsWithTheSignalsStatus)
{
    // The simulator answers at 600 baud and to address 1 only: asked at
    // address 9 it stays silent, so each exchange waits out its deadline.
    SimProcess sim({"--verbose", "--baud", "600"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    // An ordinary user may open the simulator's terminal, as a dialout member
    // opens a port.
    ASSERT_EQ(chmod(sim.path().c_str(), 0666), 0);
    struct Command {
        const char* name;
        std::vector<std::string> args;
    };
    const Command commands[] = {
        {"read", {"--port", sim.path(), "--baud", "600", "--addr", "9", "read"}},
        {"scan", {"--port", sim.path(), "--addr", "9", "scan"}},
    };
    for (const Command& c : commands) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(sig));
            PtyPair terminal;
            ProgramIo io;
            io.stderrPath = terminal.slavePath();
            const std::size_t logBefore = sim.stderrText().size();
            io.whileRunning = [&](pid_t pid) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (sim.stderrText().find(": rx ", logBefore) == std::string::npos &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                kill(pid, sig);
            };
            const ProgramResult stopped = RunProgram(KT_CTL_PATH, c.args, io);
            EXPECT_EQ(stopped.exitStatus, 128 + sig);
            const std::string shown = terminal.ReadShown();
            if (c.name == std::string("scan")) {
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(shown.back(), '\n') << "the bar's line is ended: " << shown;
            }

            // Root passes the exclusive-use flag; an ordinary user does not.
            std::string opened;
            ASSERT_TRUE(RunAsOrdinaryUser(
                [&] {
                    const int fd = open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
                    const std::string result = fd >= 0 ? "opened" : strerror(errno);
                    if (fd >= 0)
                        close(fd);
                    return result;
                },
                opened));
            EXPECT_EQ(opened, "opened") << "the next open of the port";
        }
    }
}

// `kt5530ctl scan 2>&1 >out | head -1`: once head has its line, standard
// error is a pipe without a reader. The progress is dropped; the scan goes on
// and its result still goes to standard output.
TEST(CtlStop, ClosedStandardErrorPipeDoesNotEndAScan)
{
    SimProcess sim({"--baud", "19200"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    ProgramIo io;
    io.stderrPipeClosed = true;
    const ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", sim.path(), "scan"}, io);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "port=" + sim.path() + " baud=19200 parity=None stop=1 addr=1");
}

// With --trace on a terminal every trace line starts a line of its own: the
// bar's line is ended before it, never continued by it.
TEST(CtlStop, TraceLinesNeverContinueTheProgressBar)
{
    SimProcess sim({"--baud", "19200"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    PtyPair terminal;
    ProgramIo io;
    io.stderrPath = terminal.slavePath();
    const ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", sim.path(), "--trace", "scan"}, io);
    EXPECT_EQ(r.exitStatus, 0);
    const std::string shown = terminal.ReadShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), '\n');
    std::size_t from = 0;
    int traceLines = 0;
    for (std::size_t at = shown.find('\n'); at != std::string::npos; from = at + 1, at = shown.find('\n', from)) {
        std::string line = shown.substr(from, at - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();  // the terminal's own CR of its newline
        std::smatch stamp;
        if (!std::regex_search(line, stamp, TRACE_STAMP))
            continue;
        ++traceLines;
        EXPECT_EQ(stamp.position(0), 0) << "a trace line behind the bar: " << line;
    }
    EXPECT_GE(traceLines, 3) << "the first try's request and silence, the second's request" << shown;
}
