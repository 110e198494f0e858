// Opening and closing the PC port from the window.
#include <gtest/gtest.h>

#include <functional>

#include "support/pty_peer.h"
#include "window/control_ids.h"
#include "window_harness.h"

namespace {
void ExpectClosedState(WindowHarness& h)
{
    CKT5530Dlg& dlg = *h.dlg;
    EXPECT_FALSE(dlg.m_serial.m_bOpen);
    EXPECT_EQ(dlg.m_btnOpenPort.text().toStdString(), "打开端口");
    EXPECT_EQ(dlg.m_btnOpenPort.GetFaceColor(), CLR_BUTTON_FACE);
    for (QComboBox* list : {&dlg.m_cbPort, &dlg.m_cbPcBaud, &dlg.m_cbPcParity, &dlg.m_cbPcStopBits})
        EXPECT_TRUE(list->isEnabled());
}
}  // namespace

TEST(PortCommand, ChecksBeforeOpening)
{
    const auto none = [](WindowHarness&) {};
    struct Case {
        const char* what;
        std::vector<std::string> ports;
        std::function<void(WindowHarness&)> change;
        std::string message;
        bool workModesEmptied;  // only an attempt that got as far as the device empties the list
    } cases[] = {
        {"no port at all", {}, none, "请选择端口！", false},
        {"short name", {"COM"}, none, "请选择正确的端口！", false},
        {"no baud rate", {"ttyS0"}, [](WindowHarness& h) { h.List(IDC_PC_BAUD).setCurrentIndex(-1); },
         "请设置正确的PC串口波特率！", false},
        {"form check first", {}, [](WindowHarness& h) { h.SetEdit(IDC_RS485_ADDR, "0"); },
         "请输入一个 1 至 247 之间的整数。", false},
        {"missing device", {"/nonexistent/ttyKT9"}, none, "/nonexistent/ttyKT9不存在或已被占用！", true},
    };
    for (const Case& c : cases) {
        WindowHarness h;
        CKT5530Dlg& dlg = h.Start(nullptr, c.ports);
        c.change(h);
        dlg.m_cbWorkMode.addItem(QStringLiteral("HART TO MODBUS"));
        h.messages.clear();
        dlg.OnBnClickedOpenPort();
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(h.messages.messages().at(0).type, MB_ICONEXCLAMATION) << c.what;
        ExpectClosedState(h);
        EXPECT_EQ(dlg.m_cbWorkMode.count(), c.workModesEmptied ? 0 : 1) << c.what;
    }
}

TEST(PortCommand, ShortNameIsKept)
{
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {"COM"});
    dlg.OnBnClickedOpenPort();
    EXPECT_EQ(dlg.m_strPortName.toStdString(), "COM");
}

TEST(PortCommand, OpenAndCloseStates)
{
    PtyPair line;
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
    ASSERT_TRUE(h.Select(IDC_PC_BAUD, "19200"));
    ASSERT_TRUE(h.Select(IDC_PC_PARITY, "Even"));
    dlg.m_cbWorkMode.addItem(QStringLiteral("HART TO MODBUS"));
    dlg.m_bParamsRead = TRUE;

    dlg.OnBnClickedOpenPort();
    EXPECT_TRUE(h.messages.texts().empty());
    EXPECT_TRUE(dlg.m_serial.m_bOpen);
    EXPECT_EQ(dlg.m_serial.m_dwBaudRate, 19200u);
    EXPECT_EQ(dlg.m_btnOpenPort.text().toStdString(), "关闭端口");
    EXPECT_EQ(dlg.m_btnOpenPort.GetFaceColor(), CLR_BUTTON_FACE_OPEN);
    for (QComboBox* list : {&dlg.m_cbPort, &dlg.m_cbPcBaud, &dlg.m_cbPcParity, &dlg.m_cbPcStopBits})
        EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(dlg.m_cbWorkMode.count(), 0);
    EXPECT_STREQ(dlg.m_iniValues[INI_PC_COM], line.slavePath().c_str());
    EXPECT_STREQ(dlg.m_iniValues[INI_PC_BAUD], "19200");
    EXPECT_STREQ(dlg.m_iniValues[INI_PC_PARITY], "Even");

    dlg.m_cbWorkMode.addItem(QStringLiteral("HART TO MODBUS"));
    dlg.OnBnClickedOpenPort();
    ExpectClosedState(h);
    EXPECT_EQ(dlg.m_cbWorkMode.count(), 0);
    EXPECT_FALSE(dlg.m_bParamsRead);

    // Reopened with what the window shows now, and stored again.
    ASSERT_TRUE(h.Select(IDC_PC_BAUD, "57600"));
    dlg.OnBnClickedOpenPort();
    EXPECT_TRUE(dlg.m_serial.m_bOpen);
    EXPECT_STREQ(dlg.m_iniValues[INI_PC_BAUD], "57600");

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
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
    for (int i = 0; i < h.List(IDC_PC_BAUD).count(); ++i) {
        h.List(IDC_PC_BAUD).setCurrentIndex(i);
        dlg.OnBnClickedOpenPort();
        EXPECT_TRUE(dlg.m_serial.m_bOpen) << h.Shown8(IDC_PC_BAUD);
        EXPECT_EQ(std::to_string(dlg.m_serial.m_dwBaudRate), h.Shown8(IDC_PC_BAUD));
        dlg.OnBnClickedOpenPort();
    }
    EXPECT_TRUE(h.messages.texts().empty());
}

TEST(PortCommand, PortHeldElsewhereIsRefused)
{
    PtyPair line;
    CSerialPort other;
    ASSERT_TRUE(OpenPort(other, line.slavePath(), 9600, 0, 0));
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
    dlg.OnBnClickedOpenPort();
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{line.slavePath() + "不存在或已被占用！"});
    ExpectClosedState(h);
    ClosePort(other);
}
