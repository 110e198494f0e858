#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/crc16.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct CrcCase {
    Bytes data;
    std::uint16_t crc;
};

TEST(Crc16ModbusTest, KnownVectors)
{
    const std::string digits = "123456789";
    const CrcCase cases[] = {
        {Bytes(digits.begin(), digits.end()), 0x4B37},
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x0A84},  // goes out as 84 0A
        {{0x01, 0x03}, 0x2140},                           // the short reply 01 03 40 21
        {{0x01, 0xFE, 0x66}, 0x4AE0},                     // error reply 01 FE 66 E0 4A
        {{}, 0xFFFF},                                     // nothing: the initial value
    };
    for (const CrcCase& c : cases)
        EXPECT_EQ(Crc16Modbus(c.data.data(), c.data.size()), c.crc) << "length " << c.data.size();
}

TEST(Crc16ModbusTest, AFrameWithItsTrailerLowByteFirstChecksToZero)
{
    // The residue property catches a table or byte-order slip the vectors might miss.
    Bytes frame;
    for (int i = 0; i < 300; ++i)
        frame.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    const std::uint16_t crc = Crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    EXPECT_EQ(Crc16Modbus(frame.data(), frame.size()), 0);
}

}  // namespace
