// Descriptors 0..2 of a process started with some of them closed, checked in
// a child process so that the test's own descriptors stay as they are.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/std_descriptors.h"

namespace {
bool IsNullDevice(int fd)
{
    char link[64];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    return n > 0 && std::string(link, static_cast<std::size_t>(n)) == "/dev/null";
}

// Runs in the child: closes the given descriptors, calls the function and
// returns 0 when everything holds, else the number of the first broken check.
int CheckInChild(const std::vector<int>& closedFds)
{
    // Open ones are a pipe, so that "left alone" is visible.
    int keep[2];
    if (pipe(keep) != 0)
        return 90;
    for (int fd = 0; fd <= 2; ++fd)
        if (dup2(fd == 0 ? keep[0] : keep[1], fd) != fd)
            return 91;
    for (int fd : closedFds)
        close(fd);
    if (!EnsureStdDescriptorsOpen())
        return 1;
    // The next file opened never takes 0..2.
    const int next = open("/dev/null", O_RDWR);
    if (next <= 2)
        return 2;
    char byte = 'x';
    for (int fd = 0; fd <= 2; ++fd) {
        bool wasClosed = false;
        for (int c : closedFds)
            wasClosed = wasClosed || c == fd;
        if (!wasClosed) {
            if (IsNullDevice(fd))
                return 10 + fd;  // an open descriptor was replaced
            continue;
        }
        if (!IsNullDevice(fd))
            return 20 + fd;
        // As unusable as the closed descriptor was: input cannot be read,
        // output cannot be written.
        errno = 0;
        const ssize_t r = fd == 0 ? read(fd, &byte, 1) : write(fd, &byte, 1);
        if (r != -1 || errno != EBADF)
            return 30 + fd;
    }
    return 0;
}
}  // namespace

TEST(StdDescriptors, ClosedOnesAreHeldOnTheNullDeviceOpenOnesLeftAlone)
{
    const std::vector<std::vector<int>> cases = {
        {}, {0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}, {0, 1, 2},
    };
    for (const auto& closedFds : cases) {
        std::string what;
        for (int fd : closedFds)
            what += std::to_string(fd) + " ";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            _exit(CheckInChild(closedFds));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "closed: " << what;
    }
}
