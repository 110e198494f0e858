// Kept apart from the tests: <asm/termbits.h> cannot share a file with <termios.h>.
#include "support/line_probe.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

LineProbe ProbeLine(int fd)
{
    struct termios2 t {};
    LineProbe p;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return p;
    p.ok = true;
    p.inSpeed = t.c_ispeed;
    p.outSpeed = t.c_ospeed;
    p.iflag = t.c_iflag;
    p.oflag = t.c_oflag;
    p.cflag = t.c_cflag;
    p.lflag = t.c_lflag;
    p.vmin = t.c_cc[VMIN];
    p.vtime = t.c_cc[VTIME];
    p.vstart = t.c_cc[VSTART];
    p.vstop = t.c_cc[VSTOP];
    return p;
}
