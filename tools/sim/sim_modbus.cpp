/*
 * Answers MODBUS register reads for a simulated gateway from its parameter block.
 * HandleModbusRequest filters a frame by work mode, address, function and count, then asks
 * SimModbusRegister for one register at a time. That turns the number into a channel and a
 * variable, and FloatRegister cuts the wanted half out of the value's four wire bytes.
 * SimServedBits chooses between the constant value and NaN, SimFloatWireBytes sets the byte order.
 * Nothing is cached, so a changed block shows in the next answer.
 */
#include "sim_modbus.h"

#include <cstring>
#include <string>

#include "sim_frames.h"
#include "sim_gateway.h"

namespace {
constexpr std::uint8_t FN_READ_HOLDING = 0x03;
constexpr std::uint8_t FN_READ_INPUT = 0x04;
constexpr std::uint8_t EXCEPTION_BIT = 0x80;
constexpr std::uint8_t EX_ILLEGAL_FUNCTION = 0x01;
constexpr std::uint8_t EX_ILLEGAL_ADDRESS = 0x02;
constexpr std::uint8_t EX_ILLEGAL_VALUE = 0x03;
// 125 registers are 250 data bytes, which fits the reply's one-byte byte count; 128 would be 256
// and wrap to 0.
constexpr unsigned long COUNT_MAX = 125;

constexpr std::uint8_t CHANNEL_DISABLED = 0xFF;
constexpr std::uint32_t QUIET_NAN = 0x7FC00000;

// Registers 0..15: each channel's PV, two registers a channel.
constexpr unsigned long PV_FIRST = 0;
// The END bounds are exclusive: eight channels give 16, so register 15 is the last one here.
constexpr unsigned long PV_END = PV_FIRST + 2 * DEVICE_HART_CHANNELS;
// Registers 100..179: each channel's five variables, ten registers a channel.
constexpr unsigned long ALL_FIRST = 100;
constexpr unsigned long ALL_STRIDE = 10;
constexpr unsigned long ALL_END = ALL_FIRST + ALL_STRIDE * DEVICE_HART_CHANNELS;
// Registers 1000..1124: each holds its own number, so that a whole read of
// 125 registers has somewhere to go and a master's offset shows.
constexpr unsigned long COUNTING_FIRST = 1000;
constexpr unsigned long COUNTING_END = COUNTING_FIRST + COUNT_MAX;

// Where each of a float's bytes A B C D (A most significant) goes on the
// wire, by floatFormat: wire byte k is the float's byte WIRE_ORDER[f][k].
constexpr int WIRE_ORDER[4][4] = {
    {0, 1, 2, 3},  // 0 ABCD
    {3, 2, 1, 0},  // 1 DCBA
    {1, 0, 3, 2},  // 2 BADC
    {2, 3, 0, 1},  // 3 CDAB
};

std::uint8_t MasterAddress(const SimGateway& g)
{
    return g.modbusPort == SimModbusPort::Rs232 ? g.block.rs232Addr : g.block.rs485Addr;
}

// One 16-bit half of a channel's float; channel counts from 1 and half is 0 or 1. PV of channel 1
// is 4.25, bits 40880000: in format 0 half 0 is 4088 and half 1 is 0000, in format 3 (CDAB) the
// two change places.
std::uint16_t FloatRegister(const SimGateway& g, int channel, SimVariable v, unsigned half)
{
    const bool failing = (g.failingChannels >> (channel - 1)) & 1;
    std::uint8_t wire[4];
    SimFloatWireBytes(SimServedBits(g.block, channel, v, failing), g.block.floatFormat, wire);
    // Registers go out high byte first, so the wire bytes pair up in order.
    return static_cast<std::uint16_t>(wire[2 * half] << 8 | wire[2 * half + 1]);
}

// An exception reply: function 06 comes back as 86, followed by the code. The trailer goes on
// last, behind the three bytes.
std::vector<std::uint8_t> Exception(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    std::vector<std::uint8_t> r = {address, static_cast<std::uint8_t>(function | EXCEPTION_BIT), code};
    AppendTrailer(r);
    return r;
}
}  // namespace

const char SIM_MODBUS_HELP[] =
    "MODBUS (a plant's master reading the gateway in work mode 0):\n"
    "  8-byte requests with a valid CRC are MODBUS RTU requests. They are answered\n"
    "  at the MODBUS address of the port given by --modbus-port (rs485Addr or\n"
    "  rs232Addr of the current block) and only while the block's workMode is 0;\n"
    "  in any other work mode, at another address and for the broadcast\n"
    "  address 0 the simulator stays silent. Functions 03 and 04 read the same\n"
    "  registers:\n"
    "    0..15      PV of channels 1..8, channel n at 2(n-1), two registers each\n"
    "    100..179   channel n at 100 + 10(n-1): AO, PV, SV, TV, QV, two registers\n"
    "               each, only for channels whose bit in hartDataSel is set\n"
    "    1000..1124 a counting area: register r holds the number r\n"
    "  Each value is a 32-bit float in the block's floatFormat (for the float's\n"
    "  bytes A B C D, A most significant: 0 ABCD sends A B C D, 1 DCBA sends\n"
    "  D C B A, 2 BADC sends B A D C, 3 CDAB sends C D A B); registers are sent\n"
    "  high byte first. Channel n's values: AO 2n+2 (4.0 for channel 1),\n"
    "  PV 3.25+n (4.25), SV 20.5+n (21.5), TV -(10n+0.75) (-10.75),\n"
    "  QV 1000+n/16 (1000.0625). A disabled channel (hartAddr 255) reads as NaN\n"
    "  (7FC00000). A channel given with --failing-channel reads as NaN when\n"
    "  hartErrorMode is 1; when it is 0 it keeps its last value, which, the\n"
    "  values being constant, is its usual value. Values, floatFormat, the\n"
    "  address and the work mode follow a written block at once, the port's\n"
    "  rate, parity and stop bits only a restart (see Restart above).\n"
    "  Exceptions: 01 for any other function, 03 for a count of 0 or over 125,\n"
    "  02 for a read that reaches any register outside the layout (or the five\n"
    "  values of a channel that has PV only).\n";

// For channels 1 to 8 every one of these values is exact in a float (quarters, halves and
// sixteenths), so a reading can be compared bit for bit.
float SimChannelValue(int channel, SimVariable variable)
{
    const float n = static_cast<float>(channel);
    switch (variable) {
    case SimVariable::Ao:
        return 2.0f * n + 2.0f;
    case SimVariable::Pv:
        return 3.25f + n;
    case SimVariable::Sv:
        return 20.5f + n;
    case SimVariable::Tv:
        return -(10.0f * n + 0.75f);
    case SimVariable::Qv:
        return 1000.0f + n / 16.0f;
    }
    return 0.0f;
}

std::uint32_t SimServedBits(const DeviceParams& block, int channel, SimVariable variable, bool failing)
{
    // A disabled channel is NaN whatever hartErrorMode says; a failing one only in mode 1. The
    // index needs channel to be 1 to 8, which is not checked here.
    if (block.hartAddr[channel - 1] == CHANNEL_DISABLED || (failing && block.hartErrorMode == 1))
        return QUIET_NAN;
    const float value = SimChannelValue(channel, variable);
    std::uint32_t bits = 0;
    // Copying the bytes gives the float's bit pattern; a cast to an integer would convert the
    // number instead, 4.25 to 4.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void SimFloatWireBytes(std::uint32_t bits, std::uint8_t floatFormat, std::uint8_t out[4])
{
    // Shifting takes the bytes out by significance, so the result does not depend on the host's
    // own byte order.
    const std::uint8_t abcd[4] = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                                  static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    // A format above 3 uses row 0, which also keeps the index inside the table. Bits 40880000 in
    // format 2 give 88 40 00 00.
    const int* order = WIRE_ORDER[floatFormat < 4 ? floatFormat : 0];
    for (int k = 0; k < 4; ++k)
        out[k] = abcd[order[k]];
}

// On false, value is left as it was.
bool SimModbusRegister(const SimGateway& g, unsigned long reg, std::uint16_t& value)
{
    if (reg >= PV_FIRST && reg < PV_END) {
        const unsigned long at = reg - PV_FIRST;
        // Register 5 gives channel 3 and half 1, the second register of that channel's PV.
        value = FloatRegister(g, static_cast<int>(at / 2) + 1, SimVariable::Pv, at % 2);
        return true;
    }
    if (reg >= ALL_FIRST && reg < ALL_END) {
        const unsigned long at = reg - ALL_FIRST;
        const int channel = static_cast<int>(at / ALL_STRIDE) + 1;
        // A channel without its bit in hartDataSel has no registers here, but its PV can still be
        // read in the first area.
        if (!((g.block.hartDataSel >> (channel - 1)) & 1))
            return false;
        // Register 113 is at 13: channel 2, offset 3 in its ten, so variable 1 (PV), half 1. The
        // cast relies on SimVariable listing the variables in register order.
        value = FloatRegister(g, channel, static_cast<SimVariable>(at % ALL_STRIDE / 2), at % 2);
        return true;
    }
    if (reg >= COUNTING_FIRST && reg < COUNTING_END) {
        value = static_cast<std::uint16_t>(reg);
        return true;
    }
    return false;
}

// Reads frame[0] to frame[5] by index, so the caller must pass a complete request; the two trailer
// bytes are not looked at here.
SimAnswer HandleModbusRequest(const SimGateway& g, const std::vector<std::uint8_t>& frame)
{
    SimAnswer a;
    const std::uint8_t to = frame[0];
    const std::uint8_t function = frame[1];
    // The two silent cases come before any exception, so a wrong function or count sent to another
    // address draws no reply.
    if (g.block.workMode != 0) {
        a.note = "MODBUS request in work mode " + std::to_string(g.block.workMode) + ", not answered";
        return a;
    }
    if (to != MasterAddress(g)) {
        a.note = "MODBUS request for address " + std::to_string(to) + ", not answered";
        return a;
    }
    if (function != FN_READ_HOLDING && function != FN_READ_INPUT) {
        a.note = "MODBUS function " + std::to_string(function) + ": exception 01";
        a.reply = Exception(to, function, EX_ILLEGAL_FUNCTION);
        return a;
    }
    const unsigned long first = static_cast<unsigned long>(frame[2]) << 8 | frame[3];
    const unsigned long count = static_cast<unsigned long>(frame[4]) << 8 | frame[5];
    if (count == 0 || count > COUNT_MAX) {
        a.note = "MODBUS read of " + std::to_string(count) + " registers: exception 03";
        a.reply = Exception(to, function, EX_ILLEGAL_VALUE);
        return a;
    }
    std::vector<std::uint8_t> r = {to, function, static_cast<std::uint8_t>(2 * count)};
    // The sum is made in unsigned long, so a start near 65535 runs past the 16-bit range instead
    // of wrapping round to register 0.
    for (unsigned long reg = first; reg < first + count; ++reg) {
        std::uint16_t value = 0;
        // One register outside the layout drops the whole reply: a read of 20 from 0 stops at
        // register 16 and gives exception 02, not 16 values.
        if (!SimModbusRegister(g, reg, value)) {
            a.note = "MODBUS read of " + std::to_string(count) + " from " + std::to_string(first) +
                     " reaches register " + std::to_string(reg) + ": exception 02";
            a.reply = Exception(to, function, EX_ILLEGAL_ADDRESS);
            return a;
        }
        r.push_back(static_cast<std::uint8_t>(value >> 8));
        r.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    AppendTrailer(r);
    a.reply = std::move(r);
    // Set for a reply that carries registers; exceptions and silence return without touching it.
    a.readReply = true;
    a.note = "MODBUS read of " + std::to_string(count) + " from " + std::to_string(first);
    return a;
}
