#pragma once
// The few line operations the exchange needs on an open port. Implemented per
// platform (serial_posix.cpp here).
#include <cstdint>

#include "link/serial_port.h"

// Discards both queues and aborts pending transfers.
void SerialPurge(CSerialPort& port);

// Clears the line's error state; what it reports is ignored.
void SerialClearErrors(CSerialPort& port);

// Bytes waiting in the input queue; 0 when none or when the device is gone.
int SerialBytesWaiting(CSerialPort& port);

// Reads up to max bytes without waiting; returns the count read (0 when none,
// on error, or when the device has vanished).
int SerialReadNow(CSerialPort& port, std::uint8_t* buf, int max);

// Writes n bytes and waits until they have left the line, bounded by the write
// time-out (n × multiplier + 250 ms). Returns TRUE when all bytes were sent in time.
BOOL SerialWriteAll(CSerialPort& port, const std::uint8_t* data, std::uint32_t n);
