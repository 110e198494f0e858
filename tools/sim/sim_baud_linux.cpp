// Speeds such as 14400 and 56000 have no classic termios constant; the
// Linux termios2 interface takes any rate.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "sim_line.h"

bool SetLineSpeed(int fd, unsigned baud)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    t.c_cflag &= ~(CBAUD << IBSHIFT);
    t.c_cflag |= BOTHER << IBSHIFT;
    if (ioctl(fd, TCSETS2, &t) != 0)
        return false;
    struct termios2 back {};
    return ioctl(fd, TCGETS2, &back) == 0 && back.c_ospeed == baud;
}
