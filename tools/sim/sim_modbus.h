#pragma once
// The simulated gateway as a plant's MODBUS master sees it in work mode 0:
// reads of holding (03) and input (04) registers in the simulator's own
// register layout, its HART channels' values encoded in the block's float
// byte order. The layout is the simulator's, not the gateway's.
#include <cstdint>
#include <vector>

#include "protocol/device_params.h"

struct SimGateway;
struct SimAnswer;

// The gateway port the simulator stands for: its MODBUS address and, after
// a restart, its line settings come from that port's fields of the block.
enum class SimModbusPort { Rs485, Rs232 };

// The variables of a channel whose data selection says all five, in the
// order of its registers.
enum class SimVariable { Ao, Pv, Sv, Tv, Qv };

// The layout, for --help and the design note.
extern const char SIM_MODBUS_HELP[];

// A channel's simulated value (channel 1..8), as the gateway last read it
// from the instrument: constant, so that a master's reading can be checked
// against the numbers in --help.
float SimChannelValue(int channel, SimVariable variable);

// The IEEE-754 bits the gateway serves for a channel's variable under the
// block: a quiet NaN (7FC00000) for a disabled channel and, when its
// hartErrorMode is 1, for a failing one; otherwise its value (hartErrorMode 0
// keeps the last value, which for constant values is the value itself).
std::uint32_t SimServedBits(const DeviceParams& block, int channel, SimVariable variable, bool failing);

// The four wire bytes of a float's bits in the block's floatFormat (0 ABCD,
// 1 DCBA, 2 BADC, 3 CDAB; any other value as 0).
void SimFloatWireBytes(std::uint32_t bits, std::uint8_t floatFormat, std::uint8_t out[4]);

// The register reg of the layout; false when the layout has no such
// register (or a channel's five values are not served).
bool SimModbusRegister(const SimGateway& gateway, unsigned long reg, std::uint16_t& value);

// The answer to an 8-byte MODBUS request: a reply, an exception or silence.
SimAnswer HandleModbusRequest(const SimGateway& gateway, const std::vector<std::uint8_t>& frame);
