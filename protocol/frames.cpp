#include "protocol/frames.h"

namespace {
void PutHeader(std::uint8_t* out, std::int32_t address, std::uint8_t command)
{
    for (int i = 0; i < FRAME_TAG_SIZE; ++i)
        out[i] = static_cast<std::uint8_t>(FRAME_TAG[i]);
    out[7] = static_cast<std::uint8_t>(address & 0xFF);  // only the low byte travels
    out[8] = command;
    // Length of the block, 16-bit: 0x0024 = 36.
    out[9] = 0x00;
    out[10] = static_cast<std::uint8_t>(DEVICE_PARAMS_SIZE);
}
}  // namespace

void BuildReadRequest(std::uint8_t out[READ_REQUEST_SIZE], std::int32_t address)
{
    PutHeader(out, address, CMD_READ_PARAMS);
    out[11] = 0;  // trailer, filled by Transact
    out[12] = 0;
}

void BuildWriteRequest(std::uint8_t out[WRITE_REQUEST_SIZE], std::int32_t address,
                       const DeviceParams& sealedBlock)
{
    PutHeader(out, address, CMD_WRITE_PARAMS);
    EncodeDeviceParams(sealedBlock, out + FRAME_HEADER_SIZE);
    out[47] = 0;  // trailer, filled by Transact
    out[48] = 0;
}
