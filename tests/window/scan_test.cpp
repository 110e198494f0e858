// "搜索网关...": the window's logic against kt5530-sim on a pseudo-terminal,
// with the progress dialog of the in-memory front end.
#include <gtest/gtest.h>

#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "logic_harness.h"

namespace {
// A gateway at 19200 baud, and the window starting with 4800 stored.
struct ScanWindow {
    LogicHarness h;
    std::unique_ptr<SimProcess> sim;

    ScanWindow()
    {
        sim = std::make_unique<SimProcess>(std::vector<std::string>{"--verbose", "--baud", "19200", "--addr", "3"});
        if (sim->started())
            h.Start("PCBaud=4800\n", {sim->path()});
    }
    bool ready() const { return sim->started() && h.dlg; }
    CKT5530Dlg& dlg() { return *h.dlg; }
};
}  // namespace

TEST(ScanGateway, FoundSettingsAreShownInThePcPortListsAndThePortStaysClosed)
{
    ScanWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    ASSERT_EQ(w.h.Shown(IDC_PC_BAUD), "4800");
    EXPECT_TRUE(w.dlg().IsMenuCommandEnabled(IDM_SCAN_GATEWAY));
    EXPECT_TRUE(w.dlg().OnSysCommand(IDM_SCAN_GATEWAY));

    const MemoryControls::ScanProgress& p = w.h.ui.scanProgress;
    EXPECT_EQ(p.caption, "搜索网关");
    EXPECT_EQ(p.steps, 66);
    const std::string port = w.sim->path();
    // The stored settings first, then the usual order.
    EXPECT_EQ(p.texts, (std::vector<std::string>{port + "：正在尝试 4800, None, 1bit（第 1 次，共 66 次）",
                                                 port + "：正在尝试 9600, None, 1bit（第 2 次，共 66 次）",
                                                 port + "：正在尝试 19200, None, 1bit（第 3 次，共 66 次）"}));
    EXPECT_FALSE(p.open);
    EXPECT_EQ(p.closed, 1);

    EXPECT_EQ(w.h.Shown(IDC_PC_BAUD), "19200");
    EXPECT_EQ(w.h.Shown(IDC_PC_PARITY), "None");
    EXPECT_EQ(w.h.Shown(IDC_PC_STOPBITS), "1bit");
    // The box offers to open the port and read; the recorder answers No.
    ASSERT_EQ(w.h.messages.messages().size(), 1u);
    EXPECT_EQ(w.h.messages.messages()[0].type, MB_ICONINFORMATION | MB_YESNO);
    EXPECT_EQ(w.h.messages.texts()[0], "找到网关！\n端口：" + port +
                                           "\nPC串口参数：19200, None, 1bit\n网关地址：3\n"
                                           "端口设置已改为找到的参数。现在打开端口并读取参数吗？");
    EXPECT_FALSE(w.dlg().SerialPort().m_bOpen);
    EXPECT_EQ(w.h.Shown(IDC_OPEN_PORT), "打开端口");
    // Read requests only, at the broadcast address.
    EXPECT_EQ(w.sim->stderrText().find(" FE 00 24"), std::string::npos);

    // The user opens the port with what was found, and the gateway answers
    // at the address the box named.
    w.h.messages.clear();
    w.h.SetEdit(IDC_DEVICE_ADDR, "3");
    w.dlg().OnBnClickedOpenPort();
    ASSERT_TRUE(w.dlg().SerialPort().m_bOpen);
    EXPECT_EQ(w.dlg().SerialPort().m_dwBaudRate, 19200u);
    w.dlg().OnBnClickedRead();
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"参数读取完成！"});
    EXPECT_TRUE(w.dlg().IsMenuCommandEnabled(IDM_SCAN_GATEWAY)) << "offered with the port open too";
}

// Yes in the result box does what "打开端口" and then "参数读取" do, with
// the settings found and at the address the gateway answered with.
TEST(ScanGateway, YesOpensThePortWithTheFoundSettingsAndReads)
{
    ScanWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    ASSERT_EQ(w.h.Shown(IDC_DEVICE_ADDR), "1");
    w.h.messages.answerQuestionsWith(IDYES);
    EXPECT_TRUE(w.dlg().OnSysCommand(IDM_SCAN_GATEWAY));
    ASSERT_EQ(w.h.messages.texts().size(), 2u);
    EXPECT_EQ(w.h.messages.texts()[0].rfind("找到网关！\n", 0), 0u);
    EXPECT_EQ(w.h.messages.texts()[1], "参数读取完成！");
    EXPECT_TRUE(w.dlg().SerialPort().m_bOpen);
    EXPECT_EQ(w.dlg().SerialPort().m_dwBaudRate, 19200u);
    EXPECT_EQ(w.h.Shown(IDC_OPEN_PORT), "关闭端口");
    EXPECT_FALSE(w.h.ui.at(IDC_PC_BAUD).enabled);
    EXPECT_EQ(w.h.Shown(IDC_DEVICE_ADDR), "3");
    EXPECT_TRUE(w.dlg().ParamsRead());
    EXPECT_GT(w.h.ui.GetCount(IDC_WORK_MODE), 0) << "the block is shown";
    // Stored as an open by hand stores it.
    EXPECT_STREQ(w.dlg().StoredSettings()[INI_PC_BAUD], "19200");
}

// A newcomer's path: a read at the wrong speed fails and names the finder;
// chosen with the port open, the finder closes it as "关闭端口" does,
// searches, and Yes reads.
TEST(ScanGateway, WithThePortOpenItClosesThePortFirst)
{
    ScanWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.h.SetEdit(IDC_DEVICE_ADDR, "3");
    w.dlg().OnBnClickedOpenPort();
    ASSERT_TRUE(w.dlg().SerialPort().m_bOpen);
    w.dlg().OnBnClickedRead();
    ASSERT_EQ(w.h.messages.texts().size(), 1u);
    EXPECT_NE(w.h.messages.texts()[0].find("“搜索网关...”"), std::string::npos) << w.h.messages.texts()[0];
    const std::string storedBaud = w.dlg().StoredSettings()[INI_PC_BAUD];
    w.h.messages.clear();

    EXPECT_TRUE(w.dlg().IsMenuCommandEnabled(IDM_SCAN_GATEWAY));
    w.dlg().OnSysCommand(IDM_SCAN_GATEWAY);
    // Closed as the close command closes it, before the first try.
    EXPECT_EQ(w.h.ui.scanProgress.texts.size(), 3u);
    EXPECT_FALSE(w.dlg().SerialPort().m_bOpen);
    EXPECT_EQ(w.h.Shown(IDC_OPEN_PORT), "打开端口");
    EXPECT_TRUE(w.h.ui.at(IDC_PC_BAUD).enabled);
    EXPECT_EQ(w.h.Shown(IDC_PC_BAUD), "19200");
    ASSERT_EQ(w.h.messages.texts().size(), 1u);
    EXPECT_EQ(w.h.messages.texts()[0].rfind("找到网关！\n", 0), 0u);
    // Nothing stored until the port is opened again.
    EXPECT_EQ(w.dlg().StoredSettings()[INI_PC_BAUD], storedBaud);

    w.h.messages.clear();
    w.h.messages.answerQuestionsWith(IDYES);
    w.dlg().OnSysCommand(IDM_SCAN_GATEWAY);
    EXPECT_EQ(w.h.messages.texts().back(), "参数读取完成！");
    EXPECT_TRUE(w.dlg().ParamsRead());
}

TEST(ScanGateway, CancelEndsTheSearchAfterTheRunningTryAndChangesNothing)
{
    ScanWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.h.ui.scanProgress.cancelAtStep = 1;
    w.dlg().OnScanGateway();
    const MemoryControls::ScanProgress& p = w.h.ui.scanProgress;
    EXPECT_EQ(p.texts.size(), 2u) << "asked once more after the first try, then stopped";
    EXPECT_FALSE(p.open);
    EXPECT_TRUE(w.h.messages.texts().empty());
    EXPECT_EQ(w.h.Shown(IDC_PC_BAUD), "4800");
    EXPECT_FALSE(w.dlg().SerialPort().m_bOpen);
    // The port is free again.
    w.dlg().OnBnClickedOpenPort();
    EXPECT_TRUE(w.dlg().SerialPort().m_bOpen);
}

TEST(ScanGateway, NeedsAPort)
{
    {
        LogicHarness h;
        h.Start(nullptr, {});
        h.dlg->OnScanGateway();
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"请选择端口！"});
        EXPECT_EQ(h.ui.scanProgress.closed, 0) << "no progress dialog";
    }
    {
        LogicHarness h;
        h.Start(nullptr, {"S0"});
        h.dlg->OnScanGateway();
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"请选择正确的端口！"});
        EXPECT_EQ(h.ui.scanProgress.closed, 0);
    }
}

TEST(ScanGateway, EachTryReachesTheTrafficViewBeforeTheNextOne)
{
    ScanWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.dlg().OnSysCommand(IDM_TRAFFIC_LOG);
    w.dlg().OnScanGateway();
    ASSERT_EQ(w.h.ui.scanProgress.texts.size(), 3u);
    // A request and what came back (perhaps nothing) per try, shown between tries.
    EXPECT_EQ(w.h.ui.trafficLinesAtSteps, (std::vector<std::size_t>{0, 2, 4}));
    const std::vector<std::string>& lines = w.h.ui.trafficLines;
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_NE(lines[i].find(" 发送 13 字节: 56 4F 52 44 41 4E 45 00 FD 00 24 "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i + 1].find(" 接收 "), std::string::npos) << lines[i + 1];
    }
    EXPECT_NE(lines[5].find(" 接收 41 字节: 03 FD 00 "), std::string::npos) << lines[5];
}

// A port that fails in mid-scan ends the scan with the port's own message,
// not with "没有找到网关" after tries that were never made: a device that
// vanishes (the simulator hangs up at the second request) and a "port" that
// takes no line settings at all (the message opening it gives).
TEST(ScanGateway, FailingPortEndsTheScanWithItsOwnMessage)
{
    {
        SimProcess sim({"--hang-up-after", "1"});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        LogicHarness h;
        h.Start("PCBaud=4800\n", {sim.path()});
        EXPECT_TRUE(h.dlg->OnSysCommand(IDM_SCAN_GATEWAY));
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"端口已断开：" + sim.path()});
        EXPECT_LE(h.ui.scanProgress.texts.size(), 3u);
        EXPECT_FALSE(h.dlg->SerialPort().m_bOpen);
    }
    {
        LogicHarness h;
        h.Start(nullptr, {"/dev/null"});
        h.dlg->OnBnClickedOpenPort();
        const std::vector<std::string> openMessages = h.messages.texts();
        ASSERT_EQ(openMessages.size(), 1u);
        h.messages.clear();
        EXPECT_TRUE(h.dlg->OnSysCommand(IDM_SCAN_GATEWAY));
        EXPECT_EQ(h.messages.texts(), openMessages);
        EXPECT_EQ(h.ui.scanProgress.texts.size(), 1u);
    }
}
