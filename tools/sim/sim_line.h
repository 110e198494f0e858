#pragma once
// The simulator's end of the serial line: a pseudo-terminal it creates, or a
// real serial port. Implemented in sim_line_posix.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

struct SimLine {
    int fd = -1;        // where requests arrive and replies go
    int slaveFd = -1;   // pseudo-terminal only: kept open so the line survives between clients
    bool isPty = false;
    std::string path;   // what a client opens
};

// Creates a raw pseudo-terminal; path is its client side.
bool OpenPtyLine(SimLine& line, std::string& error);

// Opens a real serial port, raw, 8 data bits, at the given speed.
// parity: 0 none, 1 odd, 2 even; stopBits 1 or 2.
bool OpenDeviceLine(SimLine& line, const std::string& path, unsigned baud, int parity,
                    int stopBits, std::string& error);

void CloseLine(SimLine& line);

// Waits up to timeoutMs for input, then reads what is there. Returns the count
// read (0 when nothing came or a signal interrupted the wait), -1 when the
// line is gone.
int ReadLine(SimLine& line, std::uint8_t* buf, std::size_t max, int timeoutMs);

// Writes all n bytes; false when the line would not take them within timeoutMs.
bool WriteLine(SimLine& line, const std::uint8_t* data, std::size_t n, int timeoutMs);

// Sets the line speed, the rates without a classic constant included.
bool SetLineSpeed(int fd, unsigned baud);

// Publishes target under the name link as a symbolic link. An existing
// symbolic link there is replaced; anything else is refused.
bool PublishLink(const std::string& link, const std::string& target, std::string& error);
// Removes link if it still points to target.
void RemoveLink(const std::string& link, const std::string& target);

// SIGINT and SIGTERM ask the main loop to stop instead of ending the process.
void InstallStopSignals();
bool StopRequested();
