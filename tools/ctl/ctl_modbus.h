#pragma once
// kt5530ctl modbus: one read of registers, or a poll of them, as a table.
#include <cstdint>
#include <string>
#include <vector>

#include "ctl_options.h"
#include "modbus/modbus_frames.h"

// The table of one answer, tab-separated: a header line and a line per
// register (notation, number, hex, unsigned, signed); with two registers or
// more a header line and a line per pair n,n+1 (notation and numbers of the
// first, then the float in each order asked for, floatOrder -1 for all four,
// then with ints the unsigned 32-bit value in the same orders).
std::string ModbusTableText(const ModbusRead& read, const std::vector<std::uint16_t>& registers, int floatOrder,
                            bool ints);

// Returns the exit status: 0 when every round was answered, 1 when a round
// failed (the message on standard error) or the port could not be opened.
int RunModbus(const CtlOptions& options);
