// The MODBUS check's master: wall time of a 125-register read against a
// responder that paces its reply as a line would, as a ratio to that wire
// time plus the responder's own time (goal: at most 1.05); and the processor
// time kt5530ctl modbus takes while polling every 100 ms, as a share of the
// wall time (goal: at most 1 %).
// Usage: bench_modbus [READS [ROUNDS]]  (defaults 20 and 100; ROUNDS 0 skips
// the polling part). Exits 1 when a read failed or took less than the line's
// time, which no master can do.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "modbus/modbus_master.h"
#include "platform/app_message_box.h"
#include "support/bench_responder.h"

extern char** environ;

namespace {
constexpr long kCount = 125;

double WireMs(std::size_t bytes, unsigned baud) { return bytes * 10.0 * 1000.0 / baud; }

// One run of kt5530ctl polling; false when it did not run to its end.
bool TimeCtlPolling(unsigned baud, long rounds)
{
    BenchResponder responder(baud, 10.0f);
    const std::string ctl = std::string(KT_BUILD_DIR) + "/kt5530ctl";
    std::vector<std::string> args = {ctl, "--port", responder.path(), "--baud", std::to_string(baud), "modbus",
                                     "--addr", "1", "--count", std::to_string(kCount), "--every", "100",
                                     "--times", std::to_string(rounds)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, ctl.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", ctl.c_str());
        return false;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double cpuMs = usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
                         usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
    std::printf("ctl    %7u  %6ld rounds  %9.0f wall ms  %7.1f cpu ms  %5.2f %%  answered %d  status %d\n", baud,
                rounds, wallMs, cpuMs, 100.0 * cpuMs / wallMs, responder.answered(),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const long rounds = argc > 2 ? std::max(0, std::atoi(argv[2])) : 100;
    SetAppMessageBoxHandler([](const std::string& text, unsigned) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return IDOK;
    });
    std::printf("%d reads of %ld registers each, 8N1, on a pseudo-terminal whose other end\n"
                "sends the reply paced at one character time a byte (the request leaves at\n"
                "once). line = the silence between frames the master keeps (3.5 characters,\n"
                "at least 2 ms) + reply wire time + the responder's own time before it;\n"
                "ratio = mean / line, and median / line (goal <= 1.05). On a loaded machine\n"
                "the mean carries the scheduler's delays; the median and min show the master.\n",
                reads, kCount);
    std::printf("%-6s %7s  %8s %8s %8s %8s  %8s  %6s %6s  %s\n", "", "baud", "mean ms", "median", "min ms", "max ms",
                "line ms", "ratio", "median", "failed");
    bool plausible = true;
    for (unsigned baud : {9600u, 115200u}) {
        BenchResponder responder(baud, 10.0f);
        CSerialPort port;
        if (!OpenPort(port, responder.path(), baud, 0, 0))
            return 1;
        const ModbusRead read{1, MODBUS_READ_HOLDING, 0, kCount};
        ModbusReadRegisters(port, read);  // warm up
        double sum = 0, lo = 1e9, hi = 0;
        std::vector<double> times;
        int failed = 0;
        for (int i = 0; i < reads; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = ModbusReadRegisters(port, read).outcome == ModbusOutcome::Answered;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            failed += ok ? 0 : 1;
            sum += ms;
            times.push_back(ms);
            lo = std::min(lo, ms);
            hi = std::max(hi, ms);
        }
        ClosePort(port);
        // Reads follow each other: each request waits out the silence between frames first.
        const double line = ModbusSilenceMs(10.0f, baud) + WireMs(ModbusReplySize(kCount), baud) + responder.meanLateMs();
        const double mean = sum / reads;
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("read   %7u  %8.2f %8.2f %8.2f %8.2f  %8.2f  %6.3f %6.3f  %d\n", baud, mean, median, lo, hi, line,
                    mean / line, median / line, failed);
        if (failed != 0 || lo < WireMs(ModbusReplySize(kCount), baud))
            plausible = false;
    }
    if (rounds > 0) {
        std::printf("\nkt5530ctl modbus --count %ld --every 100 --times %ld: processor time (user +\n"
                    "system) as a share of the wall time (goal <= 1 %%).\n",
                    kCount, rounds);
        for (unsigned baud : {9600u, 115200u})
            plausible = TimeCtlPolling(baud, rounds) && plausible;
    }
    return plausible ? 0 : 1;
}
