#pragma once
// The machine's serial ports, as names a port is opened by: ttyUSB0, ttyS1,
// ttyKT0 (without "/dev/") on Linux, COM3 on Windows.
#include <string>
#include <vector>

// Port number of a name: the decimal run starting at its first digit, as a
// signed 32-bit value (saturating); 0 when the name has no digit.
int PortNumber(const std::string& name);

// Puts names in order as they arrive from the system: each new name goes in
// before the first entry whose port number is not smaller than its own, or at
// the end when there is none. The result ascends by port number.
std::vector<std::string> OrderPortNames(const std::vector<std::string>& systemOrder);

// The system's serial ports in the order above. On Linux: see
// port_list_linux.h. On Windows: the value data under
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (COM3, COM12). Never fails: a list
// that cannot be read contributes nothing.
std::vector<std::string> ListSerialPorts();

// What a port is, for people choosing among several: on Linux the USB
// device's manufacturer, product and serial number, an on-board UART's
// driver, or "→ /dev/pts/3" for a link to a pseudo-terminal; on Windows the
// Ports class's friendly name ("USB-SERIAL CH340 (COM5)"). One line of
// printable text, "" when nothing is known. Never fails.
std::string DescribeSerialPort(const std::string& name);

// Text a device reports about itself made fit for one line: control
// characters (tabs and line ends included, C1 ones too), Unicode format
// characters (the bidirectional controls among them) and the line and
// paragraph separators become spaces, runs of spaces one, no space at either
// end; a byte that is no well-formed UTF-8 becomes U+FFFD; at most 80
// bytes, cut between UTF-8 characters.
std::string CleanPortDescription(const std::string& text);

// Whether a port's name can stand on a list line as it is: well-formed UTF-8
// without the characters CleanPortDescription turns into spaces. A port whose
// name fails is not listed: it could not be shown, typed or told apart.
bool PortNameFitsALine(const std::string& name);
