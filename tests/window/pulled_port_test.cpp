// The adapter in use pulled while the window waits: the device notice that
// the port list follows closes the open port at once and says so, with the
// next step. The port is the simulator's link in a temporary folder, as a
// device in /dev; removing the link (or the simulator ending) is the pull.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <regex>
#include <thread>

#include "logic_harness.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const std::string STAMP = R"(\d\d:\d\d:\d\d\.\d\d\d )";

// The window with its port open on a simulated gateway published as
// <temp>/ttyKT0, one read made; the lister offers what the folder holds.
struct LinkedGateway {
    LogicHarness h;
    std::string port = h.dir.file("ttyKT0");
    SimProcess sim;

    explicit LinkedGateway(const char* iniText = nullptr, std::vector<std::string> simArgs = {})
        : sim(WithLink(port, std::move(simArgs)))
    {
        if (!sim.started())
            return;
        h.Start(iniText, {port});
        h.dlg->OnBnClickedOpenPort();
        if (h.dlg->SerialPort().m_bOpen)
            h.dlg->OnBnClickedRead();
    }
    static std::vector<std::string> WithLink(const std::string& link, std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--link", link});
        return args;
    }
    bool ready() const { return sim.started() && h.dlg && h.dlg->SerialPort().m_bOpen && h.dlg->ParamsRead(); }
    CKT5530Dlg& dlg() { return *h.dlg; }
    // The adapter pulled: its name leaves the folder and the lister.
    void Pull(Names others = {})
    {
        std::error_code ec;
        fs::remove(port, ec);
        h.ports = std::move(others);
    }
    std::vector<std::string> traffic() const { return TrafficLogLines(h.dlg->Traffic()); }
};

int CountMatching(const std::vector<std::string>& lines, const std::string& pattern)
{
    int n = 0;
    for (const std::string& line : lines)
        n += std::regex_match(line, std::regex(pattern)) ? 1 : 0;
    return n;
}
}  // namespace

TEST(PulledPort, WhileIdleThePortClosesAtOnceWithTheNextStepInTheWindowsLanguage)
{
    struct Case {
        const char* what;
        const char* ini;
        std::vector<std::string> simArgs;  // with --hang-up-idle the simulator pulls; else the test does
        const char* firstLine;
        const char* nextStep;
        const char* openButton;
    };
    const Case cases[] = {
        {"its name removed", nullptr, {}, "端口已断开：", "请检查连接线，重新插上串口适配器，然后单击“打开端口”。",
         "打开端口"},
        {"its name removed, English window", "Language=en\n", {}, "Port disconnected: ",
         "Check the cable, plug the adapter in again, then click \"Open port\".", "Open port"},
        {"the line hung up with the port idle", nullptr, {"--hang-up-after", "1", "--hang-up-idle", "300"},
         "端口已断开：", "请检查连接线，重新插上串口适配器，然后单击“打开端口”。", "打开端口"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedGateway g(c.ini, c.simArgs);
        ASSERT_TRUE(g.ready()) << g.sim.stderrText();
        g.h.messages.clear();
        g.dlg().OnSysCommand(IDM_TRAFFIC_LOG);

        if (c.simArgs.empty()) {
            g.Pull({"ttyS0"});
        } else {
            // The simulator hangs up and takes its link away by itself.
            for (int i = 0; i < 1000 && fs::exists(g.port); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_FALSE(fs::exists(g.port)) << g.sim.stderrText();
            EXPECT_EQ(g.sim.Stop(), 0) << "it ended on its own";
            g.h.ports = {"ttyS0"};
        }
        g.dlg().OnDevicesChanged();

        EXPECT_EQ(g.h.messages.texts(), Names{std::string(c.firstLine) + g.port + "\n" + c.nextStep});
        EXPECT_FALSE(g.dlg().SerialPort().m_bOpen);
        EXPECT_FALSE(g.dlg().ParamsRead()) << "a write needs a read on the port opened next";
        EXPECT_EQ(g.h.ui.at(IDC_OPEN_PORT).text, c.openButton);
        EXPECT_TRUE(g.h.ui.at(IDC_PORT).enabled);
        EXPECT_EQ(g.h.ui.at(IDC_PORT).items, Names{"ttyS0"}) << "listed again without the pulled port";

        // The traffic view: the read's two frames, then the disconnect as such.
        const std::vector<std::string> lines = g.traffic();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(std::regex_match(lines[2], std::regex(STAMP + c.firstLine + g.port))) << lines[2];
        EXPECT_EQ(g.h.ui.trafficLines, lines);
    }
}

TEST(PulledPort, ANoticeOfAnotherAdapterLeavesTheOpenPortAlone)
{
    enum class Change { OtherPulled, OtherPlugged, Nothing };
    struct Case {
        const char* what;
        Change change;
    };
    const Case cases[] = {
        {"another adapter pulled", Change::OtherPulled},
        {"another adapter plugged in", Change::OtherPlugged},
        {"a notice with nothing changed", Change::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedGateway g;
        ASSERT_TRUE(g.ready()) << g.sim.stderrText();
        g.h.messages.clear();
        PtyPair other;
        const std::string otherLink = g.h.dir.file("ttyKT1");
        if (c.change == Change::OtherPulled)
            fs::create_symlink(other.slavePath(), otherLink);
        g.h.ports = {g.port, otherLink};
        g.dlg().OnDevicesChanged();

        switch (c.change) {
        case Change::OtherPulled:
            fs::remove(otherLink);
            other.Close();
            g.h.ports = {g.port};
            break;
        case Change::OtherPlugged: fs::create_symlink(other.slavePath(), otherLink); break;
        case Change::Nothing: break;
        }
        g.dlg().OnDevicesChanged();

        EXPECT_TRUE(g.h.messages.texts().empty());
        EXPECT_TRUE(g.dlg().SerialPort().m_bOpen);
        EXPECT_EQ(g.h.ui.at(IDC_OPEN_PORT).text, "关闭端口");
        EXPECT_EQ(g.traffic().size(), 2u);
        // The port still works.
        g.dlg().OnBnClickedRead();
        EXPECT_EQ(g.h.messages.texts(), Names{"参数读取完成！"});
    }
}

// A command's box lets the front end's events in: a notice then is not
// answered inside the command (its exchange tells a pull itself), but once
// it is over, so a pull while its box was up is not left unnoticed either.
TEST(PulledPort, ANoticeWhileABoxIsUpIsLookedAtOnceTheCommandIsOver)
{
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;
        bool idle;             // the pull found by the notice itself, not by a read
        std::string pullDuring;  // the box during which the adapter goes and a notice comes; %p: the port
        Names boxes;           // every box shown; "%p" stands for the port
    };
    const std::string next = "\n请检查连接线，重新插上串口适配器，然后单击“打开端口”。";
    const Case cases[] = {
        {"the read's exchange met the pull", {"--hang-up-after", "1"}, false, "端口已断开：%p",
         {"端口已断开：%p"}},
        {"pulled while the read's success box was up", {}, false, "参数读取完成！",
         {"参数读取完成！", "端口已断开：%p" + next}},
        {"a second notice while the pulled port's box is up", {}, true, "端口已断开：%p" + next,
         {"端口已断开：%p" + next}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedGateway g(nullptr, c.simArgs);
        ASSERT_TRUE(g.ready()) << g.sim.stderrText();
        g.h.messages.clear();
        const auto withPort = [&](std::string text) {
            const std::size_t at = text.find("%p");
            return at == std::string::npos ? text : text.replace(at, 2, g.port);
        };
        bool pulled = false;
        g.h.messages.whileShown([&](const std::string& text) {
            if (text != withPort(c.pullDuring))
                return;
            g.Pull();
            pulled = true;
            g.dlg().OnDevicesChanged();
        });

        if (c.idle) {
            g.Pull();
            g.dlg().OnDevicesChanged();
        } else {
            g.dlg().OnBnClickedRead();
        }

        Names boxes;
        for (const std::string& box : c.boxes)
            boxes.push_back(withPort(box));
        EXPECT_TRUE(pulled);
        EXPECT_EQ(g.h.messages.texts(), boxes);
        EXPECT_FALSE(g.dlg().SerialPort().m_bOpen);
        EXPECT_FALSE(g.dlg().ParamsRead());
        EXPECT_EQ(CountMatching(g.traffic(), STAMP + "端口已断开：" + g.port), 1);
    }
}
