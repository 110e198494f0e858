#pragma once
// Runs the gateway simulator (KT_SIM_PATH) as a child process for the length
// of a test, and other programs of ours to completion.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/device_params.h"

class SimProcess {
public:
    // Starts the simulator with args and waits (up to timeoutMs, generous) for
    // the first line of its standard output: the path of its port. Its
    // standard error goes to a file, see stderrText().
    explicit SimProcess(const std::vector<std::string>& args, int timeoutMs = 20000);
    // The same with the simulator's standard error closed (its log then goes
    // nowhere; stderrText() stays empty).
    struct ClosedStderr {};
    SimProcess(const std::vector<std::string>& args, ClosedStderr, int timeoutMs = 20000);
    // Stops it (SIGTERM, then waits).
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True when the simulator printed its port path.
    bool started() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    pid_t pid() const { return m_pid; }

    // What the simulator wrote to standard error so far.
    std::string stderrText() const;

    // Sends SIGTERM (if still running) and waits; returns the exit status,
    // or 128 + signal number when a signal ended it. Safe to call twice.
    int Stop();
    // Sends sig and waits up to limitMs for the simulator to end on its own,
    // then kills it (status 128 + SIGKILL). Returns the exit status as Stop does.
    int Stop(int sig, int limitMs);

private:
    void Start(const std::vector<std::string>& args, bool closeStderr, int timeoutMs);

    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_path;
    std::string m_stderrFile;
};

// Reads a block file the simulator keeps (--block-file); false when it does not parse.
bool ReadSimBlockFile(const std::string& path, DeviceParams& block);

struct ProgramResult {
    int exitStatus = -1;  // 128 + signal number when a signal ended it
    std::string out;
    std::string err;
};

// How RunProgram sets up the program's standard descriptors.
struct ProgramIo {
    std::string stdinText;     // fed to standard input through a pipe
    std::vector<int> closed;   // of 0, 1, 2: left closed in the program
    std::string stdoutPath;    // when given, standard output is this file (/dev/full)
    std::string stderrPath;    // when given, standard error is this file (a terminal), not captured
    bool stderrPipeClosed = false;  // standard error is a pipe whose reader has gone (`2>&1 | head -1`)
    // Called with the program's id once it runs, before waiting for it to end
    // (to send it a signal at the right moment).
    std::function<void(pid_t)> whileRunning;
};

// Runs program with args, feeding stdinText to its standard input, and waits
// for it to end. A program still running after 110 s is killed, before the
// test's own time-out (a scan that finds nothing takes about a minute). It
// starts with SIGPIPE's default action, as from a shell, whatever the tests
// ignore.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinText = {});
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProgramIo& io);
