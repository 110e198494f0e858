// Reading and writing the gateway: the window's logic against kt5530-sim on
// a pseudo-terminal.
#include <gtest/gtest.h>

#include <array>

#include "support/pty_peer.h"
#include "protocol/frames.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "gateway_window.h"

namespace {
const std::string READ_DONE = "参数读取完成！";
// The second line of a read that met silence or garbage, in the Qt front end's words.
const std::string SCAN_HINT = "\nPC串口的波特率或停止位可能与网关不一致：右键单击窗口，选择“搜索网关...”可以找到网关的设置。";
// A write's box: its message as it always was, then where the record is
// saved, in the Qt front end's words.
const std::string RECORD_HINT = "\n右键单击窗口，选择“保存参数到文件...”可以保存调试记录。";
// Has to stay below RECORD_HINT: strings at namespace scope in one file are initialised in the
// order they are defined, and this one is built from the hint at start-up.
const std::string WRITE_DONE = "参数设置成功！" + RECORD_HINT;
const std::string WRITE_DONE_RESTART = "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。" + RECORD_HINT;

// Encodes a block into its byte form so that two blocks can be compared whole. Comparing the bytes
// avoids any padding inside the struct and covers what is really sent, and gtest can print the
// array when a check fails.
std::array<std::uint8_t, DEVICE_PARAMS_SIZE> BlockBytes(const DeviceParams& block)
{
    std::array<std::uint8_t, DEVICE_PARAMS_SIZE> bytes{};
    EncodeDeviceParams(block, bytes.data());
    return bytes;
}

}  // namespace

TEST(Transfer, ReadShowsTheGatewayBlock)
{
    GatewayWindow g;
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.dlg().OnBnClickedRead();
    ASSERT_EQ(g.h.messages.texts(), std::vector<std::string>{READ_DONE});
    EXPECT_EQ(g.h.messages.messages()[0].type, MB_ICONINFORMATION);
    EXPECT_TRUE(g.dlg().ParamsRead());
    // Compares what the window decoded with the block held by the simulator, so the expected bytes
    // are not repeated here. The control checks below then cover the step from block to form.
    EXPECT_EQ(BlockBytes(g.dlg().LastBlock()), BlockBytes(g.GatewayBlock()));
    EXPECT_EQ(g.h.Shown(1012), "0");
    EXPECT_EQ(g.h.Shown(1013), "禁用");
    EXPECT_EQ(g.h.Shown(1020), "AO,PV,SV,TV,QV");
    EXPECT_EQ(g.h.Shown(IDC_HART_MASTER), "第一主机");
    EXPECT_EQ(g.h.Shown(IDC_HART_ERROR), "保持最后数值");
    EXPECT_EQ(g.h.Shown(IDC_WORK_MODE), "HART TO MODBUS");
    // The work mode list has entries only while a read block is held. Later tests use a count of 0
    // as the sign that nothing has been shown or that closing the port emptied it.
    EXPECT_EQ(g.h.ui.GetCount(IDC_WORK_MODE), 4);
}

TEST(Transfer, WrittenFormReachesTheGatewayByteForByte)
{
    GatewayWindow g;
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    // Unlike OnBnClickedRead, this helper leaves no message in the recorded list, which is why the
    // write below can be checked against a list with one entry and no clear() in between.
    g.Read();
    const DeviceParams before = g.dlg().LastBlock();

    g.h.SetEdit(IDC_RS485_ADDR, "7");
    g.h.SetEdit(IDC_RS232_ADDR, "9");
    g.h.SetEdit(IDC_HART_INTERVAL, "100");
    // The numeric ids run in step with the block's arrays and bits: 1013 sets hartAddr[1], 1020
    // sets bit 0 of hartDataSel and 1027 sets bit 7.
    ASSERT_TRUE(g.h.Select(1013, "5"));
    ASSERT_TRUE(g.h.Select(1020, "仅PV"));
    ASSERT_TRUE(g.h.Select(1027, "AO,PV,SV,TV,QV"));
    ASSERT_TRUE(g.h.Select(IDC_HART_MASTER, "第二主机"));
    ASSERT_TRUE(g.h.Select(IDC_PREAMBLES, "8"));
    ASSERT_TRUE(g.h.Select(IDC_FLOAT_FORMAT, "小端模式DCBA"));
    ASSERT_TRUE(g.h.Select(IDC_HART_ERROR, "设定浮点数为NaN"));
    ASSERT_TRUE(g.h.Select(IDC_WORK_MODE, "透传模式"));
    g.dlg().OnBnClickedWrite();
    // The MODBUS addresses are no port settings: the short message.
    ASSERT_EQ(g.h.messages.texts(), std::vector<std::string>{WRITE_DONE}) << g.sim->stderrText();
    EXPECT_EQ(g.h.messages.messages()[0].type, MB_ICONINFORMATION);

    // Starts from the block that was read, so a field the form does not touch must come back
    // unchanged. Building the expectation from scratch would miss a write that resets such a
    // field.
    DeviceParams expected = before;
    expected.rs485Addr = 7;
    expected.rs232Addr = 9;
    expected.hartInterval = 100;
    expected.hartAddr[1] = 5;
    // "仅PV" on 1020 clears bit 0 and the longer choice on 1027 sets bit 7, which leaves 0x0080.
    expected.hartDataSel = 0x0080;
    // The choices are written as codes, here 1 for the second master and 3 for the last of the
    // four work modes, while hartPreambles holds the count itself.
    expected.hartMaster = 1;
    expected.hartPreambles = 8;
    expected.floatFormat = 1;
    expected.hartErrorMode = 1;
    expected.workMode = 3;
    // Sealing comes after the last assignment because it works on the field values as they stand
    // at that moment. A field changed afterwards would make the comparison fail.
    SealDeviceParams(expected);
    EXPECT_EQ(BlockBytes(g.GatewayBlock()), BlockBytes(expected));
    EXPECT_EQ(BlockBytes(g.dlg().LastBlock()), BlockBytes(expected)) << "the written block is the last known one";

    // Written gateway settings and the port it was reached on are remembered.
    const std::string port = g.sim->path();
    // The settings are read back after closing the window, since that is when they can be checked
    // in the file. The keys count from 1 where the block counts from 0, so HARTAddr2 is
    // hartAddr[1] and HARTDataSel8 is bit 7.
    const auto ini = ParseIni(g.h.CloseAndReadIni());
    EXPECT_EQ(ini.at("PCCom"), port);
    EXPECT_EQ(ini.at("PCBaud"), "9600");
    EXPECT_EQ(ini.at("RS485Addr"), "7");
    EXPECT_EQ(ini.at("RS232Addr"), "9");
    EXPECT_EQ(ini.at("HARTInterval"), "100");
    EXPECT_EQ(ini.at("HARTAddr1"), "0");
    EXPECT_EQ(ini.at("HARTAddr2"), "5");
    EXPECT_EQ(ini.at("HARTDataSel1"), "0");
    EXPECT_EQ(ini.at("HARTDataSel8"), "1");
    EXPECT_EQ(ini.at("HARTMaster"), "1");
    EXPECT_EQ(ini.at("HARTPremables"), "8");
    EXPECT_EQ(ini.at("FloatFormat"), "1");
    EXPECT_EQ(ini.at("DataOnHARTError"), "1");
}

TEST(Transfer, ChangedPortSettingsGiveTheLongMessageOnce)
{
    GatewayWindow g;
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.Read();
    // The steps share one window and build on each other, so their order matters. Each write is
    // compared with the block left by the write before it: the parity change gives the long
    // message, and repeating the write with nothing changed gives the short one.
    struct Step {
        std::function<void(LogicHarness&)> change;
        std::string message;
    } steps[] = {
        {[](LogicHarness& h) { h.Select(IDC_RS485_PARITY, "Even"); }, WRITE_DONE_RESTART},
        {[](LogicHarness&) {}, WRITE_DONE},  // compared with the block just written
        {[](LogicHarness& h) { h.Select(IDC_RS232_BAUD, "19200"); }, WRITE_DONE_RESTART},
        {[](LogicHarness& h) { h.Select(IDC_RS232_STOPBITS, "2bits"); }, WRITE_DONE_RESTART},
        {[](LogicHarness& h) { h.Select(IDC_RS485_BAUD, "115200"); }, WRITE_DONE_RESTART},
        {[](LogicHarness& h) { h.Select(IDC_RS485_BAUD, "600"); }, WRITE_DONE_RESTART},
        {[](LogicHarness& h) { h.SetEdit(IDC_RS485_ADDR, "200"); }, WRITE_DONE},
    };
    for (const Step& s : steps) {
        s.change(g.h);
        // Cleared after the change and before the write, so that the list holds the message of
        // this one write.
        g.h.messages.clear();
        g.dlg().OnBnClickedWrite();
        EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{s.message}) << g.sim->stderrText();
    }
    // Checks that the steps add up on the gateway. The RS485 rate was written twice, 115200 and
    // then 600, so the last value must stand, and the address 200 from the short-message step must
    // have arrived too.
    const DeviceParams gateway = g.GatewayBlock();
    EXPECT_EQ(gateway.rs485Parity, 2);
    EXPECT_EQ(gateway.rs232Baud, 19200u);
    EXPECT_EQ(gateway.rs232StopBits, 2);
    EXPECT_EQ(gateway.rs485Baud, 600u);
    EXPECT_EQ(gateway.rs485Addr, 200);
}

TEST(Transfer, GatewayRefusalPutsTheFormBack)
{
    // A preamble count no list item shows: the form writes 3, which the gateway refuses.
    GatewayWindow g("hartPreambles=12\n");
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.Read();
    EXPECT_EQ(g.h.Shown(IDC_PREAMBLES), "");
    // Both sides are recorded before the write, because a refusal must leave the gateway's block
    // and the window's last known block alone.
    const auto blockBefore = BlockBytes(g.GatewayBlock());
    const auto readBefore = BlockBytes(g.dlg().LastBlock());

    // Two unrelated fields are edited along with the bad preamble count. Neither is at fault, so
    // seeing both return to their old values shows that the whole form is restored and not just
    // the refused field.
    g.h.SetEdit(IDC_RS485_ADDR, "9");
    ASSERT_TRUE(g.h.Select(1015, "12"));
    g.dlg().OnBnClickedWrite();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"参数检查错误！"});
    EXPECT_EQ(g.h.Shown(IDC_RS485_ADDR), "1");
    EXPECT_EQ(g.h.Shown(1015), "禁用");
    EXPECT_EQ(BlockBytes(g.dlg().LastBlock()), readBefore);
    EXPECT_EQ(BlockBytes(g.GatewayBlock()), blockBefore);
    // Stored settings follow a successful write, so the edited 9 must not reach them. If it did,
    // the next start would offer an address that the gateway does not have.
    EXPECT_STREQ(g.dlg().StoredSettings()[INI_RS485_ADDR], "1") << "nothing is remembered";
    EXPECT_TRUE(g.dlg().ParamsRead());

    const auto ini = ParseIni(g.h.CloseAndReadIni());
    EXPECT_EQ(ini.at("RS485Addr"), "1");
    // Control 1015 is the fourth address, and a disabled address, shown as "禁用", is stored as 255.
    // The refused choice of 12 would appear here if the write had been remembered.
    EXPECT_EQ(ini.at("HARTAddr4"), "255");
}

TEST(Transfer, WriteChecksStopBeforeAnythingIsSent)
{
    // Each refusal has its limit probed from the block or the form: 300 is below the lowest rate
    // of 600, a list with no selection counts as out of range, and 248 is above 247. The 38400
    // limit is inclusive and applies to work mode 1 without the relay, so 57600 passes once
    // highBaudRelay is set or the mode is 2.
    struct Case {
        const char* what;
        std::string block;  // the gateway's block, as field=value lines
        std::function<void(LogicHarness&)> change;
        std::string message;  // empty: the write goes through
    } cases[] = {
        {"rate below the lists", "rs232Baud=300\n", [](LogicHarness&) {}, "RS232端口波特率超出范围：600-115200！"},
        {"no RS485 rate", "", [](LogicHarness& h) { h.ui.SetCurSel(IDC_RS485_BAUD, -1); },
         "RS485端口波特率超出范围：600-115200！"},
        {"RS232 TO RS485 above 38400", "rs232Baud=57600\nworkMode=1\n", [](LogicHarness&) {},
         "在RS232转RS485模式下，RS232端口最高波特率为38400。 \n（RS232端口的波特率作为自动控制RS485数据流的依据）。"},
        {"38400 itself", "rs232Baud=38400\nworkMode=1\n", [](LogicHarness&) {}, ""},
        {"with the relay", "rs232Baud=57600\nworkMode=1\nhighBaudRelay=1\n", [](LogicHarness&) {}, ""},
        {"other mode", "rs232Baud=57600\nworkMode=2\n", [](LogicHarness&) {}, ""},
        {"device address", "", [](LogicHarness& h) { h.SetEdit(IDC_DEVICE_ADDR, "248"); },
         "请输入一个 0 至 247 之间的整数。"},
    };
    for (const Case& c : cases) {
        // A new window and gateway for each case, because the accepted cases change the gateway's
        // block and would otherwise feed into the next one.
        GatewayWindow g(c.block);
        ASSERT_TRUE(g.ready()) << c.what << g.sim->stderrText();
        g.Read();
        // Taken after the read and before the change, so an equal block after the write shows that
        // the refusal came before the gateway accepted anything.
        const auto blockBefore = BlockBytes(g.GatewayBlock());
        c.change(g.h);
        g.dlg().OnBnClickedWrite();
        if (c.message.empty()) {
            EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{WRITE_DONE}) << c.what;
            continue;
        }
        EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(g.h.messages.messages()[0].type, MB_ICONEXCLAMATION) << c.what;
        EXPECT_EQ(BlockBytes(g.GatewayBlock()), blockBefore) << c.what;
        EXPECT_STREQ(g.dlg().StoredSettings()[INI_RS485_ADDR], "1") << c.what;
    }
}

TEST(Transfer, CommandsNeedAnOpenPortAndARead)
{
    GatewayWindow g;
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    // The port is open here, so the refusal comes from the missing read alone.
    g.dlg().OnBnClickedWrite();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"请先读取参数！"});

    // A read is refused by the form check, even on a field the read does not use.
    g.h.messages.clear();
    g.h.SetEdit(IDC_RS485_ADDR, "0");
    g.dlg().OnBnClickedRead();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"请输入一个 1 至 247 之间的整数。"});
    EXPECT_FALSE(g.dlg().ParamsRead());
    // Put back to a valid address, since the form check would otherwise refuse the later reads as
    // well.
    g.h.SetEdit(IDC_RS485_ADDR, "1");
    g.h.messages.clear();

    g.Read();
    // The same command opens and closes the port, depending on its state, so this call closes it
    // and the next one opens it again.
    g.dlg().OnBnClickedOpenPort();  // close
    g.h.messages.clear();
    g.dlg().OnBnClickedRead();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"端口没有打开！"});
    g.h.messages.clear();
    g.dlg().OnBnClickedWrite();
    // With the port closed and the read forgotten, both conditions for a write fail. The missing
    // read is the one reported, so it is tested first; a read in the same state reports the closed
    // port.
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"请先读取参数！"}) << "closing forgot the read";
    EXPECT_EQ(g.h.ui.GetCount(IDC_WORK_MODE), 0);

    // Reopened: a read, then writing works again.
    g.dlg().OnBnClickedOpenPort();
    g.h.messages.clear();
    g.Read();
    g.dlg().OnBnClickedWrite();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{WRITE_DONE});
}

TEST(Transfer, GatewayFaultsLeaveTheWindowUsable)
{
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;  // the fault hits the first reply only
        std::string message;
    } cases[] = {
        {"silent", {"--silent"}, "从机没有响应" + SCAN_HINT},
        {"garbage", {"--bad-trailer"}, "数据接收错误（CRC错误）！" + SCAN_HINT},
        // Heard at the right speed: no word of the finder.
        {"short block", {"--short-read", "20"}, "数据接收错误（参数块不完整）！"},
        {"noise before the reply", {"--noise", "5"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.simArgs;
        // Limits the fault to one reply. Without it the second read at the end of the loop would
        // meet the same fault, and recovery could not be shown.
        args.insert(args.end(), {"--fault-count", "1"});
        GatewayWindow g("", args);
        ASSERT_TRUE(g.ready()) << c.what << g.sim->stderrText();
        g.dlg().OnBnClickedRead();
        // Five stray bytes ahead of the reply must be skipped and the read must succeed, so this
        // case leaves before the failure checks.
        if (c.message.empty()) {
            EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{READ_DONE}) << c.what;
            continue;
        }
        EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_FALSE(g.dlg().ParamsRead()) << c.what;
        // A failed first read must not fill the form with parts of a damaged reply.
        EXPECT_EQ(g.h.ui.GetCount(IDC_WORK_MODE), 0) << c.what << ": nothing was shown";
        // The next exchange goes through.
        g.h.messages.clear();
        g.Read();
    }
}

TEST(Transfer, FailedReadAfterAReadKeepsWritingAllowed)
{
    // The first reply passes, the second is withheld, and the fault is then used up. That gives a
    // good read, a silent read and an answered write in that order.
    GatewayWindow g("", {"--silent", "--fault-skip", "1", "--fault-count", "1"});
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.Read();
    g.dlg().OnBnClickedRead();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"从机没有响应" + SCAN_HINT});
    // A failed read does not discard the block from the earlier one, so a write still has
    // something to compare with. This differs from closing the port, which forgets it.
    EXPECT_TRUE(g.dlg().ParamsRead());
    g.h.messages.clear();
    g.dlg().OnBnClickedWrite();
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{WRITE_DONE});
}

// A gateway at another speed answers garbage, or nothing a reply could start
// with: the read's message says so as before, and its second line points at
// the finder, where this front end's window menu is, in the window's language.
TEST(Transfer, ReadAtAnotherSpeedPointsAtTheFinder)
{
    // The simulator's line settings and the PC port's differ in each case. At 600 against 19200
    // the ratio is 32: at ten bits a character, a 41-byte reply lasts about 21 ms, little more
    // than one character at 600, which fits the complaint about fewer than 4 bytes.
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;
        const char* pcBaud;
        bool english;
        WindowMenuPlace place;
        std::string message;
    } cases[] = {
        {"twice the speed", {"--baud", "19200"}, "9600", false, WindowMenuPlace::ContextMenu,
         "数据接收错误（CRC错误）！" + SCAN_HINT},
        {"a slow PC port", {"--baud", "19200"}, "600", false, WindowMenuPlace::ContextMenu,
         "数据接收错误（小于4字节）！" + SCAN_HINT},
        {"two stop bits", {"--stop", "2"}, "9600", false, WindowMenuPlace::SystemMenu,
         "数据接收错误（CRC错误）！\nPC串口的波特率或停止位可能与网关不一致：在窗口的系统菜单（Alt+空格）中选择“搜索网关..."
         "”可以找到网关的设置。"},
        {"English", {"--baud", "19200"}, "9600", true, WindowMenuPlace::ContextMenu,
         "Receive error (CRC error)!\nThe PC port's baud rate or stop bits may not match the gateway: right-click "
         "the window and choose \"Find gateway...\" to find its settings."},
        {"English, Windows", {"--baud", "19200"}, "9600", true, WindowMenuPlace::SystemMenu,
         "Receive error (CRC error)!\nThe PC port's baud rate or stop bits may not match the gateway: choose "
         "\"Find gateway...\" in the window's system menu (Alt+Space) to find its settings."},
    };
    for (const Case& c : cases) {
        // The PC rate comes from the settings file, so the port opens at it straight away. The
        // string is declared before the window and so outlives it, which keeps the pointer from
        // c_str() valid throughout.
        const std::string ini = std::string("PCBaud=") + c.pcBaud + "\n";
        GatewayWindow g("", c.simArgs, ini.c_str());
        ASSERT_TRUE(g.ready()) << c.what << g.sim->stderrText();
        // The place and the language must be set before the read, because the message is put
        // together when the read fails.
        g.h.ui.menuPlace = c.place;
        // Each new window starts in Chinese, so one language command switches it to English. If
        // the choice carried over from the previous case, the second English case would be
        // switched back.
        if (c.english)
            g.dlg().OnSysCommand(IDM_LANGUAGE);
        g.dlg().OnBnClickedRead();
        EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_FALSE(g.dlg().ParamsRead()) << c.what;
    }
}

// After a write the next move is the record of it: the box keeps its message
// and names "保存参数到文件..." where this front end's window menu is, in the
// window's language.
TEST(Transfer, WriteNamesWhereTheRecordIsSaved)
{
    // The parts of the message have a fixed order: the result, then the restart notice if a port
    // setting changed, then where to save the record. The cases vary language, menu place and port
    // change to cover how these combine.
    struct Case {
        const char* what;
        bool english;
        WindowMenuPlace place;
        bool portsChanged;
        std::string message;
    } cases[] = {
        {"Qt", false, WindowMenuPlace::ContextMenu, false, WRITE_DONE},
        {"Windows", false, WindowMenuPlace::SystemMenu, false,
         "参数设置成功！\n在窗口的系统菜单（Alt+空格）中选择“保存参数到文件...”可以保存调试记录。"},
        {"Windows, port settings changed", false, WindowMenuPlace::SystemMenu, true,
         "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。\n"
         "在窗口的系统菜单（Alt+空格）中选择“保存参数到文件...”可以保存调试记录。"},
        {"English", true, WindowMenuPlace::ContextMenu, false,
         "Parameters written!\nRight-click the window and choose \"Save parameters to file...\" to save a "
         "commissioning record."},
        {"English, Windows", true, WindowMenuPlace::SystemMenu, false,
         "Parameters written!\nChoose \"Save parameters to file...\" in the window's system menu (Alt+Space) to "
         "save a commissioning record."},
        {"English, port settings changed", true, WindowMenuPlace::ContextMenu, true,
         "Parameters written!\nThe RS232 or RS485 port settings have changed; they take effect once the gateway is "
         "powered off and on again.\nRight-click the window and choose \"Save parameters to file...\" to save a "
         "commissioning record."},
    };
    for (const Case& c : cases) {
        GatewayWindow g;
        ASSERT_TRUE(g.ready()) << c.what << g.sim->stderrText();
        g.h.ui.menuPlace = c.place;
        if (c.english)
            g.dlg().OnSysCommand(IDM_LANGUAGE);
        g.dlg().OnBnClickedRead();
        ASSERT_TRUE(g.dlg().ParamsRead()) << c.what;
        // The change has to follow the read, since a read fills the form from the block and would
        // overwrite it. Parity is used because it is one of the settings that bring the restart
        // notice.
        if (c.portsChanged) {
            ASSERT_TRUE(g.h.Select(IDC_RS485_PARITY, "Even")) << c.what;
        }
        // Drops the read's own message, which OnBnClickedRead leaves in the list.
        g.h.messages.clear();
        g.dlg().OnBnClickedWrite();
        EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{c.message}) << c.what << g.sim->stderrText();
    }
}

TEST(Transfer, UnansweredWritePutsTheFormBack)
{
    // The skipped fault lets the read be answered, so the silence falls on the write.
    GatewayWindow g("", {"--silent", "--fault-skip", "1", "--fault-count", "1"});
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.Read();
    g.h.SetEdit(IDC_RS232_ADDR, "42");
    g.dlg().OnBnClickedWrite();
    // The message has no second line here. The hint about speed and stop bits belongs to reads,
    // and the same settings have just carried a good one.
    EXPECT_EQ(g.h.messages.texts(), std::vector<std::string>{"从机没有响应"});
    // Without an answer the write counts as not done: the form returns to the block last known,
    // and the stored address keeps its old value instead of 42.
    EXPECT_EQ(g.h.Shown(IDC_RS232_ADDR), "1");
    EXPECT_STREQ(g.dlg().StoredSettings()[INI_RS232_ADDR], "1");
}

TEST(Transfer, VanishedGatewayEndsTheExchange)
{
    PtyPeer peer;
    // The peer's part is set up before the read, because OnBnClickedRead runs the whole exchange
    // before it returns.
    peer.Expect({READ_REQUEST_SIZE, {}, true});
    LogicHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {peer.slavePath()});
    dlg.OnBnClickedOpenPort();
    // The first message is used as the failure text, and texts() is checked for being empty first
    // so that a port that failed silently does not cause an out-of-range access.
    ASSERT_TRUE(dlg.SerialPort().m_bOpen) << (h.messages.texts().empty() ? "" : h.messages.texts()[0]);
    dlg.OnBnClickedRead();
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"端口已断开：" + peer.slavePath()});
    EXPECT_FALSE(dlg.ParamsRead());
    // Closed as the port command closes it.
    EXPECT_FALSE(dlg.SerialPort().m_bOpen);
    EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).text, "打开端口");
}

// The adapter pulled while the port is open (the simulator hangs its line up
// when the next request arrives), then plugged in again (a new simulator
// under the same name): one warning naming the port, the port closed as
// "关闭端口" closes it, and opening it again works without a restart.
TEST(Transfer, PulledAdapterClosesThePortAndCanBeOpenedAgain)
{
    // Both kinds of exchange must end alike. Each round has its own folder, simulator and window,
    // so the second does not start from the state left by the first.
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "pulled during a write" : "pulled during a read");
        TempDir dir;
        const std::string port = dir.file("ttyKT0");
        // The first request is answered and the line drops at the second, so the adapter vanishes
        // when the window already holds a read block. That makes the later check that the block
        // was forgotten meaningful.
        auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--link", port, "--hang-up-after", "1"});
        ASSERT_TRUE(sim->started()) << sim->stderrText();
        LogicHarness h;
        CKT5530Dlg& dlg = h.Start(nullptr, {port});
        dlg.OnBnClickedOpenPort();
        ASSERT_TRUE(dlg.SerialPort().m_bOpen);
        dlg.OnBnClickedRead();
        ASSERT_EQ(h.messages.texts(), std::vector<std::string>{READ_DONE});
        h.messages.clear();
        // Losing the port must not alter which port and line settings are chosen, as the user
        // needs the same ones to open it again.
        const std::vector<std::string> shownBefore = {h.Shown(IDC_PORT), h.Shown(IDC_PC_BAUD), h.Shown(IDC_PC_PARITY),
                                                      h.Shown(IDC_PC_STOPBITS)};
        // Copies the rows into strings of their own. Keeping references would compare the settings
        // with themselves and pass whatever had changed.
        auto stored = [&] {
            std::vector<std::string> rows;
            for (const auto& row : dlg.StoredSettings())
                rows.emplace_back(row);
            return rows;
        };
        const std::vector<std::string> storedBefore = stored();

        if (write) {
            // An edited address gives the interrupted write something it could wrongly remember.
            // The stored rows compared below must not contain 42.
            h.SetEdit(IDC_RS232_ADDR, "42");
            dlg.OnBnClickedWrite();
        } else {
            dlg.OnBnClickedRead();
        }
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"端口已断开：" + port});
        EXPECT_FALSE(dlg.SerialPort().m_bOpen);
        EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).text, "打开端口");
        // The port controls must be usable again after the loss, as they are once the port has
        // been closed by command.
        for (int id : {IDC_PC_BAUD, IDC_PORT, IDC_PC_PARITY, IDC_PC_STOPBITS})
            EXPECT_TRUE(h.ui.at(id).enabled) << id;
        EXPECT_FALSE(dlg.ParamsRead());
        EXPECT_EQ((std::vector<std::string>{h.Shown(IDC_PORT), h.Shown(IDC_PC_BAUD), h.Shown(IDC_PC_PARITY),
                                            h.Shown(IDC_PC_STOPBITS)}),
                  shownBefore);
        EXPECT_EQ(stored(), storedBefore);
        // Stopped explicitly because the assignment below starts the new simulator before it
        // destroys the old one. Otherwise both would be using the same link name for a moment.
        sim->Stop();

        // Plugged in again.
        h.messages.clear();
        sim = std::make_unique<SimProcess>(std::vector<std::string>{"--link", port});
        ASSERT_TRUE(sim->started()) << sim->stderrText();
        // The same window opens the port again under the unchanged name, and the read that follows
        // shows that the new line really carries an exchange.
        dlg.OnBnClickedOpenPort();
        EXPECT_TRUE(dlg.SerialPort().m_bOpen);
        EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).text, "关闭端口");
        dlg.OnBnClickedRead();
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{READ_DONE});
    }
}

TEST(Transfer, MenuCommandsFollowThePortAndTheRead)
{
    GatewayWindow g;
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    // Walks MENU_COMMANDS so that the flags come out in the table's order, which the expected
    // lists depend on. Comparing with FALSE turns the BOOL into a plain bool. Adding or moving a
    // table row means changing the lists below.
    auto enabled = [&] {
        std::vector<bool> on;
        for (const MenuCommandRow& row : MENU_COMMANDS)
            on.push_back(g.dlg().IsMenuCommandEnabled(row.id) != FALSE);
        return on;
    };
    // What a menu without tooltips shows: a greyed entry names what it waits for.
    auto texts = [&] {
        std::vector<std::string> shown;
        for (const MenuCommandRow& row : MENU_COMMANDS)
            shown.push_back(MenuEntryText(row, g.dlg().IsMenuCommandEnabled(row.id) != FALSE));
        return shown;
    };
    // Order of MENU_COMMANDS: find a gateway, save, load, traffic, MODBUS check, language.
    // Finding a gateway is offered with the port open too: it closes the port first.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, true, true, true})) << "open, nothing read";
    EXPECT_EQ(texts(), (std::vector<std::string>{"搜索网关...", "保存参数到文件...（先读取参数）",
                                                 "从文件载入参数...（先读取参数）", "通讯记录...", "MODBUS检查...",
                                                 "English"}));
    g.Read();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true, true})) << "open and read";
    EXPECT_EQ(texts(), (std::vector<std::string>{"搜索网关...", "保存参数到文件...", "从文件载入参数...",
                                                 "通讯记录...", "MODBUS检查...", "English"}));
    g.dlg().OnBnClickedOpenPort();  // close
    // Closing the port gives the same pattern as before the first read: saving and loading depend
    // on a held block, and the other four entries stay available.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, true, true, true})) << "closed";
    SetShownLanguage(TextLanguage::English);
    // Index 1 is the save entry, disabled at this point, so its text must carry the reason in the
    // language now shown.
    EXPECT_EQ(texts()[1], "Save parameters to file... (Read the parameters first)");
    // The language is set through a free function and not on the window, so it is put back here to
    // keep later tests in the same process from seeing English. The check above is an EXPECT, so
    // this line runs even when it fails.
    SetShownLanguage(TextLanguage::Chinese);
}
