/*
 * Checks a block's baud rates before a write and compares the port settings of two blocks; both
 * functions only read their arguments.
 */
#include "protocol/write_checks.h"

const char* WriteRangeRefusal(const DeviceParams& block)
{
    if (block.rs485Baud < BAUD_RATE_MIN || block.rs485Baud > BAUD_RATE_MAX)
        return Text(TextKey::MsgRs485BaudRange);
    if (block.rs232Baud < BAUD_RATE_MIN || block.rs232Baud > BAUD_RATE_MAX)
        return Text(TextKey::MsgRs232BaudRange);
    // Reached only with both rates in range: an rs232Baud of 57600 is refused here in work mode 1
    // while highBaudRelay is 0, and passes otherwise.
    if (block.highBaudRelay == 0 && block.rs232Baud > RELAY_BAUD_MAX &&
        block.workMode == WORK_MODE_RS232_TO_RS485)
        return Text(TextKey::MsgRs232RelayBaud);
    return nullptr;
}

bool PortSettingsChanged(const DeviceParams& written, const DeviceParams& previous)
{
    return written.rs485Baud != previous.rs485Baud ||
           written.rs485Parity != previous.rs485Parity ||
           written.rs485StopBits != previous.rs485StopBits ||
           written.rs232Baud != previous.rs232Baud ||
           written.rs232Parity != previous.rs232Parity ||
           written.rs232StopBits != previous.rs232StopBits;
}
