// Programs started with standard input, output or error closed: no port may
// take those numbers, or the program's own output would go onto the line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "link/crc16.h"
#include "protocol/frames.h"
#include "protocol/params_text.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {
const std::uint8_t EXAMPLE_BLOCK[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};

Bytes Sealed(Bytes frame)
{
    SealCrcTrailer(frame.data(), frame.size());
    return frame;
}

Bytes ReadRequest()
{
    Bytes f(READ_REQUEST_SIZE);
    BuildReadRequest(f.data(), 1);
    return Sealed(f);
}

Bytes ReadReply()
{
    Bytes r(READ_REPLY_SIZE, 0);
    r[0] = 0x01;
    r[1] = CMD_READ_PARAMS;
    for (int i = 0; i < DEVICE_PARAMS_SIZE; ++i)
        r[READ_REPLY_PAYLOAD_OFFSET + i] = EXAMPLE_BLOCK[i];
    return Sealed(r);
}

Bytes WriteRequestWithAddr(std::uint8_t rs485Addr)
{
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    block.rs485Addr = rs485Addr;
    SealDeviceParams(block);
    Bytes f(WRITE_REQUEST_SIZE);
    BuildWriteRequest(f.data(), 1, block);
    return Sealed(f);
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Joined(const std::vector<int>& fds)
{
    std::string s;
    for (int fd : fds)
        s += std::to_string(fd) + " ";
    return s;
}

bool Has(const std::vector<int>& fds, int fd)
{
    for (int f : fds)
        if (f == fd)
            return true;
    return false;
}
}  // namespace

// A scripted gateway records every byte on the line: it must see the requests
// and nothing else, whatever of the block, the success message and the trace
// kt5530ctl prints.
TEST(StdDescriptors, CtlOutputNeverReachesTheLine)
{
    const std::vector<std::vector<int>> closedSets = {{1}, {2}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : closedSets) {
        for (bool write : {false, true}) {
            const std::string what = std::string(write ? "write" : "read") + ", closed " + Joined(closed);
            TempDir dir;
            WriteWholeFile(dir.file("edit.txt"), "rs485Addr=9\n");
            PtyPeer peer;
            peer.Reply(READ_REQUEST_SIZE, ReadReply());
            if (write)
                peer.Reply(WRITE_REQUEST_SIZE, Sealed({0x01, CMD_WRITE_PARAMS, 0x00, 0x00, 0x00}));
            std::vector<std::string> args = {"--port", peer.slavePath(), "--trace"};
            if (write)
                args.insert(args.end(), {"write", dir.file("edit.txt")});
            else
                args.push_back("read");
            ProgramIo io;
            io.closed = closed;
            ProgramResult r = RunProgram(KT_CTL_PATH, args, io);
            // The block or the success message had nowhere to go: that is a failure.
            EXPECT_EQ(r.exitStatus, Has(closed, 1) ? 1 : 0) << what << r.err;
            const Bytes expected = write ? ReadRequest() + WriteRequestWithAddr(9) : ReadRequest();
            EXPECT_EQ(peer.Received(), expected) << what;
        }
    }
}

// The simulator logs every frame with --verbose; with standard error closed
// that log must not come out of its own pseudo-terminal.
TEST(StdDescriptors, SimLogNeverReachesTheLine)
{
    SimProcess sim({"--verbose"}, SimProcess::ClosedStderr{});
    ASSERT_TRUE(sim.started());
    const int fd = open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    cfmakeraw(&t);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    const Bytes request = ReadRequest();
    ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    // Everything that comes back within a generous while after the reply.
    Bytes got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        std::uint8_t buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            got.insert(got.end(), buf, buf + n);
    }
    close(fd);
    EXPECT_EQ(got, ReadReply()) << std::string(got.begin(), got.end());
    EXPECT_EQ(sim.Stop(), 0);
}

// A program that keeps running holds 0..2 on the null device from its start;
// without that, the descriptors it opens for itself would take them.
TEST(StdDescriptors, LongRunningProgramsHoldTheThreeOnTheNullDevice)
{
    struct Case {
        const char* what;
        std::string program;
    };
    std::vector<Case> cases = {{"kt5530-sim", KT_SIM_PATH}};
#ifdef KT_WINDOW_PATH
    cases.push_back({"kt5530", KT_WINDOW_PATH});
#endif
    for (const Case& c : cases) {
        // A copy in a folder of its own: the window keeps its settings beside itself.
        TempDir dir;
        const std::string program = dir.file(std::filesystem::path(c.program).filename().string());
        std::filesystem::copy_file(c.program, program);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd = 0; fd <= 2; ++fd)
            posix_spawn_file_actions_addclose(&actions, fd);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0) << c.what;
        posix_spawn_file_actions_destroy(&actions);

        auto heldOnNull = [pid] {
            for (int fd = 0; fd <= 2; ++fd) {
                std::error_code ec;
                const auto target = std::filesystem::read_symlink(
                    "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec);
                if (ec || target != "/dev/null")
                    return false;
            }
            return true;
        };
        bool held = false;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!held && std::chrono::steady_clock::now() < until) {
            held = heldOnNull();
            if (!held)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Still true once it has settled (its own descriptors are open by then).
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(held && heldOnNull()) << c.what;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}
