#pragma once
// The gateway's whole configuration: one 36-byte block. Fields are plain
// members; the wire form is produced and read byte by byte at fixed offsets.
#include <cstdint>

constexpr int DEVICE_PARAMS_SIZE = 36;
constexpr int DEVICE_HART_CHANNELS = 8;

struct DeviceParams {
    std::uint32_t rs485Baud = 0;       // 0..3   little-endian
    std::uint8_t rs485Parity = 0;      // 4      0 None, 1 Odd, 2 Even
    std::uint8_t rs485StopBits = 0;    // 5      1 or 2
    std::uint8_t rs485Addr = 0;        // 6
    std::uint8_t reserved7 = 0;        // 7
    std::uint32_t rs232Baud = 0;       // 8..11
    std::uint8_t rs232Parity = 0;      // 12
    std::uint8_t rs232StopBits = 0;    // 13
    std::uint8_t rs232Addr = 0;        // 14
    std::uint8_t reserved15 = 0;       // 15
    std::uint8_t hartAddr[DEVICE_HART_CHANNELS] = {};  // 16..23, 0xFF = channel disabled
    std::uint8_t workMode = 0;         // 24
    std::uint8_t hartInterval = 0;     // 25     units of 10 ms
    std::uint16_t hartDataSel = 0;     // 26..27 bit i = channel i+1 delivers all five values
    std::uint8_t hartMaster = 0;       // 28
    std::uint8_t highBaudRelay = 0;    // 29     set by the gateway
    std::uint8_t hartPreambles = 0;    // 30
    std::uint8_t floatFormat = 0;      // 31
    std::uint8_t hartErrorMode = 0;    // 32
    std::uint8_t extendedModes = 0;    // 33     set by the gateway
    std::uint16_t blockCrc = 0;        // 34..35 stored high byte first
};

bool operator==(const DeviceParams& a, const DeviceParams& b);
inline bool operator!=(const DeviceParams& a, const DeviceParams& b) { return !(a == b); }

void EncodeDeviceParams(const DeviceParams& params, std::uint8_t out[DEVICE_PARAMS_SIZE]);
DeviceParams DecodeDeviceParams(const std::uint8_t in[DEVICE_PARAMS_SIZE]);

// CRC-16/MODBUS of encoded bytes 0..33.
std::uint16_t DeviceParamsCrc(const DeviceParams& params);
// Sets blockCrc to DeviceParamsCrc (stored high byte first on the wire).
void SealDeviceParams(DeviceParams& params);
