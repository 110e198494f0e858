// Wall time of a whole gateway scan (all 66 settings) through kt5530-sim on
// a pseudo-terminal, against the sum of its tries' receive deadlines: a try
// may take its deadline and a few ms of its own, never more.
// Usage: bench_scan   (two scans of about a minute each)
// Exits 1 when a scan took more than its deadlines plus MAX_OWN_MS a try.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app_message_box.h"
#include "protocol/gateway_scan.h"

extern char** environ;

namespace {
// The exchange's 2 ms pause, the poll pass that notices the deadline (10 ms)
// and the driver calls around them.
constexpr double MAX_OWN_MS = 25.0;

struct Sim {
    pid_t pid = -1;
    std::string path;
};

Sim StartSim(std::vector<std::string> args)
{
    Sim sim;
    std::string program = std::string(KT_BUILD_DIR) + "/kt5530-sim";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return sim;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&sim.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        sim.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char c;
    while (sim.pid > 0) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0 || read(out[0], &c, 1) != 1 || c == '\n')
            break;
        sim.path += c;
    }
    close(out[0]);
    return sim;
}

void StopSim(Sim& sim)
{
    if (sim.pid > 0) {
        kill(sim.pid, SIGTERM);
        waitpid(sim.pid, nullptr, 0);
    }
}

// Scans every setting (--all) against a simulator started with args; prints
// one row, false when the scan took longer than allowed.
bool Row(const char* what, const std::vector<std::string>& args)
{
    Sim sim = StartSim(args);
    if (sim.path.empty()) {
        std::fprintf(stderr, "kt5530-sim did not start\n");
        StopSim(sim);
        return false;
    }
    const std::vector<ScanLine> tries = GatewayScanOrder(nullptr);
    double deadlines = 0;
    for (const ScanLine& t : tries)
        deadlines += ScanTryDeadlineMs(t);
    const auto t0 = std::chrono::steady_clock::now();
    const ScanResult r = ScanForGateway(sim.path, 0, tries, true, {});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    StopSim(sim);
    const double own = (ms - deadlines) / static_cast<double>(tries.size());
    std::printf("%-28s %5d %6zu  %9.0f %9.0f  %6.4f  %+7.2f\n", what, r.tries, r.found.size(), ms, deadlines,
                ms / deadlines, own);
    if (r.tries != static_cast<int>(tries.size()) || own > MAX_OWN_MS) {
        std::fprintf(stderr, "%s: %d tries, %.2f ms a try beyond the deadlines\n", what, r.tries, own);
        return false;
    }
    return true;
}
}  // namespace

int main()
{
    SetAppMessageBoxHandler([](const std::string& text, unsigned) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    });
    std::printf("A whole scan (all 66 settings) through kt5530-sim on a pseudo-terminal.\n"
                "deadlines = sum of the tries' read deadlines; ratio = scan / deadlines;\n"
                "own = (scan - deadlines) / tries: what a try costs beyond its deadline\n"
                "(the exchange's 2 ms pause, its last poll pass, opening and setting the line).\n"
                "A try answered early ends early, so a scan that finds the gateway can beat its deadlines.\n");
    std::printf("%-28s %5s %6s  %9s %9s  %6s  %7s\n", "gateway", "tries", "found", "scan ms", "deadl. ms",
                "ratio", "own ms");
    bool ok = Row("silent", {"--silent"});
    ok = Row("at 600 8N1 (garbage else)", {"--baud", "600"}) && ok;
    return ok ? 0 : 1;
}
