// Linux line settings through termios2: its free speed fields (BOTHER) set
// every rate of the lists, including 14400 and 56000, which have no classic
// Bnnn constant. <asm/termbits.h> clashes with <termios.h>, hence this file.
#include "link/serial_line.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <errno.h>
#include <sys/ioctl.h>

namespace {

// A UART pair tolerates a few percent of rate mismatch; a driver that rounds
// further than this has not really set the asked rate.
bool RateMatches(unsigned actual, DWORD wanted)
{
    const double diff = static_cast<double>(actual) - static_cast<double>(wanted);
    return (diff < 0 ? -diff : diff) <= static_cast<double>(wanted) * 0.03;
}

}  // namespace

SerialLineResult SerialSetLine(int fd, DWORD baudRate, SerialParityCode parity, bool twoStopBits, DWORD* rateRead)
{
    if (rateRead != nullptr)
        *rateRead = 0;
    // A zero rate would hang the line up instead of setting a speed.
    if (baudRate == 0)
        return SerialLineResult::RateRefused;

    struct termios2 tio {};
    // When the current settings cannot be read the line is still set from scratch.
    ioctl(fd, TCGETS2, &tio);

    // Raw input: no break, CR/NL or strip processing. A byte with a parity or
    // framing error is delivered as it arrived, neither read as NUL (INPCK),
    // dropped (IGNPAR) nor marked (PARMRK): the reply's CRC judges it.
    // XON/XOFF is switched off because the replies are binary and carry 0x11
    // and 0x13 as data; Linux turns it on for a fresh line.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                          IUCLC | IGNPAR | INPCK | IXON | IXOFF | IXANY);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);

    // 8 data bits, receiver on, modem status ignored; RTS/CTS flow control is left alone.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CBAUD |
                                          (CBAUD << IBSHIFT));
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    if (parity != SERIAL_NOPARITY)
        tio.c_cflag |= PARENB;
    if (parity == SERIAL_ODDPARITY)
        tio.c_cflag |= PARODD;
    if (twoStopBits)
        tio.c_cflag |= CSTOPB;
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = baudRate;
    tio.c_ospeed = baudRate;

    // Reads never wait: the exchange polls the input queue itself.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;

    // A driver refuses a rate or mode it has no use for with EINVAL; any
    // other error means the descriptor takes no line settings at all.
    if (ioctl(fd, TCSETS2, &tio) != 0)
        return errno == EINVAL ? SerialLineResult::RateRefused : SerialLineResult::Failed;

    struct termios2 back {};
    if (ioctl(fd, TCGETS2, &back) != 0)
        return SerialLineResult::Failed;
    if (rateRead != nullptr)
        *rateRead = back.c_ospeed;
    return RateMatches(back.c_ospeed, baudRate) ? SerialLineResult::Set : SerialLineResult::RateRefused;
}
