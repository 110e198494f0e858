/*
 * Checks the read and write requests byte for byte against complete frames. The builders leave the
 * two trailer bytes to be filled in afterwards, so each test passes the built frame through
 * Sealed, which adds the CRC, before comparing it with the expected bytes. The write test gets its
 * parameters by decoding the example block, so it also shows that decoding and encoding again give
 * back the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "link/crc16.h"
#include "protocol/frames.h"

namespace {
// The trailer as Transact writes it: CRC of all but the last two bytes, low byte first.
std::vector<std::uint8_t> Sealed(const std::uint8_t* frame, int n)
{
    // Works on a copy, so the caller's frame keeps its trailer as built. n must be at least 2.
    std::vector<std::uint8_t> out(frame, frame + n);
    std::uint16_t crc = Crc16Modbus(out.data(), out.size() - 2);
    out[n - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    out[n - 1] = static_cast<std::uint8_t>(crc >> 8);
    return out;
}

const std::uint8_t EXAMPLE_BLOCK[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};
}  // namespace

TEST(Frames, ReadRequestsAsSent)
{
    struct Case {
        std::int32_t address;
        std::vector<std::uint8_t> wire;
    };
    const Case cases[] = {
        {1, {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x01, 0xFD, 0x00, 0x24, 0xC8, 0x1B}},
        {0, {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x00, 0xFD, 0x00, 0x24, 0xC9, 0xE7}},
        // Only the low byte of the address travels.
        {0x101, {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x01, 0xFD, 0x00, 0x24, 0xC8, 0x1B}},
    };
    for (const Case& c : cases) {
        std::uint8_t frame[READ_REQUEST_SIZE];
        BuildReadRequest(frame, c.address);
        // The array starts uninitialised, so these zeros have to be written by the builder.
        EXPECT_EQ(frame[11], 0);
        EXPECT_EQ(frame[12], 0);
        EXPECT_EQ(Sealed(frame, READ_REQUEST_SIZE), c.wire) << c.address;
    }
}

TEST(Frames, WriteRequestCarriesTheBlockAsSent)
{
    std::vector<std::uint8_t> wire = {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x01, 0xFE, 0x00, 0x24};
    wire.insert(wire.end(), EXAMPLE_BLOCK, EXAMPLE_BLOCK + DEVICE_PARAMS_SIZE);
    // CRC 0xCB9A, low byte first. The block's own checksum, 0x1B 0x23, stays in front of it as
    // data.
    wire.push_back(0x9A);
    wire.push_back(0xCB);

    std::uint8_t frame[WRITE_REQUEST_SIZE];
    BuildWriteRequest(frame, 1, DecodeDeviceParams(EXAMPLE_BLOCK));
    EXPECT_EQ(Sealed(frame, WRITE_REQUEST_SIZE), wire);
}
