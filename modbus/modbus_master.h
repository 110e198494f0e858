#pragma once
// One MODBUS RTU read over the tool's own serial link: the same open port,
// echo dropping, trace and vanished-device handling as the gateway exchange.
#include <cstdint>

#include "link/serial_port.h"
#include "modbus/modbus_frames.h"

// Receive deadline in ms after the request has left: the reply's wire time
// (ModbusReplySize(count)) plus the same turn-round allowance as the gateway
// exchange (TransactDeadlineMs).
std::int32_t ModbusDeadlineMs(float bitsPerChar, std::uint32_t baudRate, long count);

// Silence that ends a frame: 3.5 character times, at least 2 ms (a driver
// hands bytes over in chunks; above 19200 baud MODBUS itself fixes 1.75 ms).
std::int32_t ModbusSilenceMs(float bitsPerChar, std::uint32_t baudRate);

// Sends read on the open port at its present line settings and waits for
// the reply: it ends at its expected length (ModbusReplySize, or
// MODBUS_EXCEPTION_SIZE once an exception's function byte is seen), at a
// silence after bytes, or at the deadline. Whole copies of the request at
// the start are dropped (an echoing adapter). Shows nothing: the caller
// shows ModbusOutcomeText. Sets port.m_bGone and answers PortGone when the
// device vanished. Every frame goes to the trace observer of link/transact.h.
// Precondition: port.m_bOpen and CheckModbusRead(read) == None.
ModbusReply ModbusReadRegisters(CSerialPort& port, const ModbusRead& read);
