#include "platform/std_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool EnsureStdDescriptorsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Opposite direction on purpose: a read from a closed standard input
        // must still fail rather than look like an empty file.
        const int held = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (held < 0)
            return false;
        // The lower descriptors are open by now, so open() gives fd itself.
        if (held != fd) {
            const bool moved = dup2(held, fd) == fd;
            close(held);
            if (!moved)
                return false;
        }
    }
    return true;
}
