// ReadDeviceParams and WriteDeviceParams over a real pseudo-terminal, with the
// gateway simulator on the other end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "protocol/device_commands.h"
#include "protocol/params_text.h"
#include "support/message_recorder.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {
// The block the simulator holds when it starts: the read test expects it back, and after a refused
// write the block file must still contain it.
const std::uint8_t EXAMPLE_BLOCK[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};

// A block no gateway would send, to see that a refused read leaves it alone.
DeviceParams Sentinel()
{
    // The fields not set here keep their defaults, so two calls give equal blocks and a test can
    // compare with a fresh one.
    DeviceParams p;
    p.rs485Baud = 0xDEADBEEF;
    p.hartAddr[3] = 0x42;
    return p;
}

// A simulator with its own block file and a port opened on it. The order of the members matters:
// blockFile is made from dir, and destruction runs backwards, so the simulator goes before the
// directory its file is in. The port is opened only if the simulator started, so a test must check
// opened before using it.
struct Gateway {
    explicit Gateway(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--block-file", blockFile};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProcess>(args);
        if (sim->started())
            opened = OpenPort(port, sim->path(), 9600, 0, 0) == TRUE;
    }
    ~Gateway()
    {
        // Runs before any member is destroyed, so the port is closed while the simulator object
        // still exists.
        if (port.m_bOpen)
            ClosePort(port);
    }
    TempDir dir;
    std::string blockFile = dir.file("block.txt");
    std::unique_ptr<SimProcess> sim;
    CSerialPort port;
    bool opened = false;
};
}  // namespace

TEST(DeviceCommands, ReadTakesTheBlockFromTheReply)
{
    // With 6, surplus bytes follow the reply. They must neither fail the read nor change the
    // block.
    for (const char* trailing : {"0", "6"}) {
        Gateway g({"--trailing", trailing});
        ASSERT_TRUE(g.opened) << g.sim->stderrText();
        MessageRecorder messages;
        DeviceParams block = Sentinel();
        EXPECT_EQ(ReadDeviceParams(g.port, block), TRUE);
        EXPECT_TRUE(block == DecodeDeviceParams(EXAMPLE_BLOCK)) << trailing;
        EXPECT_TRUE(messages.texts().empty());
    }
}

TEST(DeviceCommands, ShortReadReplyIsRefusedAndTheBlockKept)
{
    // A full reply is 41 bytes: 3 of header, the 36 of the block and 2 of CRC. With 40 just one is
    // missing, and even then no field may be taken over.
    for (const char* length : {"5", "40"}) {
        Gateway g({"--short-read", length});
        ASSERT_TRUE(g.opened) << g.sim->stderrText();
        MessageRecorder messages;
        DeviceParams block = Sentinel();
        EXPECT_EQ(ReadDeviceParams(g.port, block), FALSE);
        EXPECT_TRUE(block == Sentinel()) << length;
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, "数据接收错误（参数块不完整）！");
        EXPECT_EQ(messages.messages()[0].type, MB_ICONEXCLAMATION);
    }
}

TEST(DeviceCommands, WriteSealsTheBlockAndTheGatewayStoresIt)
{
    Gateway g({"--addr", "9"});
    ASSERT_TRUE(g.opened) << g.sim->stderrText();
    MessageRecorder messages;
    // Has to match the --addr given to the simulator above.
    g.port.m_nAddress = 9;
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    block.rs485Addr = 17;
    block.hartAddr[4] = 6;
    // Cleared so that a correct CRC afterwards can only come from WriteDeviceParams, which seals
    // the caller's block in place.
    block.blockCrc = 0;
    EXPECT_EQ(WriteDeviceParams(g.port, block), TRUE);
    EXPECT_EQ(block.blockCrc, DeviceParamsCrc(block));
    EXPECT_EQ(ReadWholeFile(g.blockFile), FormatDeviceParamsText(block));
    EXPECT_TRUE(messages.texts().empty());

    DeviceParams back;
    EXPECT_EQ(ReadDeviceParams(g.port, back), TRUE);
    EXPECT_TRUE(back == block);
}

TEST(DeviceCommands, RefusedWriteIsReported)
{
    Gateway g;
    ASSERT_TRUE(g.opened) << g.sim->stderrText();
    MessageRecorder messages;
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    // The gateway refuses this value although the block is sealed properly, so the failure comes
    // from its parameter check and not from the CRC.
    block.floatFormat = 9;
    EXPECT_EQ(WriteDeviceParams(g.port, block), FALSE);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"参数检查错误！"});
    EXPECT_EQ(ReadWholeFile(g.blockFile), FormatDeviceParamsText(DecodeDeviceParams(EXAMPLE_BLOCK)));
}
