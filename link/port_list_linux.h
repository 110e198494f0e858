#pragma once
// Where the Linux port list comes from, with its roots injectable for tests.
#include <string>
#include <vector>

// The serial ports under these roots, in port-number order: real devices from
// <sysClassTty> (legacy ttyS entries without a UART dropped), symbolic links
// directly in <devDir> that point to a pseudo-terminal, and null-modem pairs
// such as tnt*. An unreadable folder contributes nothing.
std::vector<std::string> ListSerialPortsIn(const std::string& sysClassTty, const std::string& devDir);

// What port <name> is, read from these roots (see DescribeSerialPort): a
// symbolic link in <devDir> gives "→ " and where it leads; else the device
// behind <sysClassTty>/<name>: a USB device's manufacturer, product and
// serial number, or the driver's name. "" when nothing can be read.
std::string DescribeSerialPortIn(const std::string& sysClassTty, const std::string& devDir, const std::string& name);
