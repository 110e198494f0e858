/*
 * Checks the text form of a parameter block in both directions: printing a block as name=value
 * lines, and parsing such lines into settings that are then applied to a block. Parsing and
 * applying are separate steps, and a refusal leaves the list of settings empty, so a text with one
 * bad line changes nothing in the block. The later tests fix the exact wording of refusals,
 * including how long or unreadable input is quoted, because users see these messages in a terminal
 * or a message box.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/params_text.h"

namespace {
// The rates and hartDataSel are stored low byte first: 0x80 0x25 is 0x2580 = 9600. The checksum in
// the last two bytes is the other way round: 0x1B 0x23 is 0x1B23 = 6947, as EXAMPLE_TEXT shows it.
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

std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Parses the whole text before touching the block, so on false the block is as it was and error
// says why.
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
    // Holds from an all-zero block because the bytes the text does not name, such as reserved7,
    // are zero in the example as well.
    EXPECT_TRUE(block == DecodeDeviceParams(EXAMPLE_BLOCK));
}

TEST(ParamsText, OnlyTheGivenFieldsChange)
{
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    block.reserved7 = 0x11;  // not part of the text: left as it is
    std::string error;
    // One text with the allowed variations: a comment, an empty line, a line of blanks, blanks
    // around name and value, and both kinds of line end.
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
    // 4660 is 0x1234. The given checksum is stored as it stands; applying the text does not
    // compute a new one for the changed fields.
    expected.blockCrc = 0x1234;
    EXPECT_TRUE(block == expected);
    EXPECT_EQ(GetParamsTextField(block, FindParamsTextField("blockCrc")), 4660u);
}

TEST(ParamsText, LargestValueOfEachWidthIsAccepted)
{
    DeviceParams block;
    std::string error;
    // One field of each width: four bytes, one byte and two bytes.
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
        // Several cases have a valid first line, such as rs485Baud=1200. Its setting must be gone
        // as well once a later line is refused.
        EXPECT_TRUE(settings.empty()) << c.text;
        // Applied in spite of the refusal, to show that a caller who ignores the result still
        // leaves the block unchanged.
        ApplyDeviceParamsText(settings, block);
        EXPECT_TRUE(block == DecodeDeviceParams(EXAMPLE_BLOCK)) << c.text;
    }
}

// A refused line may be a whole file on one line: only its first 80
// characters are quoted, cut before a character and never inside one.
TEST(ParamsText, RefusedLinesAreQuotedAtMost80Characters)
{
    const std::string a80(80, 'a');
    // 240 bytes but 80 characters, so a limit counted in bytes would cut it and fail the case
    // below.
    std::string han80;  // 80 three-byte characters
    for (int i = 0; i < 80; ++i)
        han80 += "参";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // The limit applies to what is shown, not to the input. A byte written as \x80 takes four
    // places, so 20 of them fill the 80. After 79 letters an escape would need 83 places and is
    // dropped whole; after 76 it just fits. Name, value and line are each cut on their own:
    // "rs485Addr=" uses 10 places of the line, which leaves 70 for the x's, while the value alone
    // shows 80.
    const Case cases[] = {
        {"80 characters are quoted whole", a80 + "\n", "line 1: expected field=value: \"" + a80 + "\""},
        {"81 lose the last", a80 + "b\n", "line 1: expected field=value: \"" + a80 + "…\""},
        {"a huge line", std::string(5000000, 'a') + "\n",
         "line 1: expected field=value: \"" + a80 + "…\""},
        {"three-byte characters count as one", han80 + "参\n",
         "line 1: expected field=value: \"" + han80 + "…\""},
        {"a cut never splits a character", std::string(79, 'a') + "参参\n",
         "line 1: expected field=value: \"" + std::string(79, 'a') + "参…\""},
        {"a stray continuation byte is shown as its four characters", std::string(100, '\x80') + "\n",
         "line 1: expected field=value: \"" + Repeated("\\x80", 20) + "…\""},
        {"an escape is never cut", std::string(79, 'a') + '\x01' + "\n",
         "line 1: expected field=value: \"" + std::string(79, 'a') + "…\""},
        {"an escape that fits is shown whole", std::string(76, 'a') + '\x01' + "\n",
         "line 1: expected field=value: \"" + std::string(76, 'a') + "\\x01\""},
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

// What a refusal quotes can be read in the message: nothing is lost at a NUL,
// nothing is invisible, no raw control byte or broken character reaches a
// terminal or a message box.
TEST(ParamsText, RefusedTextIsQuotedWithInvisibleBytesWrittenOut)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        // A std::string built with the s suffix keeps the bytes after a NUL; built from a plain
        // literal it would end at the first one.
        std::string text;
        std::string message;
    };
    // Only "\n" ends a line. Text with "\r" alone is therefore one line: the inner "\r" is written
    // out in the quote, and the last one is trimmed like a blank. Bytes that form no valid
    // character are written out one by one, and reading goes on right after them, so the "("
    // following 0xC3 stays visible. The UTF-16 refusals carry no line number, since they concern
    // the whole text.
    const Case cases[] = {
        {"a NUL", "rs485Addr=5\0\n"s,
         "line 1: \"5\\x00\" is not a decimal number: \"rs485Addr=5\\x00\""},
        {"lines ended by CR only", "rs485Addr=5\rworkMode=1\r",
         "line 1: \"5\\rworkMode=1\" is not a decimal number: \"rs485Addr=5\\rworkMode=1\""},
        {"a tab inside a value", "rs485Addr=5\t6\n",
         "line 1: \"5\\t6\" is not a decimal number: \"rs485Addr=5\\t6\""},
        {"escape and delete", "rs485Addr=\x1B[2J\x7F\n",
         "line 1: \"\\x1B[2J\\x7F\" is not a decimal number: \"rs485Addr=\\x1B[2J\\x7F\""},
        {"a C1 control", "\xC2\x85rs485Addr=1\n",
         "line 1: unknown field \"\\xC2\\x85rs485Addr\": \"\\xC2\\x85rs485Addr=1\""},
        {"a byte-order mark after the start", "rs485Addr=5\n\xEF\xBB\xBFworkMode=1\n",
         "line 2: unknown field \"\\xEF\\xBB\\xBFworkMode\": \"\\xEF\\xBB\\xBFworkMode=1\""},
        {"bytes that are no UTF-8", "rs485Addr=\xFF\xC3(\n",
         "line 1: \"\\xFF\\xC3(\" is not a decimal number: \"rs485Addr=\\xFF\\xC3(\""},
        {"an overlong form", "rs485Addr=\xC0\xAF\n",
         "line 1: \"\\xC0\\xAF\" is not a decimal number: \"rs485Addr=\\xC0\\xAF\""},
        {"a surrogate", "rs485Addr=\xED\xA0\x80\n",
         "line 1: \"\\xED\\xA0\\x80\" is not a decimal number: \"rs485Addr=\\xED\\xA0\\x80\""},
        {"a character cut at the end of the line", "rs485Addr=\xE5\x8F\n",
         "line 1: \"\\xE5\\x8F\" is not a decimal number: \"rs485Addr=\\xE5\\x8F\""},
        {"Chinese and a backslash stay as they are", "地址=C:\\5\n",
         "line 1: unknown field \"地址\": \"地址=C:\\5\""},
        {"a file saved as UTF-16 (little end first)", "\xFF\xFEr\0s\0=\0"s,
         "UTF-16 is not supported; save the file as UTF-8"},
        {"a file saved as UTF-16 (big end first)", "\xFE\xFF\0r\0s\0="s,
         "UTF-16 is not supported; save the file as UTF-8"},
    };
    for (const Case& c : cases) {
        std::vector<ParamsTextSetting> settings;
        std::string error;
        EXPECT_FALSE(ParseDeviceParamsText(c.text, settings, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_TRUE(settings.empty()) << c.what;
    }
}

// Editors on Windows start a UTF-8 file with a byte-order mark: it is no part of the first name.
TEST(ParamsText, ByteOrderMarkAtTheStartIsSkipped)
{
    // The second text puts the mark in front of a '#', which must still be seen as the start of a
    // comment.
    for (const std::string text : {"\xEF\xBB\xBFrs485Addr=5\n", "\xEF\xBB\xBF# saved by an editor\r\nrs485Addr=5\r\n"}) {
        DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
        std::string error;
        ASSERT_TRUE(Apply(text, block, error)) << error;
        EXPECT_EQ(block.rs485Addr, 5);
    }
    // Nothing is left once the mark is skipped, and a text without settings is accepted.
    DeviceParams block;
    std::string error;
    EXPECT_TRUE(Apply("\xEF\xBB\xBF", block, error)) << "a file of its mark alone is empty: " << error;
}

// The window speaks Chinese: every refusal of the parser in its words, with the same details.
TEST(ParamsText, RefusalsInChinese)
{
    // The calls in the tests above leave out the language and get English; here Chinese is asked
    // for.
    struct Case {
        std::string text;
        std::string message;
    };
    // The line numbers and the quoted text follow the same rules as in English. "2OO" is written
    // with two letters O, which look like zeros, so the quote is what shows the mistake. The
    // UTF-16 mark is refused even with nothing after it, unlike the UTF-8 mark alone.
    const Case cases[] = {
        {"rs485Addr 3\n", "第 1 行：应为“字段=值”：\"rs485Addr 3\""},
        {"# c\nrs485Adress=4\n", "第 2 行：没有字段 \"rs485Adress\"：\"rs485Adress=4\""},
        {"rs485Addr=3\nrs485Addr=4\n", "第 2 行：rs485Addr 已在第 1 行给出：\"rs485Addr=4\""},
        {"hartInterval=2OO\n", "第 1 行：\"2OO\" 不是十进制数：\"hartInterval=2OO\""},
        {"rs485Parity=256\n", "第 1 行：rs485Parity 的值超出范围（0..255）：\"rs485Parity=256\""},
        {"\xFF\xFE", "不支持 UTF-16 编码的文件，请将文件另存为 UTF-8 编码"},
    };
    for (const Case& c : cases) {
        std::vector<ParamsTextSetting> settings;
        std::string error;
        EXPECT_FALSE(ParseDeviceParamsText(c.text, settings, error, TextLanguage::Chinese)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}
