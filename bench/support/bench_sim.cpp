/*
 * Runs the simulator as a child process and learns its port path from the first line it prints,
 * read through a pipe.
 */
#include "bench_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

BenchSim StartBenchSim(std::vector<std::string> args)
{
    BenchSim sim;
    args.insert(args.begin(), std::string(KT_BUILD_DIR) + "/kt5530-sim");
    // Filled after the insert above, which moves the strings these pointers refer to.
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
    if (posix_spawn(&sim.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        sim.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that exits ends the read below at once.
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

void StopBenchSim(BenchSim& sim)
{
    // A pid of -1 must not reach kill, which would signal every process it may.
    if (sim.pid > 0) {
        kill(sim.pid, SIGTERM);
        waitpid(sim.pid, nullptr, 0);
    }
}
