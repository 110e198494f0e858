/*
 * Checks that the 36-byte parameter block and the DeviceParams struct turn into each other without
 * loss. One known block is decoded and compared field by field, and further tests set single
 * fields or flip single bytes and look at the encoded result. Comparing with written-out bytes
 * matters, because a decoder and an encoder with the same mistake would still agree with each
 * other. The baud rates and the data selection are stored low byte first, the CRC high byte first.
 * The tests share only constant data and may run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "protocol/device_params.h"

namespace {
// 9600 8N1 on both ports, address 1; channel 1 at HART address 0 with all five
// values, the rest disabled; mode 0; 250 ms; primary master; 5 preambles;
// extended modes offered. The last two bytes are its CRC, high byte first.
const std::uint8_t EXAMPLE[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};

// Writes the fields as they stand, blockCrc included. Nothing is sealed here, so a test that wants
// a fresh CRC has to call SealDeviceParams first.
std::vector<std::uint8_t> Encoded(const DeviceParams& p)
{
    std::vector<std::uint8_t> out(DEVICE_PARAMS_SIZE);
    EncodeDeviceParams(p, out.data());
    return out;
}
}  // namespace

TEST(DeviceParams, WorkedExampleDecodesToItsFieldsAndBack)
{
    DeviceParams p = DecodeDeviceParams(EXAMPLE);
    // 80 25 00 00 read from the low byte up is 0x2580, or 9600.
    EXPECT_EQ(p.rs485Baud, 9600u);
    EXPECT_EQ(p.rs485Parity, 0);
    EXPECT_EQ(p.rs485StopBits, 1);
    EXPECT_EQ(p.rs485Addr, 1);
    EXPECT_EQ(p.rs232Baud, 9600u);
    EXPECT_EQ(p.rs232StopBits, 1);
    EXPECT_EQ(p.rs232Addr, 1);
    EXPECT_EQ(p.hartAddr[0], 0);
    for (int i = 1; i < DEVICE_HART_CHANNELS; ++i)
        EXPECT_EQ(p.hartAddr[i], 0xFF) << i;
    EXPECT_EQ(p.workMode, 0);
    // Byte 25 is 0x19, so 25 stands for the 250 ms of the example: the field counts in steps of 10
    // ms.
    EXPECT_EQ(p.hartInterval, 25);
    EXPECT_EQ(p.hartDataSel, 0x0001);
    EXPECT_EQ(p.hartMaster, 0);
    EXPECT_EQ(p.highBaudRelay, 0);
    EXPECT_EQ(p.hartPreambles, 5);
    EXPECT_EQ(p.floatFormat, 0);
    EXPECT_EQ(p.hartErrorMode, 0);
    EXPECT_EQ(p.extendedModes, 1);
    EXPECT_EQ(p.blockCrc, 0x1B23);
    EXPECT_EQ(Encoded(p), std::vector<std::uint8_t>(EXAMPLE, EXAMPLE + DEVICE_PARAMS_SIZE));
}

TEST(DeviceParams, SealStoresTheCrcHighByteFirst)
{
    DeviceParams p = DecodeDeviceParams(EXAMPLE);
    // Cleared so that 0x1B23 must come from the calculation and not from the value decoded with
    // the block.
    p.blockCrc = 0;
    EXPECT_EQ(DeviceParamsCrc(p), 0x1B23);
    SealDeviceParams(p);
    auto bytes = Encoded(p);
    EXPECT_EQ(bytes[34], 0x1B);
    EXPECT_EQ(bytes[35], 0x23);
    // The CRC covers bytes 0..33 only: its own bytes do not feed it.
    p.blockCrc = 0xABCD;
    EXPECT_EQ(DeviceParamsCrc(p), 0x1B23);
}

TEST(DeviceParams, BaudRatesAreLittleEndianOnBothPorts)
{
    struct Case {
        std::uint32_t baud;
        std::uint8_t bytes[4];
    };
    // The real rates contain zero bytes; 0x12345678 has four different ones, so any mix-up of
    // positions shows. For 115200, which is 0x0001C200, the bytes are 00 C2 01 00. The two ports
    // keep theirs at offsets 0 and 8.
    const Case cases[] = {{115200, {0x00, 0xC2, 0x01, 0x00}},
                          {600, {0x58, 0x02, 0x00, 0x00}},
                          {38400, {0x00, 0x96, 0x00, 0x00}},
                          {0x12345678, {0x78, 0x56, 0x34, 0x12}}};
    for (const Case& c : cases) {
        DeviceParams p;
        p.rs485Baud = c.baud;
        p.rs232Baud = c.baud;
        auto bytes = Encoded(p);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bytes[0 + i], c.bytes[i]) << c.baud << " rs485 byte " << i;
            EXPECT_EQ(bytes[8 + i], c.bytes[i]) << c.baud << " rs232 byte " << i;
        }
        EXPECT_EQ(DecodeDeviceParams(bytes.data()).rs485Baud, c.baud);
        EXPECT_EQ(DecodeDeviceParams(bytes.data()).rs232Baud, c.baud);
    }
}

TEST(DeviceParams, DataSelectionBitBelongsToItsChannel)
{
    // One bit at a time, with both bytes checked, so a bit that lands in the wrong byte or in both
    // is caught. Channel 10 gives 0x04 in byte 27 and 0 in byte 26.
    for (int ch = 0; ch < 16; ++ch) {
        DeviceParams p;
        p.hartDataSel = static_cast<std::uint16_t>(1u << ch);
        auto bytes = Encoded(p);
        EXPECT_EQ(bytes[26], ch < 8 ? (1u << ch) : 0u) << ch;
        EXPECT_EQ(bytes[27], ch < 8 ? 0u : (1u << (ch - 8))) << ch;
    }
}

// Every byte position is carried by exactly one field: a change anywhere
// survives decode and encode, and makes the blocks differ.
TEST(DeviceParams, EveryByteIsKeptOnDecodeIncludingReservedOnes)
{
    const DeviceParams base = DecodeDeviceParams(EXAMPLE);
    for (int i = 0; i < DEVICE_PARAMS_SIZE; ++i) {
        std::uint8_t bytes[DEVICE_PARAMS_SIZE];
        for (int k = 0; k < DEVICE_PARAMS_SIZE; ++k)
            bytes[k] = EXAMPLE[k];
        // XOR with a value other than zero changes the byte whatever it was. For bytes 34 and 35
        // this leaves a CRC that does not fit the block, so decoding must accept it as it is and
        // encoding must not recompute it.
        bytes[i] ^= 0x5A;
        DeviceParams p = DecodeDeviceParams(bytes);
        EXPECT_EQ(Encoded(p), std::vector<std::uint8_t>(bytes, bytes + DEVICE_PARAMS_SIZE)) << i;
        EXPECT_TRUE(p != base) << i;
    }
    EXPECT_TRUE(DecodeDeviceParams(EXAMPLE) == base);
}
