// Wall time of a whole gateway scan (all 66 settings) through kt5530-sim on
// a pseudo-terminal, against the sum of its tries' receive deadlines: a try
// may take its deadline and a few ms of its own, never more.
// Usage: bench_scan   (two scans of about a minute each)
// Exits 1 when a scan took more than its deadlines plus MAX_OWN_MS a try.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app_message_box.h"
#include "protocol/gateway_scan.h"
#include "support/bench_sim.h"

namespace {
// The exchange's 2 ms pause, the poll pass that notices the deadline (10 ms)
// and the driver calls around them.
constexpr double MAX_OWN_MS = 25.0;

// Scans every setting (--all) against a simulator started with args; prints
// one row, false when the scan took longer than allowed.
bool Row(const char* what, const std::vector<std::string>& args)
{
    BenchSim sim = StartBenchSim(args);
    if (sim.path.empty()) {
        std::fprintf(stderr, "kt5530-sim did not start\n");
        StopBenchSim(sim);
        return false;
    }
    const std::vector<ScanLine> tries = GatewayScanOrder(nullptr);
    double deadlines = 0;
    for (const ScanLine& t : tries)
        deadlines += ScanTryDeadlineMs(t);
    const auto t0 = std::chrono::steady_clock::now();
    const ScanResult r = ScanForGateway(sim.path, 0, tries, true, {});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    StopBenchSim(sim);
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
        return IDOK;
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
