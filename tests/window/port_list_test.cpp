// The port list follows the adapters while the port is closed: listed again
// when it is about to open and when devices come or go, the chosen name kept.
#include <gtest/gtest.h>

#include "logic_harness.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

namespace {
using Names = std::vector<std::string>;

// What a list holds, item by item.
Names Items(const LogicHarness& h) { return h.ui.at(IDC_PORT).items; }

// The two ways a front end says the list may have changed.
struct Trigger {
    const char* what;
    void (CKT5530Dlg::*call)();
};
constexpr Trigger TRIGGERS[] = {
    {"drop-down", &CKT5530Dlg::OnPortListDropDown},
    {"devices changed", &CKT5530Dlg::OnDevicesChanged},
};
}  // namespace

TEST(PortList, ListedAgainKeepingTheChosenNameElseItemZero)
{
    struct Case {
        const char* what;
        Names before;
        const char* chosen;  // nullptr: nothing selected
        Names after;
        const char* shown;   // "" when nothing is selected
    };
    const Case cases[] = {
        {"an adapter plugged in", {"ttyS0", "ttyUSB0"}, "ttyUSB0", {"ttyS0", "ttyUSB0", "ttyUSB1"}, "ttyUSB0"},
        {"the chosen name moved down", {"ttyUSB1"}, "ttyUSB1", {"ttyS0", "ttyUSB1"}, "ttyUSB1"},
        {"the chosen adapter pulled", {"ttyS0", "ttyUSB0"}, "ttyUSB0", {"ttyS0", "ttyACM0"}, "ttyS0"},
        {"every port gone", {"ttyUSB0"}, "ttyUSB0", {}, ""},
        {"the first port arrives", {}, nullptr, {"ttyUSB0", "ttyUSB1"}, "ttyUSB0"},
        {"nothing changed", {"ttyS0", "ttyUSB0"}, "ttyUSB0", {"ttyS0", "ttyUSB0"}, "ttyUSB0"},
    };
    for (const Trigger& t : TRIGGERS) {
        for (const Case& c : cases) {
            LogicHarness h;
            CKT5530Dlg& dlg = h.Start(nullptr, c.before);
            if (c.chosen) {
                ASSERT_TRUE(h.Select(IDC_PORT, c.chosen)) << c.what;
            }
            h.ports = c.after;
            (dlg.*t.call)();
            EXPECT_EQ(Items(h), c.after) << t.what << ": " << c.what;
            EXPECT_EQ(h.Shown(IDC_PORT), c.shown) << t.what << ": " << c.what;
            EXPECT_TRUE(h.messages.texts().empty()) << t.what << ": " << c.what;
        }
    }
}

TEST(PortList, UntouchedWhileThePortIsOpen)
{
    PtyPair line;
    for (const Trigger& t : TRIGGERS) {
        LogicHarness h;
        CKT5530Dlg& dlg = h.Start(nullptr, {line.slavePath()});
        dlg.OnBnClickedOpenPort();
        ASSERT_TRUE(dlg.SerialPort().m_bOpen) << t.what;

        h.ports = {"ttyUSB0"};
        (dlg.*t.call)();
        EXPECT_EQ(Items(h), Names{line.slavePath()}) << t.what;
        EXPECT_EQ(h.Shown(IDC_PORT), line.slavePath()) << t.what;

        // Closed again, the list follows once more.
        dlg.OnBnClickedOpenPort();
        (dlg.*t.call)();
        EXPECT_EQ(Items(h), Names{"ttyUSB0"}) << t.what;
        EXPECT_EQ(h.Shown(IDC_PORT), "ttyUSB0") << t.what;
    }
}

TEST(PortList, NotesSayWhatEachPortIsWhileNamesStayBare)
{
    PtyPair line;
    LogicHarness h;
    h.portNotes = {{"ttyS0", "serial8250"}, {line.slavePath(), "→ /dev/pts/7"}};
    const std::string ini = "PCCom=" + line.slavePath() + "\n";
    CKT5530Dlg& dlg = h.Start(ini.c_str(), {"ttyS0", line.slavePath()});
    EXPECT_EQ(Items(h), (Names{"ttyS0", line.slavePath()}));
    EXPECT_EQ(h.ui.at(IDC_PORT).notes, (Names{"serial8250", "→ /dev/pts/7"}));
    EXPECT_EQ(h.Shown(IDC_PORT), line.slavePath()) << "the stored name is found by its bare text";

    // A port that arrives brings its note; the others keep theirs.
    h.portNotes["ttyUSB0"] = "FTDI FT232R USB UART (A50285BI)";
    h.ports = {"ttyS0", "ttyUSB0", line.slavePath()};
    dlg.OnDevicesChanged();
    EXPECT_EQ(h.ui.at(IDC_PORT).notes, (Names{"serial8250", "FTDI FT232R USB UART (A50285BI)", "→ /dev/pts/7"}));
    EXPECT_EQ(h.Shown(IDC_PORT), line.slavePath());

    // The port is opened by, and stored as, its bare name.
    dlg.OnBnClickedOpenPort();
    EXPECT_TRUE(h.messages.texts().empty());
    EXPECT_TRUE(dlg.SerialPort().m_bOpen);
    EXPECT_EQ(ParseIni(h.CloseAndReadIni()).at("PCCom"), line.slavePath());
}

// The adapter in use is pulled (the simulator hangs its line up at the next
// request, or ends). The list, left alone while the port was open, used to
// offer the vanished port after it closed, and opening it said it did not
// exist. However the port comes to close, the list is listed again then.
TEST(PortList, ListedAgainWhenThePortClosesAfterAPull)
{
    enum class Pull { Read, Write, CloseButton, Scan };
    struct Case {
        const char* what;
        Pull pull;
        Names others;     // what the lister offers besides the pulled port
        bool portBack;    // the port is listed again (plugged in anew under its name)
        const char* shown;  // nullptr: the port
    };
    const Case cases[] = {
        {"read", Pull::Read, {"ttyACM0", "ttyS0"}, false, "ttyACM0"},
        {"write", Pull::Write, {"ttyACM0", "ttyS0"}, false, "ttyACM0"},
        {"关闭端口 pressed after the pull", Pull::CloseButton, {"ttyACM0", "ttyS0"}, false, "ttyACM0"},
        {"gateway search", Pull::Scan, {"ttyACM0", "ttyS0"}, false, "ttyACM0"},
        {"read, every port gone", Pull::Read, {}, false, ""},
        {"read, the adapter back under its name", Pull::Read, {"ttyACM0"}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string port = dir.file("ttyKT0");
        SimProcess sim({"--link", port, "--hang-up-after", "1"});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        LogicHarness h;
        // The search starts at a speed the gateway does not answer, so its
        // second try is the one that finds the line hung up.
        CKT5530Dlg& dlg = h.Start(c.pull == Pull::Scan ? "PCBaud=4800\n" : nullptr, {"ttyS0", port});
        ASSERT_TRUE(h.Select(IDC_PORT, port));
        if (c.pull != Pull::Scan) {
            dlg.OnBnClickedOpenPort();
            ASSERT_TRUE(dlg.SerialPort().m_bOpen);
            dlg.OnBnClickedRead();
            ASSERT_EQ(h.messages.texts(), Names{"参数读取完成！"});
            h.messages.clear();
        }

        Names after = c.others;
        if (c.portBack)
            after.push_back(port);
        h.ports = after;
        switch (c.pull) {
        case Pull::Read: dlg.OnBnClickedRead(); break;
        case Pull::Write:
            h.SetEdit(IDC_RS232_ADDR, "42");
            dlg.OnBnClickedWrite();
            break;
        case Pull::CloseButton:
            sim.Stop();
            dlg.OnBnClickedOpenPort();
            break;
        case Pull::Scan: EXPECT_TRUE(dlg.OnSysCommand(IDM_SCAN_GATEWAY)); break;
        }
        EXPECT_EQ(h.messages.texts(), c.pull == Pull::CloseButton ? Names{} : Names{"端口已断开：" + port});
        EXPECT_FALSE(dlg.SerialPort().m_bOpen);
        EXPECT_TRUE(h.ui.at(IDC_PORT).enabled);
        EXPECT_EQ(Items(h), after);
        EXPECT_EQ(h.Shown(IDC_PORT), c.shown ? c.shown : port);
    }
}
