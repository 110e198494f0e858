// POSIX backend of the serial port: open, exclusive use, purge, non-blocking
// reads and writes bounded by the write time-out.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "link/serial_access.h"
#include "link/serial_io.h"
#include "link/serial_line.h"
#include "link/serial_port.h"
#include "platform/clock.h"
#include "texts/texts.h"

namespace {

// Opens the device for this program alone. flock refuses a second opener in
// any process, root included; TIOCEXCL also keeps out programs that do not
// lock, except root, which the kernel lets through.
int OpenExclusive(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SERIAL_NO_HANDLE;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;  // the caller tells a held port by it
        close(fd);
        errno = err;
        return SERIAL_NO_HANDLE;
    }
    ioctl(fd, TIOCEXCL);
    return fd;
}

void ReleaseDescriptor(int fd)
{
    // The exclusive flag belongs to the terminal, not to the descriptor: clear
    // it so that the port can be opened again while another descriptor (a
    // pseudo-terminal's peer) keeps the terminal alive. close() drops the lock.
    ioctl(fd, TIOCNXCL);
    close(fd);
}

bool DeviceGone(int err) { return err != EAGAIN && err != EWOULDBLOCK && err != EINTR; }

// What a pulled USB adapter (or a pseudo-terminal whose other end closed)
// makes the port calls fail with: the device itself is gone, not the exchange.
void NoteGone(CSerialPort& port, int err)
{
    if (err == EIO || err == ENXIO || err == ENODEV)
        port.m_bGone = TRUE;
}

// A hung-up terminal reports POLLHUP; nothing else on an open port does.
void NoteHangUp(CSerialPort& port)
{
    pollfd p{static_cast<int>(port.m_hCom), POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & POLLHUP))
        port.m_bGone = TRUE;
}

// Waits until the driver's output queue and, where the driver reports it, the
// UART's transmitter are empty: only then have the bytes left the line.
bool WaitOutputDrained(CSerialPort& port, std::int64_t endMs)
{
    const int fd = static_cast<int>(port.m_hCom);
    for (;;) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0) {
            if (errno != ENOTTY && errno != EINVAL) {
                NoteGone(port, errno);
                return false;  // the device has gone
            }
            queued = 0;        // the driver keeps no count: nothing to wait for
        }
        if (queued == 0) {
#ifdef TIOCSERGETLSR
            unsigned lsr = 0;
            if (ioctl(fd, TIOCSERGETLSR, &lsr) != 0 || (lsr & TIOCSER_TEMT))
                return true;
#else
            return true;
#endif
        }
        if (MonotonicMs() >= endMs)
            return false;
        SleepMs(1);
    }
}

}  // namespace

std::string SerialDevicePath(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    return "/dev/" + name;
}

std::string SerialOpenFailureText(const std::string& path, int err)
{
    SerialOpenRefusal refusal = SerialOpenRefusal::Unknown;
    if (err == ENOENT || err == ENODEV || err == ENXIO)
        refusal = SerialOpenRefusal::NotPresent;
    else if (err == EBUSY || err == EWOULDBLOCK)
        refusal = SerialOpenRefusal::InUse;
    std::string text = SerialMissingOrBusyText(path, refusal);
    // The usual message alone does not say what to do about refused access:
    // the device's group (dialout on Debian, uucp on Arch) is the way in.
    if (err == EACCES || err == EPERM)
        text += "\n" + SerialAccessHint(LookUpSerialAccess(path, "/etc/group"));
    return text;
}

BOOL OpenPortQuietly(CSerialPort& port, std::string name, DWORD baudRate, int parity, int stopBits,
                     SerialOpenFailure& failure)
{
    const std::string path = SerialDevicePath(name);
    port.m_hCom = OpenExclusive(path);
    const int openErr = errno;
    port.m_strName = name;
    port.m_bGone = FALSE;
    const SerialParityCode parityCode = SerialParityFromIndex(parity);
    port.m_fBitsPerChar = SerialBitsPerChar(parity, stopBits);
    port.m_dwBaudRate = baudRate;
    if (port.m_hCom == SERIAL_NO_HANDLE) {
        failure = {false, SerialOpenFailureText(path, openErr)};
        return FALSE;
    }

    // Whatever the line held from before is not ours to read.
    SerialPurge(port);

    DWORD rateRead = 0;
    const SerialLineResult line = SerialSetLine(port.m_hCom, baudRate, parityCode, stopBits == 1, &rateRead);
    if (line != SerialLineResult::Set) {
        ReleaseDescriptor(port.m_hCom);
        port.m_hCom = SERIAL_NO_HANDLE;
        failure = {line == SerialLineResult::RateRefused, SerialLineRefusedText(baudRate, rateRead)};
        return FALSE;
    }

    // The gateway's line needs neither modem signal. A pseudo-terminal has no
    // modem lines and refuses the call; that is not an error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(port.m_hCom, TIOCMBIC, &lines);

    port.m_bOpen = TRUE;
    return TRUE;
}

SerialLineResult SetPortLine(CSerialPort& port, DWORD baudRate, int parity, int stopBits)
{
    port.m_fBitsPerChar = SerialBitsPerChar(parity, stopBits);
    port.m_dwBaudRate = baudRate;
    if (port.m_hCom == SERIAL_NO_HANDLE)
        return SerialLineResult::Failed;
    // The write time-out follows from the two fields above; nothing else to set.
    const SerialLineResult result =
        SerialSetLine(static_cast<int>(port.m_hCom), baudRate, SerialParityFromIndex(parity), stopBits == 1);
    if (result == SerialLineResult::Failed)
        NoteGone(port, errno);
    SerialPurge(port);
    return result;
}

void ClosePort(CSerialPort& port)
{
    if (port.m_hCom != SERIAL_NO_HANDLE) {
        ReleaseDescriptor(port.m_hCom);
        // Forget the number at once: the system may hand it to the next open file.
        port.m_hCom = SERIAL_NO_HANDLE;
    }
    port.m_bOpen = FALSE;
    port.m_bGone = FALSE;
}

bool SerialDeviceGone(CSerialPort& port)
{
    if (!port.m_bOpen || port.m_hCom == SERIAL_NO_HANDLE)
        return false;
    // The descriptor of a pulled adapter stays valid (hung up) until it is
    // closed; its name in /dev goes with the device, and a link in /dev to a
    // pseudo-terminal is the port's only name.
    struct stat st {};
    if (stat(SerialDevicePath(port.m_strName).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        port.m_bGone = TRUE;
    else
        NoteHangUp(port);
    return port.m_bGone;
}

void SerialPurge(CSerialPort& port)
{
    if (port.m_hCom != SERIAL_NO_HANDLE && tcflush(static_cast<int>(port.m_hCom), TCIOFLUSH) != 0)
        NoteGone(port, errno);
}

void SerialClearErrors(CSerialPort& port)
{
    // Nothing to do here: Linux keeps no error state that halts the line until
    // it is cleared. Framing and parity errors arrive in the byte stream and
    // are judged by the reply's CRC like any other damage.
}

int SerialBytesWaiting(CSerialPort& port)
{
    int waiting = 0;
    if (port.m_hCom == SERIAL_NO_HANDLE)
        return 0;
    if (ioctl(static_cast<int>(port.m_hCom), FIONREAD, &waiting) != 0) {
        NoteGone(port, errno);
        return 0;
    }
    return std::max(waiting, 0);
}

int SerialReadNow(CSerialPort& port, std::uint8_t* buf, int max)
{
    if (port.m_hCom == SERIAL_NO_HANDLE || max <= 0)
        return 0;
    // The descriptor is non-blocking: EAGAIN means nothing yet, 0 or EIO a vanished device.
    const ssize_t n = read(static_cast<int>(port.m_hCom), buf, static_cast<size_t>(max));
    if (n < 0)
        NoteGone(port, errno);
    else if (n == 0)
        NoteHangUp(port);  // a raw line that never waits also reads 0 when nothing has come
    return n > 0 ? static_cast<int>(n) : 0;
}

BOOL SerialWriteAll(CSerialPort& port, const std::uint8_t* data, std::uint32_t n)
{
    if (port.m_hCom == SERIAL_NO_HANDLE)
        return FALSE;
    const int fd = static_cast<int>(port.m_hCom);
    // write() only queues the bytes; the time-out covers their time on the wire.
    const std::int64_t budget =
        static_cast<std::int64_t>(n) * SerialWriteTimeoutMultiplier(port.m_fBitsPerChar, port.m_dwBaudRate) +
        SERIAL_WRITE_TIMEOUT_CONSTANT;
    const std::int64_t endMs = MonotonicMs() + budget;

    std::uint32_t sent = 0;
    while (sent < n) {
        const ssize_t w = write(fd, data + sent, n - sent);
        if (w > 0) {
            sent += static_cast<std::uint32_t>(w);
            continue;
        }
        if (w < 0 && DeviceGone(errno)) {
            NoteGone(port, errno);
            return FALSE;
        }
        if (w < 0 && errno == EINTR)
            continue;
        const std::int64_t left = endMs - MonotonicMs();
        if (left <= 0)
            break;
        pollfd p{fd, POLLOUT, 0};
        const int r = poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, INT_MAX)));
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            if (p.revents & POLLHUP)
                port.m_bGone = TRUE;
            return FALSE;
        }
    }
    if (sent == n && WaitOutputDrained(port, endMs))
        return TRUE;
    // Out of time: like a timed-out write, what has not left the line is dropped.
    tcflush(fd, TCOFLUSH);
    return FALSE;
}
