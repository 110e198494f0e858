/*
 * Checks a written parameter block against fixed limits and against the simulator's own block, and
 * returns the reason for the first rule it breaks, or an empty string when the block passes.
 * Single fields go through a table of ranges first. The rules that tie fields to each other or to
 * the own block follow, and the checksum comes last.
 */
#include "sim_block_check.h"

#include <cstdint>

#include "protocol/params_text.h"

namespace {
struct FieldRange {
    const char* field;
    std::uint32_t min;
    std::uint32_t max;
};

// Both ends are allowed. The 0xFF limit on hartDataSel keeps its high byte, reserved byte 27, at
// 0: 256 is refused as outside 0..255.
constexpr FieldRange WRITE_RANGES[] = {
    {"rs485Baud", 600, 115200},  {"rs485Parity", 0, 2},   {"rs485StopBits", 1, 2},
    {"rs485Addr", 1, 247},       {"rs232Baud", 600, 115200}, {"rs232Parity", 0, 2},
    {"rs232StopBits", 1, 2},     {"rs232Addr", 1, 247},   {"workMode", 0, 3},
    {"hartDataSel", 0, 0xFF},    {"hartMaster", 0, 1},    {"hartPreambles", 4, 10},
    {"floatFormat", 0, 3},       {"hartErrorMode", 0, 1},
};

// Capabilities of the gateway's hardware: a block must carry them as the gateway reported them.
constexpr const char* GATEWAY_OWNED[] = {"highBaudRelay", "extendedModes"};

constexpr std::uint8_t HART_CHANNEL_DISABLED = 0xFF;
constexpr std::uint8_t HART_ADDR_MAX = 15;
constexpr std::uint32_t RS232_RELAY_MAX_BAUD = 38400;
}  // namespace

// The limits are written out by hand here, so a change to the table or to a check below needs the
// same change in this text.
const char SIM_BLOCK_CHECKS_HELP[] =
    "A written block is refused (FE 67) when:\n"
    "  rs485Baud/rs232Baud is outside 600..115200, a parity outside 0..2,\n"
    "  stop bits outside 1..2, a MODBUS address outside 1..247,\n"
    "  a HART address neither 0..15 nor 255, workMode outside 0..3,\n"
    "  hartMaster outside 0..1, hartPreambles outside 4..10,\n"
    "  floatFormat outside 0..3, hartErrorMode outside 0..1;\n"
    "  the reserved bytes 7, 15 or 27 (bits 8..15 of hartDataSel) are not 0;\n"
    "  highBaudRelay or extendedModes differ from the simulator's own values;\n"
    "  workMode is 1 or 2 while extendedModes is 0 (only modes 0 and 3 offered);\n"
    "  rs232Baud is above 38400 in workMode 1 while highBaudRelay is 0;\n"
    "  blockCrc (high byte first) does not match bytes 0..33.\n"
    "hartInterval takes any value.\n";

std::string CheckWrittenBlock(const DeviceParams& written, const DeviceParams& own)
{
    for (const FieldRange& r : WRITE_RANGES) {
        std::uint32_t v = GetParamsTextField(written, FindParamsTextField(r.field));
        if (v < r.min || v > r.max)
            return std::string(r.field) + "=" + std::to_string(v) + " outside " +
                   std::to_string(r.min) + ".." + std::to_string(r.max);
    }
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i) {
        std::uint8_t a = written.hartAddr[i];
        // A 16 at index 0 is refused as hartAddr1=16, while 255 passes as a disabled channel.
        if (a > HART_ADDR_MAX && a != HART_CHANNEL_DISABLED)
            return "hartAddr" + std::to_string(i + 1) + "=" + std::to_string(a) +
                   " neither 0..15 nor 255";
    }
    if (written.reserved7 != 0 || written.reserved15 != 0)
        return "reserved byte 7 or 15 not 0";
    for (const char* name : GATEWAY_OWNED) {
        int f = FindParamsTextField(name);
        if (GetParamsTextField(written, f) != GetParamsTextField(own, f))
            return std::string(name) + " differs from the gateway's own value " +
                   std::to_string(GetParamsTextField(own, f));
    }
    // The loop above has shown that both blocks agree on extendedModes and highBaudRelay, so own
    // speaks for either from here on.
    if (own.extendedModes == 0 && (written.workMode == 1 || written.workMode == 2))
        return "workMode " + std::to_string(written.workMode) + " not offered";
    // 57600 is within the table's range and passes in workMode 0, but not in workMode 1 while
    // highBaudRelay is 0.
    if (own.highBaudRelay == 0 && written.workMode == 1 && written.rs232Baud > RS232_RELAY_MAX_BAUD)
        return "rs232Baud above 38400 in workMode 1";
    // Checked last, so a block with both a bad field and a bad checksum is reported by its field.
    if (written.blockCrc != DeviceParamsCrc(written))
        return "blockCrc does not match";
    return {};
}
