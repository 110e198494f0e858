#pragma once
// The simulator's end of the serial line: a pseudo-terminal it creates
// (Linux), or a serial port opened through the tool's own core (its line
// setting, reads and timed writes). Platform parts in sim_line_posix.cpp and
// sim_line_win32.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/serial_port.h"

struct SimLine {
    CSerialPort port;  // where requests arrive and replies go (a pty's master side)
    SerialHandle ptyClient = SERIAL_NO_HANDLE;  // pty only: kept open so the line survives between clients
    bool isPty = false;
    std::string path;  // what a client opens
};

// True where the simulator can make its own pseudo-terminal (and --link it).
extern const bool SIM_HAS_PSEUDO_TERMINALS;

// Creates a raw pseudo-terminal; path is its client side.
bool OpenPtyLine(SimLine& line, std::string& error);

// Opens a serial port by name or path (ttyUSB0, /dev/pts/3, COM7) with the
// core's OpenPort, raw, 8 data bits, at the given speed. parity: 0 none,
// 1 odd, 2 even; stopBits 1 or 2. On failure the core has shown why.
bool OpenDeviceLine(SimLine& line, const std::string& name, unsigned baud, int parity, int stopBits);

void CloseLine(SimLine& line);

// Waits up to timeoutMs for input, then reads what is there. Returns the count
// read (0 when nothing came or a stop was asked for), -1 when the line is gone.
int ReadLine(SimLine& line, std::uint8_t* buf, std::size_t max, int timeoutMs);

// Writes all n bytes with the core's timed write (bounded by the line's write
// time-out); false when the line would not take them in time.
bool WriteLine(SimLine& line, const std::uint8_t* data, std::size_t n);

// The speed and stop bits (1 or 2) the client has set its end of the line to.
// Known only on our own pseudo-terminal (Linux), where nothing else makes a
// wrong speed show; false elsewhere: on a real port the line itself garbles.
bool ReadClientLine(const SimLine& line, unsigned& baud, int& stopBits);

// Publishes target under the name link as a symbolic link (Linux only). An
// existing symbolic link there is replaced; anything else is refused.
bool PublishLink(const std::string& link, const std::string& target, std::string& error);
// Removes link if it still points to target.
void RemoveLink(const std::string& link, const std::string& target);

// SIGINT, SIGTERM and SIGHUP (Ctrl+C and closing the console on Windows)
// ask the main loop to stop instead of ending the process.
void InstallStopSignals();
bool StopRequested();

// SIGUSR1 (Linux) asks for a restart, as a power cycle of the gateway: true
// once for each request, which it then clears. Never on Windows, where
// --restart-after-write does it.
bool TakeRestartRequest();
