#pragma once
// kt5530-sim started on its own pseudo-terminal for a benchmark: the path of
// the port it published, and its end.
#include <sys/types.h>

#include <string>
#include <vector>

struct BenchSim {
    pid_t pid = -1;
    std::string path;  // empty when the simulator did not start
};

// Starts the simulator of this build with args and waits for the port path
// it prints first.
BenchSim StartBenchSim(std::vector<std::string> args);
void StopBenchSim(BenchSim& sim);
