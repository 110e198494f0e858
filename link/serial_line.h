#pragma once
// Line settings of an open serial descriptor. Implemented per platform
// (serial_line_linux.cpp), apart from the rest of the serial backend because
// the kernel interface that sets any baud rate cannot share a file with <termios.h>.
#include "link/serial_port.h"
#include "platform/win_types.h"

enum SerialParityCode { SERIAL_NOPARITY = 0, SERIAL_ODDPARITY = 1, SERIAL_EVENPARITY = 2 };

// Parity code for the window's parity list index: 1 odd, 2 even, anything else none.
SerialParityCode SerialParityFromIndex(int parity);

// Configures a raw 8-bit line with the given rate, parity and stop bits, and
// reads the rate back. Every received byte is delivered as it arrived, one
// with a parity or framing error included. Flow control and special
// characters stay as they are, except software flow control, which is
// switched off. RateRefused when the driver refuses the settings (EINVAL) or
// runs the line at another rate; Failed when the descriptor takes no line
// settings at all (not a terminal, a vanished device), errno saying why.
// *rateRead (when given) holds the rate read back, 0 when none was.
SerialLineResult SerialSetLine(int fd, DWORD baudRate, SerialParityCode parity, bool twoStopBits,
                               DWORD* rateRead = nullptr);
