// The portable part of the serial port record: line arithmetic that every
// platform backend shares.
#include "link/serial_line.h"
#include "link/serial_port.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/app_message_box.h"
#include "texts/texts.h"

namespace {

// Truncates toward zero into 32 unsigned bits; a rate of 0 gives an infinite
// quotient, which must not become undefined behaviour.
DWORD TruncToDword(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<DWORD>(v);
}

}  // namespace

SerialParityCode SerialParityFromIndex(int parity)
{
    if (parity == 1)
        return SERIAL_ODDPARITY;
    if (parity == 2)
        return SERIAL_EVENPARITY;
    return SERIAL_NOPARITY;
}

float SerialBitsPerChar(int parity, int stopBits)
{
    // Start bit, 8 data bits and one stop bit; a parity bit and a second stop bit add one each.
    float bits = SerialParityFromIndex(parity) == SERIAL_NOPARITY ? 10.0f : 11.0f;
    if (stopBits == 1)
        bits += 1.0f;
    return bits;
}

DWORD SerialWriteTimeoutMultiplier(float bitsPerChar, DWORD baudRate)
{
    // One character time in whole milliseconds, raised to the next whole number;
    // the tiny addend leaves a quotient that is already whole unchanged.
    return TruncToDword(static_cast<double>(bitsPerChar) * 1000.0 / baudRate + 0.999999999999);
}

std::string SerialLineRefusedText(DWORD asked, DWORD rateRead)
{
    std::string text = Text(TextKey::MsgPortStateError);
    // A speed the driver silently replaced: the technician learns it was the rate.
    if (rateRead != 0 && rateRead != asked)
        text += TextWith(TextKey::MsgRateReplaced, {std::to_string(asked), std::to_string(rateRead)});
    return text;
}

std::string SerialGoneText(const std::string& name) { return TextWith(TextKey::MsgPortGone, {name}); }

bool SerialWin32ErrorMeansGone(DWORD error, SerialWin32Call call)
{
    for (DWORD gone : SERIAL_WIN32_GONE_ERRORS)
        if (error == gone)
            return true;
    if (call == SerialWin32Call::Data)
        for (DWORD gone : SERIAL_WIN32_GONE_DATA_ERRORS)
            if (error == gone)
                return true;
    return false;
}

// The platform opens quietly; the window and the tools want the message.
BOOL OpenPort(CSerialPort& port, std::string name, DWORD baudRate, int parity, int stopBits)
{
    SerialOpenFailure failure;
    if (OpenPortQuietly(port, std::move(name), baudRate, parity, stopBits, failure))
        return TRUE;
    AppMessageBox(failure.text, MB_ICONEXCLAMATION);
    return FALSE;
}

std::string SerialMissingOrBusyText(const std::string& path, SerialOpenRefusal refusal)
{
    // The first line stays as it always was; the second tells the technician
    // whether to plug the adapter in or to close the program that holds it.
    std::string text = TextWith(TextKey::MsgPortMissingOrBusy, {path});
    if (refusal == SerialOpenRefusal::NotPresent)
        text += std::string("\n") + Text(TextKey::MsgPortNotPresent);
    else if (refusal == SerialOpenRefusal::InUse)
        text += std::string("\n") + Text(TextKey::MsgPortInUse);
    return text;
}

SerialOpenRefusal SerialWin32OpenRefusal(DWORD error)
{
    switch (error) {
    case 2: return SerialOpenRefusal::NotPresent;
    case 5:
    case 32: return SerialOpenRefusal::InUse;
    default: return SerialOpenRefusal::Unknown;
    }
}
