// Start-up cost of the configuration window: wall time from process start to
// the window shown and idle, and the peak memory of that process.
//
// The program runs itself as a child (with "--child") so that process start,
// dynamic loading and Qt's own start-up are part of the figure. The child
// builds the real window (settings file in a fresh temporary folder, the
// machine's real port list), shows it on the offscreen platform, lets the event
// loop run dry, reports its phases and peak memory on standard output and
// ends. The parent times the child from spawn to that report.
//
// Usage: bench_window_startup [runs]   (default 10)
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "qt/kt5530_wnd.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long VmHwmKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int RunChild(int argc, char** argv)
{
    const Clock::time_point entry = Clock::now();
    char folder[] = "/tmp/kt5530-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    double appMs = 0, windowMs = 0, idleMs = 0;
    long hwm = 0;
    {
        QApplication app(argc, argv);
        appMs = MsSince(entry);
        CKT5530Wnd dlg(std::string(folder) + "/KT_5530.ini");
        windowMs = MsSince(entry);
        dlg.show();
        // Two turns of the event loop: the first handles what showing posted
        // (layout, expose, paint), the second finds nothing left to do.
        QTimer::singleShot(0, &app, [&] {
            QTimer::singleShot(0, &app, [&] {
                idleMs = MsSince(entry);
                hwm = VmHwmKb();
                std::printf("idle %.2f %.2f %.2f %ld\n", appMs, windowMs, idleMs, hwm);
                std::fflush(stdout);
                app.quit();
            });
        });
        app.exec();
    }
    std::filesystem::remove_all(folder);
    return 0;
}

struct Run {
    double totalMs;      // spawn to "idle" line
    double appMs, windowMs, idleMs;  // inside the child, from main()
    long hwmKb;          // child's VmHWM when idle
    long maxRssKb;       // child's peak resident size over its whole life
};

bool RunOnce(const char* self, Run& run)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char child[] = "--child";
    char* argv[] = {const_cast<char*>(self), child, nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buf[256];
    ssize_t n;
    while (text.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    run.totalMs = MsSince(start);
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.maxRssKb = usage.ru_maxrss;
    return std::sscanf(text.c_str(), "idle %lf %lf %lf %ld", &run.appMs, &run.windowMs, &run.idleMs,
                       &run.hwmKb) == 4 &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(1, argv);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // The window is measured where no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<double> total, app, window, idle;
    long hwm = 0, maxRss = 0;
    for (int i = 0; i < runs; ++i) {
        Run run{};
        if (!RunOnce("/proc/self/exe", run)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        total.push_back(run.totalMs);
        app.push_back(run.appMs);
        window.push_back(run.windowMs);
        idle.push_back(run.idleMs);
        hwm = std::max(hwm, run.hwmKb);
        maxRss = std::max(maxRss, run.maxRssKb);
    }
    std::printf("window start-up, %d runs, QT_QPA_PLATFORM=%s\n", runs, std::getenv("QT_QPA_PLATFORM"));
    std::printf("  process start -> window shown and idle: median %.1f ms, min %.1f ms, max %.1f ms\n",
                Median(total), *std::min_element(total.begin(), total.end()),
                *std::max_element(total.begin(), total.end()));
    std::printf("  inside the process (median, from main): application %.1f ms, window built %.1f ms, "
                "shown and idle %.1f ms\n",
                Median(app), Median(window), Median(idle));
    std::printf("  peak memory: VmHWM at idle %ld kB, whole process %ld kB\n", hwm, maxRss);
    return 0;
}
