/*
 * Starts the simulator or another program with posix_spawn and collects what it leaves behind.
 * SimProcess reads the first line of the child's standard output as its path and keeps the child
 * running until Stop or the destructor; standard error goes to a temporary file unless it is
 * closed. RunProgram instead feeds one text to standard input, waits for the end and returns the
 * status with both outputs, which by default pass through temporary files. Both wait through
 * WaitFor, which kills a child that overruns its limit.
 */
#include "support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "protocol/params_text.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {
// mkstemp creates the file as well as naming it, which RunProgram depends on, as it opens its
// output files without O_CREAT. Empty when no file could be made.
std::string TempFileName(const char* tag)
{
    const char* base = std::getenv("TMPDIR");
    std::string name = std::string(base && *base ? base : "/tmp") + "/kt5530-" + tag + "-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0)
        return {};
    close(fd);
    return name;
}

// The pointers lead into program and args, so both must outlive the result; the closing null is
// what posix_spawn takes as the end.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int DecodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // As a shell reports it: a child ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Waits for pid; after limitMs it is killed. Returns the decoded status.
int WaitFor(pid_t pid, int limitMs)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return DecodeStatus(status);
        if (r < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return DecodeStatus(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args, int timeoutMs)
{
    Start(args, false, timeoutMs);
}

SimProcess::SimProcess(const std::vector<std::string>& args, ClosedStderr, int timeoutMs)
{
    Start(args, true, timeoutMs);
}

void SimProcess::Start(const std::vector<std::string>& args, bool closeStderr, int timeoutMs)
{
    m_stderrFile = TempFileName("sim-stderr");
    int out[2];
    // adddup2 gives the child a standard output without the close-on-exec flag, while the pipe's
    // two original descriptors close at exec.
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (closeStderr) {
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::string program = KT_SIM_PATH;
    std::vector<char*> argv = Argv(program, args);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end stayed open, the read below would not see the end of the
    // pipe if the simulator died.
    close(out[1]);

    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pid > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        until - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which decides whether
        // to give up.
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char c = 0;
        if (read(out[0], &c, 1) != 1)
            break;  // the simulator ended without a path
        // Only a complete line counts as the path; text cut off by the deadline or the end of the
        // pipe is dropped.
        if (c == '\n') {
            m_path = line;
            break;
        }
        line += c;
    }
    close(out[0]);
}

SimProcess::~SimProcess()
{
    Stop();
    if (!m_stderrFile.empty())
        unlink(m_stderrFile.c_str());
}

int SimProcess::Stop() { return Stop(SIGTERM, 60000); }

int SimProcess::Stop(int sig, int limitMs)
{
    if (m_pid > 0) {
        kill(m_pid, sig);
        m_status = WaitFor(m_pid, limitMs);
        // Forgetting the pid makes a later call, such as the destructor's, return the stored
        // status and not signal a process that is gone.
        m_pid = -1;
    }
    return m_status;
}

std::string SimProcess::stderrText() const { return ReadWholeFile(m_stderrFile); }

bool ReadSimBlockFile(const std::string& path, DeviceParams& block)
{
    std::vector<ParamsTextSetting> settings;
    std::string error;
    if (!ParseDeviceParamsText(ReadWholeFile(path), settings, error))
        return false;
    // Starts from a fresh block, so a setting the text lacks does not keep the caller's old value;
    // when parsing fails, block is left as it was.
    block = DeviceParams{};
    ApplyDeviceParamsText(settings, block);
    return true;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinText)
{
    ProgramIo io;
    io.stdinText = stdinText;
    return RunProgram(program, args, io);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProgramIo& io)
{
    const std::string& stdinText = io.stdinText;
    auto closed = [&io](int fd) {
        for (int c : io.closed)
            if (c == fd)
                return true;
        return false;
    };
    ProgramResult result;
    std::string outFile = TempFileName("out");
    std::string errFile = TempFileName("err");
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closed(STDIN_FILENO))
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    else
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    // Opened without O_CREAT, so a stdoutPath must already exist. The child then writes there and
    // result.out stays empty.
    if (closed(STDOUT_FILENO))
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                         io.stdoutPath.empty() ? outFile.c_str() : io.stdoutPath.c_str(),
                                         O_WRONLY | O_TRUNC, 0);
    // With its read end closed, the pipe makes the child's writes to standard error raise SIGPIPE
    // or fail with EPIPE.
    int brokenPipe[2] = {-1, -1};
    if (io.stderrPipeClosed && pipe2(brokenPipe, O_CLOEXEC) == 0)
        close(brokenPipe[0]);
    if (closed(STDERR_FILENO))
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    else if (brokenPipe[1] >= 0)
        posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], STDERR_FILENO);
    else if (!io.stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, io.stderrPath.c_str(), O_WRONLY | O_NOCTTY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_TRUNC, 0);
    std::vector<char*> argv = Argv(program, args);
    pid_t pid = -1;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, and this function ignores SIGPIPE further down;
    // without the reset, children of later calls would inherit that.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (brokenPipe[1] >= 0)
        close(brokenPipe[1]);
    // This process must hold no read end, or writing to a child that has ended could fill the pipe
    // and block instead of failing.
    close(in[0]);
    if (spawned == 0) {
        // A program that does not read its input must not make us wait.
        signal(SIGPIPE, SIG_IGN);
        std::size_t done = 0;
        while (done < stdinText.size()) {
            ssize_t w = write(in[1], stdinText.data() + done, stdinText.size() - done);
            if (w <= 0)
                break;
            done += static_cast<std::size_t>(w);
        }
    }
    close(in[1]);
    // Runs once the input is sent and closed but before the child is reaped, so the pid still
    // belongs to it.
    if (spawned == 0 && io.whileRunning)
        io.whileRunning(pid);
    if (spawned == 0)
        result.exitStatus = WaitFor(pid, 110000);
    result.out = ReadWholeFile(outFile);
    result.err = ReadWholeFile(errFile);
    unlink(outFile.c_str());
    unlink(errFile.c_str());
    return result;
}
