// The MODBUS check window's logic on the in-memory front end, against a small
// MODBUS server on a real pseudo-terminal: a read fills the table, bad input
// sends nothing, polling runs on the front end's timer and ends on a pulled
// adapter, the configuration window's commands stop it first, and the port
// gets its own line back after every read.
#include <gtest/gtest.h>
#include <unistd.h>

#include "modbus/register_values.h"
#include "platform/wall_clock.h"
#include "support/line_probe.h"
#include "support/register_server.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/modbus_check_view.h"
#include "gateway_window.h"
#include "logic_harness.h"

namespace {
// 4.25 as the gateway sends it in the CDAB order, then 1, 2 and 0xFFFF.
std::vector<std::uint16_t> CdabRegisters()
{
    std::uint16_t first = 0, second = 0;
    FloatToPair(4.25f, FloatOrder::Cdab, first, second);
    return {first, second, 1, 2, 0xFFFF};
}

std::time_t CheckClock() { return 1797584400; }  // a fixed moment; shown in local time

std::string LocalTime(std::time_t when)
{
    char text[16] = "";
    std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&when));
    return text;
}

// The window with its PC port open at 9600 on the server's line, the form's
// RS485 section at 19200 Even 1bit, address 1, floats in CDAB, and its check
// window opened.
struct CheckWindow {
    RegisterServer server;
    LogicHarness h;
    WallClock previousClock = SetWallClock(&CheckClock);

    explicit CheckWindow(std::vector<std::uint16_t> registers = CdabRegisters(), int hangUpAt = 0)
        : server(std::move(registers), hangUpAt)
    {
        h.Start(nullptr, {server.path()});
        EXPECT_TRUE(h.Select(IDC_PC_BAUD, "9600"));
        h.dlg->OnBnClickedOpenPort();
        EXPECT_TRUE(h.Select(IDC_RS485_BAUD, "19200"));
        EXPECT_TRUE(h.Select(IDC_RS485_PARITY, "Even"));
        EXPECT_TRUE(h.Select(IDC_RS485_STOPBITS, "1bit"));
        h.SetEdit(IDC_RS485_ADDR, "1");
        EXPECT_TRUE(h.Select(IDC_RS232_BAUD, "4800"));
        EXPECT_TRUE(h.Select(IDC_RS232_PARITY, "None"));
        EXPECT_TRUE(h.Select(IDC_RS232_STOPBITS, "2bits"));
        h.SetEdit(IDC_RS232_ADDR, "17");
        h.ui.SetCurSel(IDC_FLOAT_FORMAT, static_cast<int>(FloatOrder::Cdab));
        dlg().OnSysCommand(IDM_MODBUS_CHECK);
        check().SetText(IDC_CHECK_COUNT, "5");
    }
    ~CheckWindow() { SetWallClock(previousClock); }
    bool ready() const { return h.dlg && h.dlg->SerialPort().m_bOpen && h.ui.check; }
    CKT5530Dlg& dlg() { return *h.dlg; }
    MemoryCheck& check() { return *h.ui.check; }
    // The PC port's rate as the kernel has it now.
    unsigned PortRate() const { return ProbeLine(static_cast<int>(h.dlg->SerialPort().m_hCom)).outSpeed; }
};

TEST(ModbusCheck, OpensBesideTheWindowWithTheFormsRs485Section)
{
    CheckWindow w;
    ASSERT_TRUE(w.ready());
    EXPECT_EQ(w.check().shows, 1);
    EXPECT_EQ(w.check().GetText(IDC_CHECK_PORT), "RS485");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_BAUD), "19200");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_PARITY), "Even");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_STOPBITS), "1bit");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_ADDR), "1");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_FUNCTION), "03 读保持寄存器");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_STATUS), "尚未读取");
    EXPECT_FALSE(w.check().at(IDC_CHECK_STOP_POLL).enabled);

    // The other gateway port takes its own section.
    w.check().SetCurSel(IDC_CHECK_PORT, 1);
    w.dlg().OnModbusCheckPortChanged();
    EXPECT_EQ(w.check().GetText(IDC_CHECK_BAUD), "4800");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_PARITY), "None");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_STOPBITS), "2bits");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_ADDR), "17");
    EXPECT_TRUE(w.h.messages.texts().empty());
}

TEST(ModbusCheck, ReadOnceFillsTheTableAtTheChecksLineAndPutsThePortsLineBack)
{
    CheckWindow w;
    ASSERT_TRUE(w.ready());
    w.dlg().OnModbusCheckReadOnce();
    EXPECT_TRUE(w.h.messages.texts().empty());
    EXPECT_EQ(w.server.RequestRates(), std::vector<unsigned>{19200});
    EXPECT_EQ(w.PortRate(), 9600u);
    EXPECT_EQ(w.dlg().SerialPort().m_dwBaudRate, 9600u);

    const MemoryCheck& check = w.check();
    ASSERT_EQ(check.table.rows.size(), 5u);
    const int chosen = check.Column("浮点 CDAB（表单所选）");
    ASSERT_EQ(chosen, check.table.chosenColumn);
    EXPECT_EQ(check.Row(0)[0], "40001");
    EXPECT_EQ(check.Row(0)[static_cast<std::size_t>(chosen)], "4.25");
    EXPECT_EQ(check.Row(0)[static_cast<std::size_t>(check.Column("浮点 ABCD"))],
              FloatText(PairAsFloat(CdabRegisters()[0], CdabRegisters()[1], FloatOrder::Abcd)));
    EXPECT_EQ(check.Row(4)[0], "40005");
    EXPECT_EQ(check.Row(4)[1], RegisterHex(0xFFFF));
    EXPECT_EQ(check.Row(4)[2], "65535");
    EXPECT_EQ(check.Row(4)[3], "-1");
    EXPECT_EQ(check.Row(4)[static_cast<std::size_t>(chosen)], "") << "the last register has no pair";
    EXPECT_EQ(check.GetText(IDC_CHECK_STATUS), LocalTime(CheckClock()) + "  正常应答，5 个寄存器");
    // The frames are in the traffic view like every other exchange.
    EXPECT_EQ(w.dlg().Traffic().lines.size(), 2u);

    // Unsigned 32-bit columns on request; another float format moves the mark.
    w.check().SetCheck(IDC_CHECK_UNSIGNED32, true);
    w.h.ui.SetCurSel(IDC_FLOAT_FORMAT, static_cast<int>(FloatOrder::Abcd));
    w.dlg().OnModbusCheckUnsigned32();
    EXPECT_EQ(check.table.headers.size(), 12u);
    EXPECT_EQ(check.Column("浮点 ABCD（表单所选）"), check.table.chosenColumn);
    EXPECT_EQ(check.Row(2)[static_cast<std::size_t>(check.Column("U32 ABCD"))], "65538");

    // In English the same table speaks English.
    w.dlg().OnSysCommand(IDM_LANGUAGE);
    EXPECT_EQ(check.Column("Float ABCD (form)"), check.table.chosenColumn);
    EXPECT_EQ(check.GetText(IDC_CHECK_STATUS), LocalTime(CheckClock()) + "  Answered, 5 registers");
    EXPECT_EQ(w.check().at(IDC_CHECK_READ_ONCE).text, "Read once");
    EXPECT_EQ(w.check().GetText(IDC_CHECK_FUNCTION), "03 Read holding registers");
}

// Input the check cannot use: a message naming what is wrong, the field to
// correct, and nothing on the line.
TEST(ModbusCheck, BadInputIsRefusedAndSendsNothing)
{
    struct Case {
        const char* name;
        int field;
        const char* text;
        bool polling;
        std::string message;
    };
    const auto range = [](int from, int to) {
        return TextWith(TextKey::MsgEnterIntegerInRange, {std::to_string(from), std::to_string(to)});
    };
    const Case cases[] = {
        {"count 0", IDC_CHECK_COUNT, "0", false, ModbusReadProblemText(ModbusReadProblem::Count)},
        {"count 126", IDC_CHECK_COUNT, "126", false, ModbusReadProblemText(ModbusReadProblem::Count)},
        {"address 0", IDC_CHECK_ADDR, "0", false, ModbusReadProblemText(ModbusReadProblem::Address)},
        {"address 248", IDC_CHECK_ADDR, "248", true, ModbusReadProblemText(ModbusReadProblem::Address)},
        {"past register 65535", IDC_CHECK_START, "65532", false, ModbusReadProblemText(ModbusReadProblem::PastEnd)},
        {"first register 65536", IDC_CHECK_START, "65536", false, range(0, 65535)},
        {"first register negative", IDC_CHECK_START, "-1", false, range(0, 65535)},
        {"text as address", IDC_CHECK_ADDR, "abc", false, "请输入一个整数。"},
        {"text as count", IDC_CHECK_COUNT, "十", true, "请输入一个整数。"},
        {"empty first register", IDC_CHECK_START, "", false, "请输入一个整数。"},
        {"interval 99", IDC_CHECK_INTERVAL, "99", true, "轮询间隔应不少于 100 ms"},
        {"text as interval", IDC_CHECK_INTERVAL, "fast", true, "请输入一个整数。"},
    };
    CheckWindow w;
    ASSERT_TRUE(w.ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = w.check().GetText(c.field);
        w.check().SetText(c.field, c.text);
        w.check().focus = 0;
        if (c.polling)
            w.dlg().OnModbusCheckStart();
        else
            w.dlg().OnModbusCheckReadOnce();
        EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(w.check().focus, c.field);
        EXPECT_FALSE(w.dlg().ModbusCheckPolling());
        EXPECT_EQ(w.check().timerStarts, 0);
        w.h.messages.clear();
        w.check().SetText(c.field, before);
    }
    // Not one byte went out; a valid read still works afterwards.
    usleep(50000);
    EXPECT_EQ(w.server.BytesReceived(), 0u);
    w.dlg().OnModbusCheckReadOnce();
    EXPECT_TRUE(w.h.messages.texts().empty());
    EXPECT_EQ(w.server.RequestRates().size(), 1u);
}

// The front end's timer drives the polling; the adapter pulled at the third
// poll: its message once, the polling over, the port closed as "关闭端口" does.
TEST(ModbusCheck, PollingFollowsTheTimerAndEndsOnAPulledAdapterWithOneMessage)
{
    CheckWindow w(CdabRegisters(), 3);
    ASSERT_TRUE(w.ready());
    w.check().SetText(IDC_CHECK_INTERVAL, "250");
    w.dlg().OnModbusCheckStart();
    EXPECT_TRUE(w.dlg().ModbusCheckPolling());
    EXPECT_EQ(w.server.RequestRates().size(), 1u) << "the first read at once";
    EXPECT_EQ(w.check().timerMs, 250);
    EXPECT_FALSE(w.check().at(IDC_CHECK_READ_ONCE).enabled);
    EXPECT_FALSE(w.check().at(IDC_CHECK_COUNT).enabled);
    EXPECT_TRUE(w.check().at(IDC_CHECK_STOP_POLL).enabled);
    EXPECT_EQ(w.check().GetText(IDC_CHECK_STATUS),
              LocalTime(CheckClock()) + "  正常应答，5 个寄存器（每 250 ms 轮询）");
    EXPECT_EQ(w.PortRate(), 9600u) << "the port's own line between polls";

    w.dlg().OnModbusCheckTimer();
    EXPECT_EQ(w.server.RequestRates(), (std::vector<unsigned>{19200, 19200}));
    EXPECT_EQ(w.check().timerStarts, 2);
    EXPECT_TRUE(w.h.messages.texts().empty());

    const std::string port = w.dlg().SerialPort().m_strName;
    w.dlg().OnModbusCheckTimer();
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"端口已断开：" + port});
    EXPECT_FALSE(w.dlg().ModbusCheckPolling());
    EXPECT_EQ(w.check().timerMs, 0);
    EXPECT_FALSE(w.dlg().SerialPort().m_bOpen);
    EXPECT_EQ(w.h.ui.at(IDC_OPEN_PORT).text, "打开端口");
    EXPECT_TRUE(w.check().at(IDC_CHECK_READ_ONCE).enabled);
    EXPECT_FALSE(w.check().at(IDC_CHECK_STOP_POLL).enabled);
    EXPECT_EQ(w.check().GetText(IDC_CHECK_STATUS), LocalTime(CheckClock()) + "  端口已断开：" + port);
    // What was read stays in the table.
    EXPECT_EQ(w.check().table.rows.size(), 5u);

    // A late tick finds nothing to do.
    w.dlg().OnModbusCheckTimer();
    EXPECT_EQ(w.h.messages.texts().size(), 1u);
}

// Read, write, finding a gateway, closing the port and leaving the window
// stop a running poll before they do anything else.
TEST(ModbusCheck, ConfigurationCommandsStopThePollingFirst)
{
    struct Case {
        const char* name;
        void (*command)(CheckWindow& w);
    };
    const Case cases[] = {
        {"read", [](CheckWindow& w) { w.dlg().OnBnClickedRead(); }},
        {"write", [](CheckWindow& w) { w.dlg().OnBnClickedWrite(); }},
        {"find a gateway",
         [](CheckWindow& w) {
             w.h.ui.scanProgress.cancelAtStep = 0;
             w.dlg().OnSysCommand(IDM_SCAN_GATEWAY);
         }},
        {"close the port", [](CheckWindow& w) { w.dlg().OnBnClickedOpenPort(); }},
        {"exit", [](CheckWindow& w) { w.dlg().OnCancel(); }},
        {"check window closed", [](CheckWindow& w) { w.dlg().OnModbusCheckClosed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckWindow w;
        ASSERT_TRUE(w.ready());
        w.dlg().OnModbusCheckStart();
        ASSERT_TRUE(w.dlg().ModbusCheckPolling());
        const std::size_t polls = w.server.RequestRates().size();
        c.command(w);
        EXPECT_FALSE(w.dlg().ModbusCheckPolling());
        EXPECT_EQ(w.check().timerMs, 0);
        EXPECT_TRUE(w.check().at(IDC_CHECK_START_POLL).enabled);
        EXPECT_FALSE(w.check().at(IDC_CHECK_STOP_POLL).enabled);
        // The command's own exchange (if any) went out at the port's own line.
        const std::vector<unsigned> rates = w.server.RequestRates();
        for (std::size_t i = polls; i < rates.size(); ++i)
            EXPECT_EQ(rates[i], 9600u);
        // Its tick, had it come, does nothing.
        w.dlg().OnModbusCheckTimer();
        EXPECT_EQ(w.server.RequestRates().size(), rates.size());
    }
}

// Against the gateway simulator: the check reads what the block says, and a
// float format written from the form moves channel 1's 4.25 to the column
// the form then marks.
TEST(ModbusCheck, FollowsTheFloatFormatWrittenToTheSimulatedGateway)
{
    GatewayWindow g;
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.Read();
    g.dlg().OnSysCommand(IDM_MODBUS_CHECK);
    MemoryCheck& check = *g.h.ui.check;
    g.dlg().OnModbusCheckReadOnce();
    ASSERT_TRUE(g.h.messages.texts().empty()) << g.h.messages.texts()[0];
    const int abcd = check.Column("浮点 ABCD（表单所选）");
    ASSERT_EQ(abcd, check.table.chosenColumn);
    EXPECT_EQ(check.Row(0)[static_cast<std::size_t>(abcd)], "4.25");

    g.h.ui.SetCurSel(IDC_FLOAT_FORMAT, static_cast<int>(FloatOrder::Cdab));
    g.dlg().OnBnClickedWrite();
    ASSERT_EQ(g.h.messages.texts().size(), 1u);
    g.h.messages.clear();
    g.dlg().OnModbusCheckReadOnce();
    ASSERT_TRUE(g.h.messages.texts().empty()) << g.h.messages.texts()[0];
    const int cdab = check.Column("浮点 CDAB（表单所选）");
    ASSERT_EQ(cdab, check.table.chosenColumn);
    EXPECT_EQ(check.Row(0)[static_cast<std::size_t>(cdab)], "4.25");
    EXPECT_NE(check.Row(0)[static_cast<std::size_t>(check.Column("浮点 ABCD"))], "4.25");
}

TEST(ModbusCheck, NeedsTheOpenPort)
{
    CheckWindow w;
    ASSERT_TRUE(w.ready());
    w.dlg().OnBnClickedOpenPort();  // closed
    w.h.messages.clear();
    for (auto command : {&CKT5530Dlg::OnModbusCheckReadOnce, &CKT5530Dlg::OnModbusCheckStart}) {
        (w.dlg().*command)();
        EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"端口没有打开！"});
        EXPECT_FALSE(w.dlg().ModbusCheckPolling());
        w.h.messages.clear();
    }
    EXPECT_EQ(w.server.BytesReceived(), 0u);
}
}  // namespace
