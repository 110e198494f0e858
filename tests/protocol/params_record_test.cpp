// The configuration file as a record: its notes, and that every reader of the
// block text so far still takes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/params_record.h"
#include "protocol/params_text.h"

namespace {
// A block whose values make the notes tell apart what they could confuse: the two ports differ in
// rate, parity, stop bits and address, and the HART addresses include both a zero and the highest
// listed one, 15.
DeviceParams ExampleBlock()
{
    DeviceParams b;
    b.rs485Baud = 9600;
    b.rs485Parity = 2;
    b.rs485StopBits = 1;
    b.rs485Addr = 7;
    b.rs232Baud = 38400;
    b.rs232Parity = 0;
    b.rs232StopBits = 2;
    b.rs232Addr = 1;
    // 0xFF is the code for a channel that is off. All channels get it first, then the first two
    // are given real addresses, so the notes show both forms.
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i)
        b.hartAddr[i] = 0xFF;
    b.hartAddr[0] = 0;
    b.hartAddr[1] = 15;
    b.workMode = 1;
    b.hartInterval = 25;
    // One bit for each channel, lowest bit first: 0x0002 sets bit 1, so channel 2 alone sends
    // AO,PV,SV,TV,QV and the other seven send PV only.
    b.hartDataSel = 0x0002;
    b.hartMaster = 1;
    b.hartPreambles = 5;
    b.floatFormat = 3;
    b.hartErrorMode = 1;
    // With this set the work mode is chosen from four modes, 0 to 3; the case "work mode 2 of two"
    // below clears it.
    b.extendedModes = 1;
    // Sealing comes last, once the values above are in place.
    SealDeviceParams(b);
    return b;
}

// Port, rate, parity code, stop bit code and gateway address. Stop bits are coded as in a scan
// line, so 1 here means 2bits, while 1 in the block's rs485StopBits means 1bit. The line also
// differs from both ports of the block, so a head that took its values from the block would fail.
const ParamsRecordLine LINE{"ttyUSB0", 19200, 2, 1, 0};
const char SAVED_AT[] = "2026-05-01 14:03:22";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the "\n" but keeps a "\r" before it, and a final newline adds no empty line at
    // the end.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The rules by which the released tool reads a block text (its window's
// "从文件载入参数...", kt5530ctl write, the simulator's block file), kept here
// as they were so that a later change of today's reader cannot hide a record
// that an installed copy would refuse: each line trimmed of blanks; an empty
// line or one starting with '#' skipped; every other line is name=value with
// a known name and a value of decimal digits only. Returns the refused line, or "".
std::string RefusedByReleasedReader(const std::string& text)
{
    const auto trim = [](const std::string& s) {
        const char* blanks = " \t\r\f\v";
        const std::size_t b = s.find_first_not_of(blanks);
        // A text of blanks alone has no first character to keep, and substr would throw on npos,
        // so it becomes the empty string.
        return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(blanks) - b + 1);
    };
    for (const std::string& raw : Lines(text)) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // Splits at the first '='. A second one stays in the value, where it is refused as not a
        // digit.
        const std::size_t eq = line.find('=');
        // The test for npos has to come first, since the name is cut at eq. Names are looked up in
        // today's field table.
        if (eq == std::string::npos || FindParamsTextField(trim(line.substr(0, eq))) < 0)
            return raw;
        const std::string value = trim(line.substr(eq + 1));
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
            return raw;
    }
    // No refused line can be mistaken for this result: lines that are empty after trimming were
    // skipped above.
    return "";
}
}  // namespace

TEST(ParamsRecord, HeadSaysWhenWhichVersionAndTheLineTheGatewayAnsweredAt)
{
    const std::vector<std::string> zh = Lines(FormatParamsRecord(ExampleBlock(), LINE, SAVED_AT, TextLanguage::Chinese));
    ASSERT_GE(zh.size(), 6u);
    EXPECT_EQ(zh[0], "# KT-5530 参数记录（以 # 开头的行是说明，载入参数和 kt5530ctl write 都跳过这些行）");
    EXPECT_EQ(zh[1], "# 时间：2026-05-01 14:03:22");
    EXPECT_EQ(zh[2], std::string("# 软件版本：") + KT5530_VERSION);
    EXPECT_EQ(zh[3], "# PC端口：ttyUSB0，波特率 19200，校验位 Even，停止位 2bits");
    EXPECT_EQ(zh[4], "# 网关地址（通讯设备地址）：0");
    EXPECT_EQ(zh[5], "");

    const std::vector<std::string> en = Lines(FormatParamsRecord(ExampleBlock(), LINE, SAVED_AT, TextLanguage::English));
    ASSERT_GE(en.size(), 6u);
    EXPECT_EQ(en[0], "# KT-5530 parameter record (lines starting with # are notes; loading and kt5530ctl write skip them)");
    EXPECT_EQ(en[1], "# Time: 2026-05-01 14:03:22");
    EXPECT_EQ(en[2], std::string("# Tool version: ") + KT5530_VERSION);
    EXPECT_EQ(en[3], "# PC port: ttyUSB0, baud 19200, parity Even, stop bits 2bits");
    EXPECT_EQ(en[4], "# Gateway address (Device addr.): 0");
}

TEST(ParamsRecord, EachFieldFollowsItsNoteInTheWindowsWords)
{
    const DeviceParams block = ExampleBlock();
    // The expected words, Chinese then English, for selected fields. A field that is not listed
    // here is still checked below for its place, its value and its agreement with ParamsFieldNote.
    const std::map<std::string, std::pair<std::string, std::string>> notes = {
        {"rs485Baud", {"RS485端口设置/波特率", "RS485 port/Baud"}},
        {"rs485Parity", {"RS485端口设置/校验位：Even", "RS485 port/Parity: Even"}},
        {"rs485StopBits", {"RS485端口设置/停止位：1bit", "RS485 port/Stop: 1bit"}},
        {"rs485Addr", {"RS485端口设置/MODBUS地址", "RS485 port/Address"}},
        {"rs232StopBits", {"RS232端口设置/停止位：2bits", "RS232 port/Stop: 2bits"}},
        {"hartAddr1", {"HART通道设置/通道1/地址选择：0", "HART channels/CH1/Address: 0"}},
        {"hartAddr2", {"HART通道设置/通道2/地址选择：15", "HART channels/CH2/Address: 15"}},
        {"hartAddr3", {"HART通道设置/通道3/地址选择：禁用", "HART channels/CH3/Address: Off"}},
        {"workMode", {"工作模式设置：RS232 TO RS485", "Work mode: RS232 TO RS485"}},
        {"hartInterval", {"HART通用设置/HART轮询间隔 *10mS", "HART general/Poll interval *10mS"}},
        {"hartDataSel",
         {"HART通道设置/数据选择：通道1 仅PV，通道2 AO,PV,SV,TV,QV，通道3 仅PV，通道4 仅PV，通道5 仅PV，通道6 仅PV，"
          "通道7 仅PV，通道8 仅PV",
          "HART channels/Data: CH1 PV only, CH2 AO,PV,SV,TV,QV, CH3 PV only, CH4 PV only, CH5 PV only, CH6 PV only, "
          "CH7 PV only, CH8 PV only"}},
        {"hartMaster", {"HART通用设置/HART主机角色：第二主机", "HART general/Master role: Second"}},
        {"highBaudRelay", {"网关自有的参数，写入时保持读取的值", "the gateway's own; a write keeps the value read"}},
        {"hartPreambles", {"HART通用设置/HART前导符数量", "HART general/Preambles"}},
        {"floatFormat", {"MODBUS设置/浮点数据格式：小端模式字节交换CDAB", "MODBUS/Float format: Little-end. swap CDAB"}},
        {"hartErrorMode", {"MODBUS设置/HART错误处理：设定浮点数为NaN", "MODBUS/On HART error: Set float to NaN"}},
        {"blockCrc", {"参数块校验码，写入时重新计算", "the block's checksum; a write computes it anew"}},
    };
    for (TextLanguage language : {TextLanguage::Chinese, TextLanguage::English}) {
        const std::vector<std::string> lines = Lines(FormatParamsRecord(block, LINE, SAVED_AT, language));
        // The head, a blank line, then a note and its field for each field in table order.
        ASSERT_EQ(lines.size(), 6u + 2u * PARAMS_TEXT_FIELD_COUNT);
        for (int i = 0; i < PARAMS_TEXT_FIELD_COUNT; ++i) {
            const std::string name = PARAMS_TEXT_FIELDS[i].name;
            SCOPED_TRACE(name);
            const std::string& note = lines[6 + 2 * i];
            EXPECT_EQ(note, "# " + ParamsFieldNote(block, i, language));
            EXPECT_EQ(lines[7 + 2 * i], name + "=" + std::to_string(GetParamsTextField(block, i)));
            const auto known = notes.find(name);
            if (known != notes.end()) {
                // substr(2) takes off the leading "# ", which the table leaves out.
                EXPECT_EQ(note.substr(2), language == TextLanguage::Chinese ? known->second.first : known->second.second);
            }
        }
    }
}

TEST(ParamsRecord, CodesTheWindowDoesNotListAreSaidToBeSo)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(DeviceParams&);
        const char* field;
        const char* note;
    };
    const Case cases[] = {
        {"float format 9", [](DeviceParams& b) { b.floatFormat = 9; }, "floatFormat",
         "MODBUS设置/浮点数据格式：9（窗口的列表中没有此项）"},
        {"parity 3", [](DeviceParams& b) { b.rs232Parity = 3; }, "rs232Parity",
         "RS232端口设置/校验位：3（窗口的列表中没有此项）"},
        {"stop bits 0", [](DeviceParams& b) { b.rs485StopBits = 0; }, "rs485StopBits",
         "RS485端口设置/停止位：0（窗口的列表中没有此项）"},
        {"HART address 16", [](DeviceParams& b) { b.hartAddr[7] = 16; }, "hartAddr8",
         "HART通道设置/通道8/地址选择：16（窗口的列表中没有此项）"},
        {"work mode 4 of four", [](DeviceParams& b) { b.workMode = 4; }, "workMode",
         "工作模式设置：4（窗口的列表中没有此项）"},
        // A gateway without the extended modes shows "transparent" for any mode but 0, as the window does.
        {"work mode 2 of two", [](DeviceParams& b) { b.workMode = 2, b.extendedModes = 0; }, "workMode",
         "工作模式设置：透传模式"},
        {"master 2", [](DeviceParams& b) { b.hartMaster = 2; }, "hartMaster",
         "HART通用设置/HART主机角色：2（窗口的列表中没有此项）"},
    };
    for (const Case& c : cases) {
        // A fresh block for each case, so that one changed code does not carry over into the next.
        // It is not sealed again after the change, as the note of the named field is all that is
        // compared.
        DeviceParams block = ExampleBlock();
        c.change(block);
        EXPECT_EQ(ParamsFieldNote(block, FindParamsTextField(c.field), TextLanguage::Chinese), c.note) << c.what;
    }
}

TEST(ParamsRecord, ReadersOfTheBlockTextTakeItAsTheBareText)
{
    const DeviceParams block = ExampleBlock();
    for (TextLanguage language : {TextLanguage::Chinese, TextLanguage::English}) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            std::string record;
            // Lines took the "\n" off, so each line can be given the ending under test. This also
            // checks a record that an editor has saved with Windows line ends.
            for (const std::string& line : Lines(FormatParamsRecord(block, LINE, SAVED_AT, language)))
                record += line + lineEnd;
            EXPECT_EQ(RefusedByReleasedReader(record), "");
            std::vector<ParamsTextSetting> fromRecord, fromBare;
            std::string error;
            ASSERT_TRUE(ParseDeviceParamsText(record, fromRecord, error)) << error;
            ASSERT_TRUE(ParseDeviceParamsText(FormatDeviceParamsText(block), fromBare, error)) << error;
            // The same number of settings as the bare text: no note was taken for a field.
            ASSERT_EQ(fromRecord.size(), fromBare.size());
            // Starts from a default block, so the values that ExampleBlock set can only have come
            // from the record.
            DeviceParams applied;
            ApplyDeviceParamsText(fromRecord, applied);
            EXPECT_EQ(applied, block);
        }
    }
    // Why every note has a line of its own: beside a value it breaks the value.
    EXPECT_EQ(RefusedByReleasedReader("floatFormat=3 # 小端模式字节交换CDAB\n"), "floatFormat=3 # 小端模式字节交换CDAB");
}
