#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/params_text.h"

namespace {
const std::uint8_t EXAMPLE_BLOCK[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};

const char EXAMPLE_TEXT[] =
    "rs485Baud=9600\nrs485Parity=0\nrs485StopBits=1\nrs485Addr=1\n"
    "rs232Baud=9600\nrs232Parity=0\nrs232StopBits=1\nrs232Addr=1\n"
    "hartAddr1=0\nhartAddr2=255\nhartAddr3=255\nhartAddr4=255\n"
    "hartAddr5=255\nhartAddr6=255\nhartAddr7=255\nhartAddr8=255\n"
    "workMode=0\nhartInterval=25\nhartDataSel=1\nhartMaster=0\n"
    "highBaudRelay=0\nhartPreambles=5\nfloatFormat=0\nhartErrorMode=0\n"
    "extendedModes=1\nblockCrc=6947\n";

bool Apply(const std::string& text, DeviceParams& block, std::string& error)
{
    std::vector<ParamsTextSetting> settings;
    if (!ParseDeviceParamsText(text, settings, error))
        return false;
    ApplyDeviceParamsText(settings, block);
    return true;
}
}  // namespace

TEST(ParamsText, ExampleBlockPrintsEveryFieldInOffsetOrder)
{
    EXPECT_EQ(FormatDeviceParamsText(DecodeDeviceParams(EXAMPLE_BLOCK)), EXAMPLE_TEXT);
}

TEST(ParamsText, PrintedTextRebuildsTheBlock)
{
    DeviceParams block;  // all zero
    std::string error;
    ASSERT_TRUE(Apply(EXAMPLE_TEXT, block, error)) << error;
    EXPECT_TRUE(block == DecodeDeviceParams(EXAMPLE_BLOCK));
}

TEST(ParamsText, OnlyTheGivenFieldsChange)
{
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    block.reserved7 = 0x11;  // not part of the text: left as it is
    std::string error;
    const char* text =
        "# a comment\n"
        "\n"
        "   \t\n"
        "  rs232Baud = 115200 \r\n"
        "hartAddr8=3\r\n"
        "hartDataSel=65535\n"
        "blockCrc=4660";  // last line without newline
    ASSERT_TRUE(Apply(text, block, error)) << error;

    DeviceParams expected = DecodeDeviceParams(EXAMPLE_BLOCK);
    expected.reserved7 = 0x11;
    expected.rs232Baud = 115200;
    expected.hartAddr[7] = 3;
    expected.hartDataSel = 0xFFFF;
    expected.blockCrc = 0x1234;
    EXPECT_TRUE(block == expected);
    EXPECT_EQ(GetParamsTextField(block, FindParamsTextField("blockCrc")), 4660u);
}

TEST(ParamsText, LargestValueOfEachWidthIsAccepted)
{
    DeviceParams block;
    std::string error;
    ASSERT_TRUE(Apply("rs485Baud=4294967295\nhartInterval=255\nhartDataSel=65535\n", block, error))
        << error;
    EXPECT_EQ(block.rs485Baud, 0xFFFFFFFFu);
    EXPECT_EQ(block.hartInterval, 255);
    EXPECT_EQ(block.hartDataSel, 0xFFFF);
}

TEST(ParamsText, RefusalsNameTheLineAndApplyNothing)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"rs485Baud=1200\nrs485baud=9600\n",
         "line 2: unknown field \"rs485baud\": \"rs485baud=9600\""},
        {"rs485Baud=1200\nreserved7=0\n", "line 2: unknown field \"reserved7\": \"reserved7=0\""},
        {"# c\nrs485Baud 9600\n", "line 2: expected field=value: \"rs485Baud 9600\""},
        {"rs485Addr=\n", "line 1: \"\" is not a decimal number: \"rs485Addr=\""},
        {"rs485Addr=-1\n", "line 1: \"-1\" is not a decimal number: \"rs485Addr=-1\""},
        {"rs485Addr=0x10\n", "line 1: \"0x10\" is not a decimal number: \"rs485Addr=0x10\""},
        {"rs485Addr=1 2\n", "line 1: \"1 2\" is not a decimal number: \"rs485Addr=1 2\""},
        {"\n\nrs485Addr=256\n",
         "line 3: value out of range for rs485Addr (0..255): \"rs485Addr=256\""},
        {"hartDataSel=65536\n",
         "line 1: value out of range for hartDataSel (0..65535): \"hartDataSel=65536\""},
        {"rs232Baud=4294967296\n",
         "line 1: value out of range for rs232Baud (0..4294967295): \"rs232Baud=4294967296\""},
        {"rs232Baud=99999999999999999999999\n",
         "line 1: value out of range for rs232Baud (0..4294967295): "
         "\"rs232Baud=99999999999999999999999\""},
        {"workMode=1\r\nworkMode=2\r\n",
         "line 2: workMode was already given in line 1: \"workMode=2\""},
        {"=5\n", "line 1: unknown field \"\": \"=5\""},
    };
    for (const Case& c : cases) {
        DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
        std::vector<ParamsTextSetting> settings;
        std::string error;
        EXPECT_FALSE(ParseDeviceParamsText(c.text, settings, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
        EXPECT_TRUE(settings.empty()) << c.text;
        ApplyDeviceParamsText(settings, block);
        EXPECT_TRUE(block == DecodeDeviceParams(EXAMPLE_BLOCK)) << c.text;
    }
}

// A refused line may be a whole file on one line: only its first 80
// characters are quoted, cut before a character and never inside one.
TEST(ParamsText, RefusedLinesAreQuotedAtMost80Characters)
{
    const std::string a80(80, 'a');
    std::string han80;  // 80 three-byte characters
    for (int i = 0; i < 80; ++i)
        han80 += "参";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"80 characters are quoted whole", a80 + "\n", "line 1: expected field=value: \"" + a80 + "\""},
        {"81 lose the last", a80 + "b\n", "line 1: expected field=value: \"" + a80 + "…\""},
        {"a huge line", std::string(5000000, 'a') + "\n",
         "line 1: expected field=value: \"" + a80 + "…\""},
        {"three-byte characters count as one", han80 + "参\n",
         "line 1: expected field=value: \"" + han80 + "…\""},
        {"a cut never splits a character", std::string(79, 'a') + "参参\n",
         "line 1: expected field=value: \"" + std::string(79, 'a') + "参…\""},
        {"stray continuation bytes count alone", std::string(100, '\x80') + "\n",
         "line 1: expected field=value: \"" + std::string(80, '\x80') + "…\""},
        {"a long unknown name", std::string(100, 'n') + "=1\n",
         "line 1: unknown field \"" + std::string(80, 'n') + "…\": \"" + std::string(80, 'n') + "…\""},
        {"a long value", "rs485Addr=" + std::string(100, 'x') + "\n",
         "line 1: \"" + std::string(80, 'x') + "…\" is not a decimal number: \"rs485Addr=" +
             std::string(70, 'x') + "…\""},
    };
    for (const Case& c : cases) {
        std::vector<ParamsTextSetting> settings;
        std::string error;
        EXPECT_FALSE(ParseDeviceParamsText(c.text, settings, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}
