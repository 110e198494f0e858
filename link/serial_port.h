#pragma once
// The PC side of the link to the gateway: one serial port record and its
// open and close operations. The record is plain data; the operating-system
// calls live in serial_posix.cpp and serial_win32.cpp.
#include <cstdint>
#include <string>

#include "platform/win_types.h"

// Wide enough for a POSIX descriptor and for a Windows HANDLE.
using SerialHandle = std::intptr_t;

// "No handle" is -1 on both platforms: descriptor 0 is a valid descriptor on
// POSIX, and -1 is INVALID_HANDLE_VALUE on Windows, what a failed open gives.
constexpr SerialHandle SERIAL_NO_HANDLE = -1;

struct CSerialPort {
    SerialHandle m_hCom = SERIAL_NO_HANDLE;  // descriptor or HANDLE while held; SERIAL_NO_HANDLE otherwise
    BOOL m_bOpen = FALSE;           // what every caller tests to learn whether the port is open
    DWORD m_dwBaudRate = 0;         // baud rate of the last OpenPort
    float m_fBitsPerChar = 0.0f;    // line bits per character of the last OpenPort: 10, 11 or 12
    std::int32_t m_nAddress = 1;    // gateway address carried by request frames
    std::string m_strName;          // the name the port was opened by, for messages
    BOOL m_bGone = FALSE;           // the device vanished while open (an adapter pulled); cleared by open and close
};

// What an exchange or a line setting on a vanished device shows instead of its own message.
std::string SerialGoneText(const std::string& name);

// Whether the device behind an open port has gone while no exchange ran (an
// adapter pulled while the window waits), looked at without sending a byte:
// on Linux its path no longer leads anywhere (a pseudo-terminal's link in
// /dev included) or the descriptor reports a hang-up; on Windows the line's
// status call fails as a vanished device makes it, or the port's name has
// left the system's port list. Sets m_bGone when so; false for a closed port.
bool SerialDeviceGone(CSerialPort& port);

// The Windows port calls' errors that mean the device itself is gone
// (ERROR_ACCESS_DENIED, ERROR_NOT_READY, ERROR_BAD_COMMAND,
// ERROR_OPERATION_ABORTED, ERROR_DEVICE_NOT_CONNECTED, ERROR_DEVICE_REMOVED),
// by number so that the tables are tested on every platform.
constexpr DWORD SERIAL_WIN32_GONE_ERRORS[] = {5, 21, 22, 995, 1167, 1617};
// Errors that mean it too, but only from the calls that move data (read,
// write, the bytes waiting), which every serial driver serves:
// ERROR_INVALID_FUNCTION (Wine, after the device went) and ERROR_GEN_FAILURE
// (USB serial drivers). From a line setting or a purge they may only be the
// driver refusing a setting or a request it lacks.
constexpr DWORD SERIAL_WIN32_GONE_DATA_ERRORS[] = {1, 31};
enum class SerialWin32Call { Setting, Data };
bool SerialWin32ErrorMeansGone(DWORD error, SerialWin32Call call = SerialWin32Call::Setting);

// How setting a line's rate, parity and stop bits went: a rate the driver
// does not take is not the same as a device that takes no settings at all
// (a file, a vanished adapter).
enum class SerialLineResult { Set, RateRefused, Failed };

// Device path of a listed port name: "/dev/" + name on POSIX, "\\.\" + name
// on Windows; a name that already is such a path is used as it is.
std::string SerialDevicePath(const std::string& name);

// Line bits per character for the window's parity and stop-bit list indexes:
// parity 1 odd, 2 even, anything else none; stop bits 1 = two, anything else one.
float SerialBitsPerChar(int parity, int stopBits);

// Write time-out per character in whole milliseconds, rounded up.
DWORD SerialWriteTimeoutMultiplier(float bitsPerChar, DWORD baudRate);
constexpr DWORD SERIAL_WRITE_TIMEOUT_CONSTANT = 250;

// Opens the named port exclusively and configures the line. Returns TRUE when
// open; FALSE after showing why ("<device path>不存在或已被占用！" or
// "设置端口状态发生错误！"), with m_hCom SERIAL_NO_HANDLE. m_dwBaudRate and
// m_fBitsPerChar take the attempt's values either way. Call only while m_bOpen is FALSE.
BOOL OpenPort(CSerialPort& port, std::string name, DWORD baudRate, int parity, int stopBits);

// Why an open failed, for a caller that decides itself what to show.
struct SerialOpenFailure {
    bool lineRefused = false;  // the device opened but the driver refused the rate or its line settings
    std::string text;          // the message OpenPort would show
};

// OpenPort without the message box: on FALSE, failure says why.
BOOL OpenPortQuietly(CSerialPort& port, std::string name, DWORD baudRate, int parity, int stopBits,
                     SerialOpenFailure& failure);

// Sets other line settings on an open port (rate, parity, stop bits, and the
// write time-out that follows from them), discarding both queues; shows
// nothing. RateRefused when the driver refuses them or runs another rate,
// Failed when the device takes no line settings (m_bGone set when it has
// vanished): the port stays open either way, on settings no exchange should
// rely on. m_dwBaudRate and m_fBitsPerChar take the new values either way.
SerialLineResult SetPortLine(CSerialPort& port, DWORD baudRate, int parity, int stopBits);

// What an open that failed can tell of the device: nothing more, that it is
// not there, or that another program holds it.
enum class SerialOpenRefusal { Unknown, NotPresent, InUse };

// path + "不存在或已被占用！", and for a known refusal a second line saying
// which of the two it is.
std::string SerialMissingOrBusyText(const std::string& path, SerialOpenRefusal refusal);

// The refusal behind a failed CreateFileW on a port, by number so that it is
// tested on every platform: ERROR_FILE_NOT_FOUND (2) not present;
// ERROR_ACCESS_DENIED (5) and ERROR_SHARING_VIOLATION (32) in use (a port
// opened without sharing refuses a second opener with either).
SerialOpenRefusal SerialWin32OpenRefusal(DWORD error);

// Text of the box for a device that could not be opened (err: the system's
// error number): SerialMissingOrBusyText, not present for ENOENT, ENODEV and
// ENXIO, in use for EBUSY (TIOCEXCL) and EWOULDBLOCK (another's flock); on
// Linux, when access was refused (EACCES, EPERM), followed by a line saying
// how to get it: the group that owns the device to join, or a new login when
// only the session lacks it (link/serial_access.h).
std::string SerialOpenFailureText(const std::string& path, int err);

// Text of the box for line settings the driver refused:
// "设置端口状态发生错误！", and when it took them but runs another rate
// (rateRead not 0 and not asked), a second line naming both rates.
std::string SerialLineRefusedText(DWORD asked, DWORD rateRead);

// Releases the port if a handle is held, forgets the handle and clears m_bOpen.
void ClosePort(CSerialPort& port);
