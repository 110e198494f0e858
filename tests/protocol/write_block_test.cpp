// The block a write sends, prepared from the block read and the edited one.
#include <gtest/gtest.h>

#include "protocol/write_block.h"

namespace {
// Every block in this file starts from these values, so two blocks differ only in the fields a
// test sets afterwards.
DeviceParams Sample()
{
    DeviceParams p;
    p.rs485Baud = 4800;
    p.rs232Baud = 115200;
    p.rs485Addr = 17;
    p.hartAddr[3] = 0xFF;
    p.workMode = 2;
    p.hartPreambles = 10;
    return p;
}
}  // namespace

TEST(WriteBlock, KeepsTheGatewaysOwnBytesAndClearsTheReserved)
{
    DeviceParams read = Sample();
    read.highBaudRelay = 7;
    read.extendedModes = 9;
    read.reserved7 = 0x11;
    read.reserved15 = 0x22;
    read.hartDataSel = 0xFF00;
    read.blockCrc = 0x1234;
    DeviceParams edited = Sample();
    edited.highBaudRelay = 0;
    edited.extendedModes = 0;
    edited.reserved7 = 0x33;
    edited.reserved15 = 0x44;
    edited.hartDataSel = 0xAB5A;
    edited.rs485Addr = 99;

    // Each group of bytes has its own source: 7 and 9 come from read, the reserved bytes from
    // neither, and 0xAB5A in edited keeps only its low byte, 0x005A.
    const DeviceParams block = PrepareWriteBlock(read, edited);
    EXPECT_EQ(block.highBaudRelay, 7);
    EXPECT_EQ(block.extendedModes, 9);
    EXPECT_EQ(block.reserved7, 0);
    EXPECT_EQ(block.reserved15, 0);
    EXPECT_EQ(block.hartDataSel, 0x005A);
    EXPECT_EQ(block.rs485Addr, 99);
    // Starting from a copy of edited lets the last comparison catch a field wrongly taken from
    // read.
    DeviceParams expected = edited;
    expected.highBaudRelay = 7;
    expected.extendedModes = 9;
    expected.reserved7 = expected.reserved15 = 0;
    expected.hartDataSel = 0x005A;
    EXPECT_TRUE(block == expected) << "every other field is the edited one";
}
