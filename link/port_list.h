#pragma once
// The machine's serial ports, as names without "/dev/" (ttyUSB0, ttyS1, ttyKT0).
#include <string>
#include <vector>

// Port number of a name: the decimal run starting at its first digit, as a
// signed 32-bit value (saturating); 0 when the name has no digit.
int PortNumber(const std::string& name);

// Puts names in order as they arrive from the system: each new name goes in
// before the first entry whose port number is not smaller than its own, or at
// the end when there is none. The result ascends by port number.
std::vector<std::string> OrderPortNames(const std::vector<std::string>& systemOrder);

// The system's serial ports in the order above: real devices from
// <sysClassTty> (legacy ttyS entries without a UART dropped), symbolic links
// directly in <devDir> that point to a pseudo-terminal, and null-modem pairs
// such as tnt*. Never fails: an unreadable folder contributes nothing.
std::vector<std::string> ListSerialPorts(const std::string& sysClassTty = "/sys/class/tty",
                                         const std::string& devDir = "/dev");
