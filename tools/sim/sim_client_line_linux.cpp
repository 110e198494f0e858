// What the client has set its end of our pseudo-terminal to. The master side
// of a Linux pty reports the termios the client gave the slave side, its
// free termios2 rate (BOTHER) included; the pty driver clears PARENB, so
// parity is not among what it can tell. Apart from sim_line_posix.cpp
// because <asm/termbits.h> cannot share a file with <termios.h>.
#include "sim_line.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool ReadClientLine(const SimLine& line, unsigned& baud, int& stopBits)
{
    if (!line.isPty)
        return false;
    struct termios2 tio {};
    if (ioctl(static_cast<int>(line.port.m_hCom), TCGETS2, &tio) != 0)
        return false;
    baud = tio.c_ospeed;
    stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return true;
}
