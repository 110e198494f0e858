#pragma once
// The simulated gateway: its block, its address, and its answer to a request.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/device_params.h"
#include "sim_modbus.h"

struct SimGateway {
    DeviceParams block;
    std::uint8_t address = 1;
    SimModbusPort modbusPort = SimModbusPort::Rs485;  // the port a MODBUS master is on
    std::uint8_t failingChannels = 0;                  // bit n-1: channel n's instrument does not answer
};

struct SimAnswer {
    std::vector<std::uint8_t> reply;  // empty: the gateway stays silent
    bool readReply = false;           // a successful read reply
    bool stored = false;              // a written block replaced the gateway's own
    std::string note;                 // what happened, for the log
};

// How the gateway answers one whole request: its own (13 or 49 bytes from
// the tag on) or a MODBUS request (8 bytes, see sim_modbus.h).
SimAnswer HandleRequest(SimGateway& gateway, const std::vector<std::uint8_t>& frame);

// The block a fresh simulator starts from: both ports 9600 8N1 at address 1,
// channel 1 at HART address 0 with all five values, the rest disabled,
// work mode 0, 250 ms, primary master, 5 preambles, all work modes offered.
DeviceParams ExampleDeviceParams();

// 36 bytes written as hex digits; blanks, ':' and ',' between them are ignored.
bool ParseBlockHex(const std::string& text, DeviceParams& block, std::string& error);

enum class BlockFileLoad { Loaded, Missing, Refused };
// Applies the file's field=value lines over block. A file that cannot be read
// (a folder, say) or is larger than any block text is Refused. Without a blockCrc line the
// block is sealed; with one, that CRC is kept as written.
BlockFileLoad LoadBlockFile(const std::string& path, DeviceParams& block, std::string& error);
// Replaces the file with the block's text form, through a temporary file and a
// rename, keeping its permission bits.
bool SaveBlockFile(const std::string& path, const DeviceParams& block, std::string& error);
