// Windows backend of the serial port: the communications API on "\\.\COMn",
// opened for this program alone, reads that never wait, synchronous writes
// bounded by the driver's write time-out.
#include <windows.h>

#include <utility>

#include "link/port_list.h"
#include "link/serial_io.h"
#include "link/serial_line.h"
#include "link/serial_port.h"
#include "platform/text_win32.h"
#include "texts/texts.h"

namespace {

HANDLE Handle(const CSerialPort& port) { return reinterpret_cast<HANDLE>(port.m_hCom); }

// The portable tables hold these by number; they must name the same errors.
static_assert(ERROR_ACCESS_DENIED == 5 && ERROR_NOT_READY == 21 && ERROR_BAD_COMMAND == 22 &&
                  ERROR_OPERATION_ABORTED == 995 && ERROR_DEVICE_NOT_CONNECTED == 1167 &&
                  ERROR_DEVICE_REMOVED == 1617,
              "SERIAL_WIN32_GONE_ERRORS must list the device-gone errors");
static_assert(ERROR_INVALID_FUNCTION == 1 && ERROR_GEN_FAILURE == 31,
              "SERIAL_WIN32_GONE_DATA_ERRORS must list the data calls' device-gone errors");
static_assert(ERROR_FILE_NOT_FOUND == 2 && ERROR_SHARING_VIOLATION == 32,
              "SerialWin32OpenRefusal must know the open's errors by these numbers");

// After a failed port call: a pulled adapter fails every call on its handle
// with one of the device-gone errors (which ones depends on the call).
void NoteGone(CSerialPort& port, SerialWin32Call call)
{
    if (SerialWin32ErrorMeansGone(GetLastError(), call))
        port.m_bGone = TRUE;
}

constexpr DWORD SERIAL_QUEUE_SIZE = 1024;
constexpr DWORD SERIAL_PURGE_ALL = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

BYTE DcbParity(SerialParityCode code)
{
    switch (code) {
    case SERIAL_ODDPARITY: return ODDPARITY;
    case SERIAL_EVENPARITY: return EVENPARITY;
    default: return NOPARITY;
    }
}

// Sets exactly the fields the tool owns and leaves flow control and the
// special characters as the driver has them. The rate is read back: a driver
// that reports success but runs the line at another speed (Wine takes 14400
// and 56000 as 38400) would have the tool talk at the wrong speed; rateRead
// gets the rate read back (0 when none was). A device that is gone fails the
// calls with one of its errors; any other refusal is the driver's word on the
// settings.
SerialLineResult SetLine(HANDLE h, DWORD baudRate, SerialParityCode parity, bool twoStopBits, DWORD& rateRead)
{
    rateRead = 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb) && SerialWin32ErrorMeansGone(GetLastError()))
        return SerialLineResult::Failed;
    dcb.BaudRate = baudRate;
    dcb.ByteSize = 8;
    dcb.Parity = DcbParity(parity);
    dcb.StopBits = twoStopBits ? TWOSTOPBITS : ONESTOPBIT;
    dcb.ErrorChar = 0;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    // Every received byte is delivered as it arrived, a parity error included.
    dcb.fErrorChar = 0;
    dcb.fAbortOnError = 0;
    if (!SetCommState(h, &dcb))
        return SerialWin32ErrorMeansGone(GetLastError()) ? SerialLineResult::Failed : SerialLineResult::RateRefused;

    DCB back{};
    back.DCBlength = sizeof back;
    if (!GetCommState(h, &back))
        return SerialWin32ErrorMeansGone(GetLastError()) ? SerialLineResult::Failed : SerialLineResult::RateRefused;
    rateRead = back.BaudRate;
    return back.BaudRate == baudRate ? SerialLineResult::Set : SerialLineResult::RateRefused;
}

// Reads return at once with what has arrived; a write of n bytes may take
// n character times (rounded up) plus 250 ms before the driver gives up.
void SetTimeouts(HANDLE h, float bitsPerChar, DWORD baudRate)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = SerialWriteTimeoutMultiplier(bitsPerChar, baudRate);
    timeouts.WriteTotalTimeoutConstant = SERIAL_WRITE_TIMEOUT_CONSTANT;
    SetCommTimeouts(h, &timeouts);
}

}  // namespace

std::string SerialDevicePath(const std::string& name)
{
    if (name.compare(0, 2, "\\\\") == 0)
        return name;
    return "\\\\.\\" + name;
}

BOOL OpenPortQuietly(CSerialPort& port, std::string name, DWORD baudRate, int parity, int stopBits,
                     SerialOpenFailure& failure)
{
    const std::string path = SerialDevicePath(name);
    // No sharing: a second opener, this program or another, is refused.
    HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    port.m_hCom = reinterpret_cast<SerialHandle>(h);
    port.m_strName = name;
    port.m_bGone = FALSE;
    const SerialParityCode parityCode = SerialParityFromIndex(parity);
    port.m_fBitsPerChar = SerialBitsPerChar(parity, stopBits);
    port.m_dwBaudRate = baudRate;
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        port.m_hCom = SERIAL_NO_HANDLE;
        failure = {false, SerialMissingOrBusyText(path, SerialWin32OpenRefusal(error))};
        return FALSE;
    }

    // Nothing in the tool waits for port events; the mask is set as the driver expects.
    SetCommMask(h, EV_RXCHAR);
    SetupComm(h, SERIAL_QUEUE_SIZE, SERIAL_QUEUE_SIZE);
    PurgeComm(h, SERIAL_PURGE_ALL);

    SetTimeouts(h, port.m_fBitsPerChar, baudRate);

    DWORD rateRead = 0;
    const SerialLineResult line = SetLine(h, baudRate, parityCode, stopBits == 1, rateRead);
    if (line != SerialLineResult::Set) {
        CloseHandle(h);
        port.m_hCom = SERIAL_NO_HANDLE;
        failure = {line == SerialLineResult::RateRefused, SerialLineRefusedText(baudRate, rateRead)};
        return FALSE;
    }

    port.m_bOpen = TRUE;
    return TRUE;
}

SerialLineResult SetPortLine(CSerialPort& port, DWORD baudRate, int parity, int stopBits)
{
    port.m_fBitsPerChar = SerialBitsPerChar(parity, stopBits);
    port.m_dwBaudRate = baudRate;
    if (port.m_hCom == SERIAL_NO_HANDLE)
        return SerialLineResult::Failed;
    SetTimeouts(Handle(port), port.m_fBitsPerChar, baudRate);
    DWORD rateRead = 0;
    const SerialLineResult result =
        SetLine(Handle(port), baudRate, SerialParityFromIndex(parity), stopBits == 1, rateRead);
    if (result == SerialLineResult::Failed)
        port.m_bGone = TRUE;
    PurgeComm(Handle(port), SERIAL_PURGE_ALL);
    return result;
}

void ClosePort(CSerialPort& port)
{
    // 0 is the record's state before any open; it was never a handle of ours.
    if (port.m_hCom != SERIAL_NO_HANDLE && port.m_hCom != 0)
        CloseHandle(Handle(port));
    port.m_hCom = SERIAL_NO_HANDLE;
    port.m_bOpen = FALSE;
    port.m_bGone = FALSE;
}

bool SerialDeviceGone(CSerialPort& port)
{
    if (!port.m_bOpen || port.m_hCom == SERIAL_NO_HANDLE)
        return false;
    // The handle of a pulled adapter fails its calls; the status call moves no
    // data and every serial driver serves it.
    DWORD errors = 0;
    COMSTAT stat{};
    if (!ClearCommError(Handle(port), &errors, &stat))
        NoteGone(port, SerialWin32Call::Data);
    // Some drivers keep answering on a dead handle, but the device's name
    // leaves SERIALCOMM with it. A name given as a path is no list entry.
    if (!port.m_bGone && port.m_strName.find('\\') == std::string::npos) {
        bool listed = false;
        for (const std::string& name : ListSerialPorts())
            listed = listed || CompareStringOrdinal(WideFromUtf8(name).c_str(), -1,
                                                    WideFromUtf8(port.m_strName).c_str(), -1, TRUE) == CSTR_EQUAL;
        if (!listed)
            port.m_bGone = TRUE;
    }
    return port.m_bGone;
}

void SerialPurge(CSerialPort& port)
{
    if (port.m_hCom != SERIAL_NO_HANDLE && !PurgeComm(Handle(port), SERIAL_PURGE_ALL))
        NoteGone(port, SerialWin32Call::Setting);
}

void SerialClearErrors(CSerialPort& port)
{
    // A line error halts the port's reads until it is cleared; what it was is not our business.
    DWORD errors = 0;
    if (port.m_hCom != SERIAL_NO_HANDLE && !ClearCommError(Handle(port), &errors, nullptr))
        NoteGone(port, SerialWin32Call::Data);
}

int SerialBytesWaiting(CSerialPort& port)
{
    DWORD errors = 0;
    COMSTAT stat{};
    if (port.m_hCom == SERIAL_NO_HANDLE)
        return 0;
    if (!ClearCommError(Handle(port), &errors, &stat)) {
        NoteGone(port, SerialWin32Call::Data);
        return 0;
    }
    return static_cast<int>(stat.cbInQue > 0x7FFFFFFF ? 0x7FFFFFFF : stat.cbInQue);
}

int SerialReadNow(CSerialPort& port, std::uint8_t* buf, int max)
{
    if (port.m_hCom == SERIAL_NO_HANDLE || max <= 0)
        return 0;
    // The read time-outs set at open make this return at once.
    DWORD got = 0;
    if (!ReadFile(Handle(port), buf, static_cast<DWORD>(max), &got, nullptr)) {
        NoteGone(port, SerialWin32Call::Data);
        return 0;
    }
    return static_cast<int>(got);
}

BOOL SerialWriteAll(CSerialPort& port, const std::uint8_t* data, std::uint32_t n)
{
    if (port.m_hCom == SERIAL_NO_HANDLE)
        return FALSE;
    // Synchronous: returns when the bytes have gone, or when the write
    // time-out set at open has passed.
    DWORD written = 0;
    if (!WriteFile(Handle(port), data, n, &written, nullptr)) {
        NoteGone(port, SerialWin32Call::Data);
        return FALSE;
    }
    return written == n ? TRUE : FALSE;
}
