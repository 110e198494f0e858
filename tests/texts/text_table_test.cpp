// The table of texts: every key has both texts, the Chinese ones are the
// window's texts as they have always been, and both columns take the same details.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using K = TextKey;

// The Chinese texts as the window and the core showed them before there was
// an English one.
struct Chinese {
    TextKey key;
    // Compared by content, byte for byte, so blanks and line breaks inside a text count too: "地址 "
    // and "多余 " end in a blank that has to stay.
    const char* text;
};
// The rows are walked from this list, not from the enum, so a key without a row is not noticed
// here; EveryKeyHasBothTextsWithTheSameDetails only asks that such a key has some text. The rows
// hold texts without placeholders. Texts that take details are pinned in composed further down,
// and MenuLanguage has a test of its own.
const Chinese TODAYS_CHINESE[] = {
        {K::DlgCaption, "KT-5530参数配置软件 KT网关开发组"},
        {K::Ok, "确定"},
        {K::Exit, "退出"},
        {K::PortLabel, "端口号"},
        {K::Rs485Group, "RS485端口设置"},
        {K::Rs232Group, "RS232端口设置"},
        {K::PcGroup, "PC端口设置"},
        {K::BaudLabel, "波特率"},
        {K::ParityLabel, "校验位"},
        {K::StopBitsLabel, "停止位"},
        {K::OpenPort, "打开端口"},
        {K::ClosePort, "关闭端口"},
        {K::Read, "参数读取"},
        {K::Write, "参数写入"},
        {K::DeviceAddrLabel, "通讯设备地址"},
        {K::AddrSet, "地址设定"},
        {K::HartChannelsGroup, "HART通道设置"},
        {K::Channel1, "通道1"},
        {K::Channel2, "通道2"},
        {K::Channel3, "通道3"},
        {K::Channel4, "通道4"},
        {K::Channel5, "通道5"},
        {K::Channel6, "通道6"},
        {K::Channel7, "通道7"},
        {K::Channel8, "通道8"},
        {K::HartAddrLabel, "地址选择"},
        {K::DataSelLabel, "数据选择"},
        {K::WorkModeLabel, "工作模式设置"},
        {K::HartIntervalLabel, "HART轮询间隔"},
        {K::HartIntervalUnit, "*10mS"},
        {K::HartMasterLabel, "HART主机角色"},
        {K::PreamblesLabel, "HART前导符数量"},
        {K::FloatFormatLabel, "浮点数据格式"},
        {K::ModbusGroup, "MODBUS设置"},
        {K::HartGeneralGroup, "HART通用设置"},
        {K::ModbusAddrLabel, "MODBUS地址"},
        {K::HartErrorLabel, "HART错误处理"},
        {K::BroadcastNote, "所在端口只有一台设备时可以填广播地址0"},
        {K::ItemChannelOff, "禁用"},
        {K::ItemPvOnly, "仅PV"},
        {K::ItemAllVariables, "AO,PV,SV,TV,QV"},
        {K::ItemPrimaryMaster, "第一主机"},
        {K::ItemSecondaryMaster, "第二主机"},
        {K::ItemFloatAbcd, "大端模式ABCD"},
        {K::ItemFloatDcba, "小端模式DCBA"},
        {K::ItemFloatBadc, "大端模式字节交换BADC"},
        {K::ItemFloatCdab, "小端模式字节交换CDAB"},
        {K::ItemKeepLastValue, "保持最后数值"},
        {K::ItemNanOnError, "设定浮点数为NaN"},
        {K::ItemWorkModeHartToModbus, "HART TO MODBUS"},
        {K::ItemWorkModeRs232ToRs485, "RS232 TO RS485"},
        {K::ItemWorkModeRs232ToHartModem, "RS232 TO HART MODEM"},
        {K::ItemWorkModeTransparent, "透传模式"},
        {K::MenuAbout, "关于 KT-5530(&A)..."},
        {K::MenuScanGateway, "搜索网关..."},
        {K::MenuSaveParams, "保存参数到文件..."},
        {K::MenuLoadParams, "从文件载入参数..."},
        {K::MenuTrafficLog, "通讯记录..."},
        {K::AboutCaption, "关于 KT-5530"},
        {K::AboutVersion, "KT-5530，版本 1.1"},
        {K::AboutNotice, "版权所有 (C) 2026 KT网关开发组"},
        {K::MsgReadParamsFirst, "请先读取参数！"},
        {K::MsgPortNotOpen, "端口没有打开！"},
        {K::MsgReadDone, "参数读取完成！"},
        {K::MsgSelectPort, "请选择端口！"},
        {K::MsgSelectValidPort, "请选择正确的端口！"},
        {K::MsgSetValidPcBaud, "请设置正确的PC串口波特率！"},
        {K::MsgPcBaudOutOfRange, "PC串口波特率超出支持范围：600-115200！"},
        {K::MsgEnterInteger, "请输入一个整数。"},
        {K::MsgSettingsFileError, "打开初始化文件错误！"},
        {K::ParamsFileSuggestedName, "KT5530参数.txt"},
        {K::MsgParamsFileNotSaved, "参数文件保存失败：\n"},
        {K::MsgParamsFileUnreadable, "参数文件无法读取：\n"},
        {K::MsgParamsFileRefused, "参数文件有误，没有载入：\n"},
        {K::FilterParams, "参数文件 (*.txt)"},
        {K::FilterTrafficLog, "通讯记录 (*.txt *.log)"},
        {K::FilterAllFiles, "所有文件 (*)"},
        {K::TrafficCaption, "通讯记录"},
        {K::TrafficClear, "清除"},
        {K::TrafficSave, "保存..."},
        {K::MsgTrafficNotSaved, "通讯记录保存失败："},
        {K::ScanCaption, "搜索网关"},
        {K::ScanCancel, "取消"},
        {K::MsgRs485BaudRange, "RS485端口波特率超出范围：600-115200！"},
        {K::MsgRs232BaudRange, "RS232端口波特率超出范围：600-115200！"},
        {K::MsgRs232RelayBaud, "在RS232转RS485模式下，RS232端口最高波特率为38400。 \n（RS232端口的波特率作为自动控制RS485数据流的依据）。"},
        {K::MsgWriteOk, "参数设置成功！"},
        {K::MsgWriteOkPortsChanged, "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。"},
        {K::MsgNoReply, "从机没有响应"},
        {K::MsgReplyTooShort, "数据接收错误（小于4字节）！"},
        {K::MsgReplyCrc, "数据接收错误（CRC错误）！"},
        {K::MsgRequestCrc, "数据发送错误（从机收到的CRC错误）！"},
        {K::MsgWrongParamAddress, "错误的参数地址！"},
        {K::MsgParamCheckFailed, "参数检查错误！"},
        {K::MsgBlockIncomplete, "数据接收错误（参数块不完整）！"},
        {K::MsgPortStateError, "设置端口状态发生错误！"},
        {K::HintLead, "没有权限打开此串口："},
        {K::HintAskAdministrator, "请让管理员为您开放此设备的读写权限。"},
        {K::ReasonNotRegular, "不是普通文件（例如管道或设备），没有读取"},
        {K::ReasonTooLarge, "文件大于 1 MiB，不是参数文件"},
        {K::ReasonUtf16, "不支持 UTF-16 编码的文件，请将文件另存为 UTF-8 编码"},
        {K::ReasonNoEquals, "应为“字段=值”"},
        {K::ReadErrorNoFile, "文件不存在"},
        {K::ReadErrorNoAccess, "没有读取权限"},
        {K::ReadErrorIsFolder, "这是一个文件夹"},
        {K::ReadErrorNotFolder, "路径中有一项不是文件夹"},
        {K::ReadErrorNameTooLong, "文件名太长"},
        {K::ReadErrorTooManyLinks, "符号链接层数太多"},
        {K::ReadErrorBadName, "文件名无效"},
        {K::ReadErrorIo, "读取时出现输入/输出错误"},
        {K::FrameSent, "发送"},
        {K::FrameReceived, "接收"},
        {K::FrameEcho, "回波"},
        {K::FrameBytes, "字节"},
        {K::FrameReadRequest, "读请求"},
        {K::FrameWriteRequest, "写请求"},
        {K::FrameOtherRequest, "未知请求"},
        {K::FrameAddress, "地址 "},
        {K::FrameReadReply, "读应答"},
        {K::FrameWriteReply, "写应答"},
        {K::FrameReply, "应答"},
        {K::FrameCrcRight, "CRC 正确"},
        {K::FrameCrcWrong, "CRC 错误"},
        {K::FrameTooShort, "不足4字节"},
        {K::FrameSurplus, "多余 "},
        {K::FrameErrorReply, "错误应答："},
        {K::FrameEchoMeaning, "适配器回送的请求，已从应答中去掉"},
        {K::FrameNoReply, "无应答"},
        {K::FrameComma, "，"},
};

// Texts with details, as they were put together before, with sample details.
struct Composed {
    TextKey key;
    // Handed to TextWithIn in this order. The number of details has to suit the placeholders of
    // the key's text, four for ScanTrying and one for MsgPortGone.
    std::vector<std::string> details;
    std::string text;
};

// Collects the distinct markers %1 to %9 of a text. A set drops order and repeats, so a
// translation may move a detail or use it twice and still compare equal: "%2 of %1, %1" gives {%1,
// %2}. Only one digit is read, and a percent sign before anything else is ignored.
std::set<std::string> Placeholders(const std::string& text)
{
    std::set<std::string> found;
    // The bound is written i + 1 < size() because size() is unsigned: size() - 1 would wrap to a
    // huge number for the empty text of NoText. It also keeps text[i + 1] inside the string when
    // the last character is a percent sign.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(text.substr(i, 2));
    return found;
}

// Walks the text sequence by sequence: the lead byte tells the length, and the bytes after it must
// be continuation bytes. It judges this structure only, not which character a sequence stands for.
// An empty text passes, which NoText needs.
bool ValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The length comes from the top bits of the lead byte: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3, 11110xxx is 4. For 0xE7, the shift by 5 gives 7 and the shift by 4 gives
        // 14, so n is 3. A continuation byte in lead position, such as 0x80, matches none of them
        // and gets 0.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Has to come before the loop over the continuation bytes, which reads up to text[i + n -
        // 1]. The test for 0 also keeps the outer loop from standing still, since i advances by n.
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// Covers the whole enum by number, so a newly added key is checked without touching this test.
// That works as long as the enumerators run from 0 without gaps and Count stays the last one.
TEST(TextTable, EveryKeyHasBothTextsWithTheSameDetails)
{
    for (int i = 0; i < static_cast<int>(K::Count); ++i) {
        const TextKey key = static_cast<TextKey>(i);
        const std::string zh = TextIn(key, TextLanguage::Chinese);
        const std::string en = TextIn(key, TextLanguage::English);
        // Puts the Chinese text into the message of any failure below; the loop number alone would
        // not say which key is meant.
        SCOPED_TRACE(zh);
        // Comparing two truth values checks both directions at once: an ordinary key with an empty
        // text fails, and so does NoText once it is given a text.
        EXPECT_EQ(zh.empty(), key == K::NoText);
        EXPECT_EQ(en.empty(), key == K::NoText);
        EXPECT_TRUE(ValidUtf8(zh) && ValidUtf8(en));
        // A detail used in one language only would be lost or left as a bare marker in the other,
        // so both sets must be equal.
        EXPECT_EQ(Placeholders(zh), Placeholders(en)) << en;
    }
}

TEST(TextTable, ChineseTextsAreTheWindowsTextsOfToday)
{
    // The table's text is turned into a std::string so that EXPECT_EQ compares characters. With
    // two char pointers it would compare addresses.
    for (const Chinese& c : TODAYS_CHINESE)
        EXPECT_EQ(std::string(TextIn(c.key, TextLanguage::Chinese)), c.text);

    // The expected texts are written out in full, so both the wording and the place of each detail
    // are pinned. In TrafficFileName the underscore before the time belongs to the detail, and the
    // text adds only the name in front and ".txt" behind.
    const Composed composed[] = {
        {K::MsgEnterIntegerInRange, {"0", "255"}, "请输入一个 0 至 255 之间的整数。"},
        {K::TrafficFileName, {"_20261216_093005"}, "通讯记录_20261216_093005.txt"},
        {K::ScanTrying, {"/dev/ttyUSB0", "9600, None, 1bit", "3", "66"},
         "/dev/ttyUSB0：正在尝试 9600, None, 1bit（第 3 次，共 66 次）"},
        {K::MsgScanFound, {"COM3", "9600, None, 1bit", "1"},
         "找到网关！\n端口：COM3\nPC串口参数：9600, None, 1bit\n网关地址：1\n端口设置已改为找到的参数。现在打开端口并读取参数吗？"},
        {K::MsgScanNotFound, {"COM3"}, "在COM3上没有找到网关！\n请检查接线、网关电源和所选端口。"},
        {K::MsgRateReplaced, {"14400", "9600"}, "\n所选波特率为 14400，驱动程序报告的波特率为 9600。"},
        {K::MsgPortGone, {"/dev/ttyUSB0"}, "端口已断开：/dev/ttyUSB0"},
        {K::MsgPortMissingOrBusy, {"COM9"}, "COM9不存在或已被占用！"},
        {K::HintGroupLacksAccess, {"dialout"}, "您已在 dialout 组中，但该组对此设备没有读写权限，请联系管理员。"},
        {K::HintLogInAgain, {"dialout"}, "您已加入 dialout 组，但当前登录会话尚未生效，请注销并重新登录。"},
        {K::HintJoinGroup, {"uucp"}, "请执行 sudo usermod -aG uucp $USER，然后重新登录。"},
    };
    for (const Composed& c : composed)
        EXPECT_EQ(TextWithIn(c.key, TextLanguage::Chinese, c.details), c.text);
}

// The two columns are crossed on purpose: the menu item offers the language one would switch to,
// so the Chinese column holds an English word and the other way round.
TEST(TextTable, TheSwitchNamesTheOtherLanguageInItsOwnWords)
{
    EXPECT_STREQ(TextIn(K::MenuLanguage, TextLanguage::Chinese), "English");
    EXPECT_STREQ(TextIn(K::MenuLanguage, TextLanguage::English), "中文");
}

// The shown language is state shared by the whole process, so this test depends on the state it
// starts in and has to leave it as it was found.
TEST(TextTable, ShownLanguageIsChineseUntilSwitched)
{
    // Holds only while nothing in the same process has switched the language before; a test that
    // does so must switch back, as this one does.
    EXPECT_EQ(ShownLanguage(), TextLanguage::Chinese);
    EXPECT_STREQ(Text(K::OpenPort), "打开端口");
    SetShownLanguage(TextLanguage::English);
    EXPECT_STREQ(Text(K::OpenPort), "Open port");
    EXPECT_EQ(TextWith(K::MsgPortGone, {"COM3"}), "Port disconnected: COM3");
    // Shows that the switch works in both directions, and puts Chinese back for whatever test runs
    // next in this process.
    SetShownLanguage(TextLanguage::Chinese);
    EXPECT_EQ(TextWith(K::MsgPortGone, {"COM3"}), "端口已断开：COM3");
}

}  // namespace
