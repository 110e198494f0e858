// Opening and closing the PC port from the window's logic.
#include <gtest/gtest.h>

#include <functional>

#include "logic_harness.h"
#include "support/pty_peer.h"
#include "window/control_ids.h"

namespace {
// The four lists that are locked while the port is open and free again once it is closed.
constexpr int PC_PORT_LISTS[] = {IDC_PORT, IDC_PC_BAUD, IDC_PC_PARITY, IDC_PC_STOPBITS};

// Shared by refused openings and real closings: an attempt that fails must leave the window
// looking just as a close does.
void ExpectClosedState(LogicHarness& h)
{
    EXPECT_FALSE(h.dlg->SerialPort().m_bOpen);
    EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).text, "打开端口");
    EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).face, CLR_BUTTON_FACE);
    for (int id : PC_PORT_LISTS)
        EXPECT_TRUE(h.ui.at(id).enabled) << id;
}
}  // namespace

TEST(PortCommand, ChecksBeforeOpening)
{
    const auto none = [](LogicHarness&) {};
    // Two cases pin more than their message. "端口一" is three characters but nine bytes in UTF-8,
    // and is refused like "COM", so length in bytes must not decide. "form check first" has two
    // faults, no port and address 0; expecting the address message shows that the form is checked
    // before the port.
    struct Case {
        const char* what;
        std::vector<std::string> ports;
        std::function<void(LogicHarness&)> change;
        std::string message;
        bool workModesEmptied;  // only an attempt that got as far as the device empties the list
    } cases[] = {
        {"no port at all", {}, none, "请选择端口！", false},
        {"no port selected", {"ttyS0"}, [](LogicHarness& h) { h.ui.SetCurSel(IDC_PORT, -1); }, "请选择端口！",
         false},
        {"short name", {"COM"}, none, "请选择正确的端口！", false},
        {"short name in wide characters", {"端口一"}, none, "请选择正确的端口！", false},
        {"no baud rate", {"ttyS0"}, [](LogicHarness& h) { h.ui.SetCurSel(IDC_PC_BAUD, -1); },
         "请设置正确的PC串口波特率！", false},
        {"short baud text", {"ttyS0"}, [](LogicHarness& h) { h.ui.SetCurSel(IDC_PC_BAUD, h.ui.AddString(IDC_PC_BAUD, "96")); },
         "请设置正确的PC串口波特率！", false},
        {"baud below the range", {"ttyS0"},
         [](LogicHarness& h) { h.ui.SetCurSel(IDC_PC_BAUD, h.ui.AddString(IDC_PC_BAUD, "599")); },
         "PC串口波特率超出支持范围：600-115200！", false},
        {"baud above the range", {"ttyS0"},
         [](LogicHarness& h) { h.ui.SetCurSel(IDC_PC_BAUD, h.ui.AddString(IDC_PC_BAUD, "115201")); },
         "PC串口波特率超出支持范围：600-115200！", false},
        {"form check first", {}, [](LogicHarness& h) { h.SetEdit(IDC_RS485_ADDR, "0"); },
         "请输入一个 1 至 247 之间的整数。", false},
        {"missing device", {"/nonexistent/ttyKT9"}, none, "/nonexistent/ttyKT9不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。", true},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so no selection or edit carries over into the next one.
        LogicHarness h;
        CKT5530Dlg& dlg = h.Start(nullptr, c.ports);
        c.change(h);
        // One item is put in so that a list emptied by the attempt (0) can be told from one left
        // alone (1).
        h.ui.AddString(IDC_WORK_MODE, "HART TO MODBUS");
        // Only what the command itself reports may count below, so earlier messages are dropped.
        h.messages.clear();
        dlg.OnBnClickedOpenPort();
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(h.messages.messages().at(0).type, MB_ICONEXCLAMATION) << c.what;
        ExpectClosedState(h);
        EXPECT_EQ(h.ui.GetCount(IDC_WORK_MODE), c.workModesEmptied ? 0 : 1) << c.what;
    }
}

TEST(PortCommand, OpenAndCloseStates)
{
    // Declared before the harness, the line is destroyed after it and so outlives the dialog that
    // opens it.
    PtyPair line;
    LogicHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
    ASSERT_TRUE(h.Select(IDC_PC_BAUD, "19200"));
    ASSERT_TRUE(h.Select(IDC_PC_PARITY, "Even"));
    h.ui.AddString(IDC_WORK_MODE, "HART TO MODBUS");

    // The same command opens a closed port and closes an open one; the calls below alternate
    // between the two.
    dlg.OnBnClickedOpenPort();
    EXPECT_TRUE(h.messages.texts().empty());
    EXPECT_TRUE(dlg.SerialPort().m_bOpen);
    EXPECT_EQ(dlg.SerialPort().m_dwBaudRate, 19200u);
    EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).text, "关闭端口");
    EXPECT_EQ(h.ui.at(IDC_OPEN_PORT).face, CLR_BUTTON_FACE_OPEN);
    for (int id : PC_PORT_LISTS)
        EXPECT_FALSE(h.ui.at(id).enabled) << id;
    EXPECT_EQ(h.ui.GetCount(IDC_WORK_MODE), 0);
    EXPECT_STREQ(dlg.StoredSettings()[INI_PC_COM], line.slavePath().c_str());
    EXPECT_STREQ(dlg.StoredSettings()[INI_PC_BAUD], "19200");
    EXPECT_STREQ(dlg.StoredSettings()[INI_PC_PARITY], "Even");

    // Opening has just emptied the list, so it needs an item again for the count after closing to
    // prove anything.
    h.ui.AddString(IDC_WORK_MODE, "HART TO MODBUS");
    dlg.OnBnClickedOpenPort();
    ExpectClosedState(h);
    EXPECT_EQ(h.ui.GetCount(IDC_WORK_MODE), 0);

    // Reopened with what the window shows now, and stored again.
    ASSERT_TRUE(h.Select(IDC_PC_BAUD, "57600"));
    dlg.OnBnClickedOpenPort();
    EXPECT_TRUE(dlg.SerialPort().m_bOpen);
    EXPECT_STREQ(dlg.StoredSettings()[INI_PC_BAUD], "57600");

    // The port settings reach the file when the window goes; the gateway's keep their values.
    const auto ini = ParseIni(h.CloseAndReadIni());
    EXPECT_EQ(ini.at("PCCom"), line.slavePath());
    EXPECT_EQ(ini.at("PCBaud"), "57600");
    EXPECT_EQ(ini.at("PCParity"), "Even");
    EXPECT_EQ(ini.at("PCStopBits"), "1bit");
    EXPECT_EQ(ini.at("RS485Addr"), "1");
    EXPECT_EQ(ini.at("HARTAddr1"), "1");
}

TEST(PortCommand, EveryListedBaudRateOpens)
{
    PtyPair line;
    LogicHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
    for (int i = 0; i < h.ui.GetCount(IDC_PC_BAUD); ++i) {
        h.ui.SetCurSel(IDC_PC_BAUD, i);
        // Opens at rate i; the second call at the end of the loop closes the port, otherwise the
        // next round would close it instead of opening it.
        dlg.OnBnClickedOpenPort();
        EXPECT_TRUE(dlg.SerialPort().m_bOpen) << h.Shown(IDC_PC_BAUD);
        // Compares the number the port was opened with to the list's text, so a rate that opens at
        // another speed fails here.
        EXPECT_EQ(std::to_string(dlg.SerialPort().m_dwBaudRate), h.Shown(IDC_PC_BAUD));
        dlg.OnBnClickedOpenPort();
    }
    EXPECT_TRUE(h.messages.texts().empty());
}

TEST(PortCommand, PortHeldElsewhereIsRefused)
{
    PtyPair line;
    CSerialPort other;
    // Must succeed, since without a holder the refusal expected below would have no cause.
    ASSERT_TRUE(OpenPort(other, line.slavePath(), 9600, 0, 0));
    LogicHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
    dlg.OnBnClickedOpenPort();
    // The first line of the message is the one a missing device gets too; only the second tells a
    // busy port from an absent one.
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{line.slavePath() + "不存在或已被占用！\n该端口正被其他程序使用，请先将其关闭。"});
    ExpectClosedState(h);
    ClosePort(other);
}
