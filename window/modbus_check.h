#pragma once
// The MODBUS check's rules that need no port and no window: what the fields
// say, the results table, the status line. The window's logic
// (dlg_modbus_check.cpp) joins them to the port and the front end.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "modbus/modbus_frames.h"
#include "window/modbus_check_controls.h"

constexpr int CHECK_INTERVAL_MIN_MS = 100;
// A first opening shows these.
constexpr int CHECK_DEFAULT_COUNT = 10;
constexpr int CHECK_DEFAULT_INTERVAL_MS = 1000;

// The gateway ports, in the order of the check's port list.
enum class CheckGatewayPort { Rs485 = 0, Rs232 = 1 };

// The line the check talks on: rate, and parity and stop bits as list indexes.
struct CheckLine {
    std::uint32_t baud = 0;
    int parity = 0;
    int stopBits = 0;
    bool operator==(const CheckLine& other) const
    {
        return baud == other.baud && parity == other.parity && stopBits == other.stopBits;
    }
    bool operator!=(const CheckLine& other) const { return !(*this == other); }
};

// What the check window's fields hold, as texts and list indexes.
struct CheckFields {
    std::string baud;  // the rate list's text
    int parity = -1;
    int stopBits = -1;
    std::string address;
    int function = -1;  // index of the function list: 0 = 03, 1 = 04
    std::string start;
    std::string count;
    std::string interval;
};

// One check as the fields ask for it.
struct CheckRequest {
    CheckLine line;
    ModbusRead read;
    int intervalMs = CHECK_DEFAULT_INTERVAL_MS;
};

// Why the fields cannot be used: the field to correct and the message, or
// field 0 when they can.
struct CheckRefusal {
    int field = 0;
    std::string message;
};

// Reads the fields; the interval counts only for polling. Numbers are read
// as the form's edits are (ReadEditInt): text in a number field is refused,
// as are an address outside 1..247, a count outside 1..125, a first register
// outside 0..65535, a read past register 65535 and an interval below 100 ms.
CheckRefusal ReadCheckFields(const CheckFields& fields, bool polling, CheckRequest& request);

// The registers as a master's table: per register its number as masters
// write it, hex, unsigned and signed; per pair (n, n+1) the float in the four
// orders, and with unsigned32 the pair as unsigned 32-bit in the four orders
// (the last register has no pair: those cells stay empty). floatFormat is
// the form's choice (0..3, else none): its float column is marked.
ModbusCheckTable MakeCheckTable(const ModbusRead& read, const std::vector<std::uint16_t>& registers,
                                int floatFormat, bool unsigned32);

// The status line: the local time of the reply, then its outcome
// (ModbusOutcomeText, or how many registers came), and while polling the
// interval.
std::string CheckStatusText(std::time_t when, const ModbusReply& reply, const std::string& portName,
                            bool polling, int intervalMs);
