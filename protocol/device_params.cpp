/*
 * Translates the parameter block between its struct and its 36 wire bytes, one byte at a time, so
 * the host's byte order and struct layout do not matter. Encoding is the base for the rest:
 * comparison and the CRC both work on encoded bytes. A changed block has to be sealed again before
 * its blockCrc is right.
 */
#include "protocol/device_params.h"

#include "link/crc16.h"

namespace {
// Low byte first: 9600 is 0x2580 and is stored as 80 25 00 00.
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
    p[3] = static_cast<std::uint8_t>((v >> 24) & 0xFF);
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
    // fit after moving 24 bits.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

bool operator==(const DeviceParams& a, const DeviceParams& b)
{
    // Equality covers the reserved bytes and blockCrc too, so two blocks with the same settings
    // differ when only one has been sealed.
    std::uint8_t ea[DEVICE_PARAMS_SIZE];
    std::uint8_t eb[DEVICE_PARAMS_SIZE];
    EncodeDeviceParams(a, ea);
    EncodeDeviceParams(b, eb);
    for (int i = 0; i < DEVICE_PARAMS_SIZE; ++i)
        if (ea[i] != eb[i])
            return false;
    return true;
}

void EncodeDeviceParams(const DeviceParams& params, std::uint8_t out[DEVICE_PARAMS_SIZE])
{
    PutU32(out + 0, params.rs485Baud);
    out[4] = params.rs485Parity;
    out[5] = params.rs485StopBits;
    out[6] = params.rs485Addr;
    out[7] = params.reserved7;
    PutU32(out + 8, params.rs232Baud);
    out[12] = params.rs232Parity;
    out[13] = params.rs232StopBits;
    out[14] = params.rs232Addr;
    out[15] = params.reserved15;
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i)
        out[16 + i] = params.hartAddr[i];
    out[24] = params.workMode;
    out[25] = params.hartInterval;
    // Low byte first: 0x0103 puts 03 in byte 26 and 01 in byte 27.
    out[26] = static_cast<std::uint8_t>(params.hartDataSel & 0xFF);
    out[27] = static_cast<std::uint8_t>(params.hartDataSel >> 8);
    out[28] = params.hartMaster;
    out[29] = params.highBaudRelay;
    out[30] = params.hartPreambles;
    out[31] = params.floatFormat;
    out[32] = params.hartErrorMode;
    out[33] = params.extendedModes;
    // The block's own CRC goes high byte first, unlike every other number on the wire.
    out[34] = static_cast<std::uint8_t>(params.blockCrc >> 8);
    out[35] = static_cast<std::uint8_t>(params.blockCrc & 0xFF);
}

DeviceParams DecodeDeviceParams(const std::uint8_t in[DEVICE_PARAMS_SIZE])
{
    // Values are taken as received, without range checks. blockCrc is kept as it came, so a caller
    // can compare it with DeviceParamsCrc.
    DeviceParams p;
    p.rs485Baud = GetU32(in + 0);
    p.rs485Parity = in[4];
    p.rs485StopBits = in[5];
    p.rs485Addr = in[6];
    p.reserved7 = in[7];
    p.rs232Baud = GetU32(in + 8);
    p.rs232Parity = in[12];
    p.rs232StopBits = in[13];
    p.rs232Addr = in[14];
    p.reserved15 = in[15];
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i)
        p.hartAddr[i] = in[16 + i];
    p.workMode = in[24];
    p.hartInterval = in[25];
    p.hartDataSel = static_cast<std::uint16_t>(in[26] | (in[27] << 8));
    p.hartMaster = in[28];
    p.highBaudRelay = in[29];
    p.hartPreambles = in[30];
    p.floatFormat = in[31];
    p.hartErrorMode = in[32];
    p.extendedModes = in[33];
    // The reverse of the order used for hartDataSel: bytes 12 34 give 0x1234.
    p.blockCrc = static_cast<std::uint16_t>((in[34] << 8) | in[35]);
    return p;
}

std::uint16_t DeviceParamsCrc(const DeviceParams& params)
{
    std::uint8_t bytes[DEVICE_PARAMS_SIZE];
    EncodeDeviceParams(params, bytes);
    // The last two bytes hold blockCrc itself and are left out, so an old value there has no
    // effect and sealing twice gives the same result.
    return Crc16Modbus(bytes, DEVICE_PARAMS_SIZE - 2);
}

void SealDeviceParams(DeviceParams& params) { params.blockCrc = DeviceParamsCrc(params); }
