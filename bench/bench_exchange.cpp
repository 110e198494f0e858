// Wall time of one read and one write exchange through kt5530-sim, against
// what the bench emulates of a line: on a pseudo-terminal the request arrives
// at once and the simulator paces only its reply. Usage: bench_exchange [N]
// Exits 1 when an exchange took less than that, which no line can do.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "platform/app_message_box.h"
#include "protocol/device_commands.h"
#include "protocol/frames.h"
#include "support/bench_sim.h"

namespace {
struct Figures {
    double mean = 0, min = 1e9, max = 0;
    int failures = 0;
};

template <typename F>
Figures Time(int n, F exchange)
{
    Figures f;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = exchange();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!ok)
            ++f.failures;
        sum += ms;
        f.min = std::min(f.min, ms);
        f.max = std::max(f.max, ms);
    }
    f.mean = sum / n;
    return f;
}

// What the bench emulates of a real line: the exchange's fixed 2 ms pause
// before the request, then the reply paced at one character time a byte.
// The request costs nothing here: a pseudo-terminal takes it at once.
double EmulatedMs(int replyBytes, unsigned baud) { return 2.0 + replyBytes * 10.0 * 1000.0 / baud; }

// What the exchange's own timing costs on a pseudo-terminal, where the request
// leaves at once: the 2 ms pause, then 10 ms passes until the one that finds
// the whole reply, which still ends with its 10 ms pause.
double PollingFloorMs(int replyBytes, unsigned baud)
{
    double replyMs = replyBytes * 10.0 * 1000.0 / baud;
    return 2.0 + 10.0 * std::ceil(replyMs / 10.0) + 10.0;
}

// Prints one row; false when the fastest exchange beat the emulated line.
bool Print(const char* what, unsigned baud, int replyBytes, const Figures& f)
{
    double emulated = EmulatedMs(replyBytes, baud);
    double floor = PollingFloorMs(replyBytes, baud);
    std::printf("%-6s %7u  %8.2f %8.2f %8.2f  %8.2f  %6.2f  %+8.2f  %8.2f  %+7.2f  %d\n", what, baud,
                f.mean, f.min, f.max, emulated, f.mean / emulated, f.mean - emulated, floor, f.mean - floor,
                f.failures);
    if (f.min < emulated) {
        std::fprintf(stderr, "%s at %u: %.2f ms is faster than the emulated line (%.2f ms)\n", what, baud,
                     f.min, emulated);
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    SetAppMessageBoxHandler([](const std::string& text, unsigned) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return IDOK;
    });
    std::printf("%d exchanges each through kt5530-sim on a pseudo-terminal, 8N1.\n", n);
    std::printf("A pseudo-terminal takes the request at once; the simulator paces only its\n"
                "reply. emul = what that emulates of a line: the exchange's 2 ms pause + reply\n"
                "bytes x 10 bits / baud (the request's own wire time is not in it).\n"
                "ratio = mean / emul: how many times the emulated line time an exchange takes\n"
                "(never below 1); over = mean - emul. The exchange's polling sets the floor:\n"
                "2 ms + 10 ms passes until the reply is in + the 10 ms pause of that last\n"
                "pass; ours = mean - floor.\n");
    std::printf("%-6s %7s  %8s %8s %8s  %8s  %6s  %8s  %8s  %7s  %s\n", "", "baud", "mean ms",
                "min ms", "max ms", "emul ms", "ratio", "over ms", "floor ms", "ours ms", "failed");
    bool plausible = true;
    for (unsigned baud : {9600u, 115200u}) {
        BenchSim sim = StartBenchSim({"--baud", std::to_string(baud)});
        if (sim.path.empty()) {
            std::fprintf(stderr, "kt5530-sim did not start\n");
            StopBenchSim(sim);
            return 1;
        }
        CSerialPort port;
        if (!OpenPort(port, sim.path, baud, 0, 0)) {
            StopBenchSim(sim);
            return 1;
        }
        DeviceParams block;
        ReadDeviceParams(port, block);  // warm up, and a block to write back
        Figures r = Time(n, [&] { return ReadDeviceParams(port, block) == TRUE; });
        Figures w = Time(n, [&] { return WriteDeviceParams(port, block) == TRUE; });
        plausible = Print("read", baud, READ_REPLY_SIZE, r) && plausible;
        plausible = Print("write", baud, WRITE_REPLY_SIZE, w) && plausible;
        ClosePort(port);
        StopBenchSim(sim);
    }
    return plausible ? 0 : 1;
}
