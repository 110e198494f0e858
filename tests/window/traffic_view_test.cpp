// The traffic view of the window's logic against kt5530-sim on a
// pseudo-terminal: what the exchanges leave in it, Clear and Save.
#include <gtest/gtest.h>

#include <regex>

#include "window/menu_commands.h"
#include "gateway_window.h"

namespace {
const std::string STAMP = R"(\d\d:\d\d:\d\d\.\d\d\d )";
// In the window's words throughout, each frame followed by what it is.
const std::string READ_SENT = STAMP + "发送 13 字节: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1";
const std::string READ_RECEIVED = STAMP + "接收 41 字节: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 正确";
const std::string NOTHING_RECEIVED = STAMP + "接收 0 字节:  无应答";
const std::string WRITE_SENT = STAMP + "发送 49 字节: 56 4F 52 44 41 4E 45 01 FE 00 24( [0-9A-F]{2}){38}  写请求，地址 1";
const std::string WRITE_RECEIVED = STAMP + "接收 5 字节: 01 FE 00 [0-9A-F]{2} [0-9A-F]{2}  写应答，CRC 正确";

// Each line matches its pattern, and there are as many lines as patterns.
::testing::AssertionResult LinesMatch(const std::vector<std::string>& lines, const std::vector<std::string>& patterns)
{
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    if (lines.size() != patterns.size())
        return ::testing::AssertionFailure() << lines.size() << " lines, expected " << patterns.size() << ":" << all;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!std::regex_match(lines[i], std::regex(patterns[i])))
            return ::testing::AssertionFailure() << "line " << i << " is not " << patterns[i] << ":" << all;
    return ::testing::AssertionSuccess();
}

// The window with its port open on a simulated gateway, and its traffic view.
struct TrafficWindow : GatewayWindow {
    explicit TrafficWindow(std::vector<std::string> simArgs = {}, const std::string& blockText = "")
        : GatewayWindow(blockText, std::move(simArgs))
    {
    }
    const std::vector<std::string>& view() const { return h.ui.trafficLines; }
    void OpenView() { dlg().OnSysCommand(IDM_TRAFFIC_LOG); }
};

TEST(TrafficView, HoldsTheExchangesFromTheStartAndFollowsTheNewOnesOnceOpen)
{
    TrafficWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    // Before the view is ever opened.
    w.dlg().OnBnClickedRead();
    EXPECT_FALSE(w.h.ui.trafficOpen);
    w.OpenView();
    EXPECT_TRUE(w.h.ui.trafficOpen);
    EXPECT_TRUE(LinesMatch(w.view(), {READ_SENT, READ_RECEIVED}));

    // While it is open.
    w.dlg().OnBnClickedWrite();
    EXPECT_EQ(w.h.ui.trafficShows, 1) << "updated in place, not opened again";
    EXPECT_TRUE(LinesMatch(w.view(), {READ_SENT, READ_RECEIVED, WRITE_SENT, WRITE_RECEIVED}));

    // Opening it again shows the same whole history.
    w.OpenView();
    EXPECT_EQ(w.h.ui.trafficShows, 2);
    EXPECT_TRUE(LinesMatch(w.view(), {READ_SENT, READ_RECEIVED, WRITE_SENT, WRITE_RECEIVED}));
    EXPECT_EQ(TrafficLogLines(w.dlg().Traffic()), w.view());
}

TEST(TrafficView, UnansweredReadShowsTheRequestAndNothingReceivedOnceTheExchangeIsOver)
{
    TrafficWindow w({"--silent"});
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.OpenView();
    // What the view showed while the exchange's own message was up.
    std::vector<std::string> duringTheExchange = {"not asked"};
    AppMessageBoxHandler recorder = SetAppMessageBoxHandler(
        [&](const std::string&, unsigned) {
            duringTheExchange = w.view();
            return IDOK;
        });
    w.dlg().OnBnClickedRead();
    SetAppMessageBoxHandler(recorder);
    EXPECT_TRUE(duringTheExchange.empty()) << "nothing is shown while the exchange runs";
    EXPECT_TRUE(LinesMatch(w.view(), {READ_SENT, NOTHING_RECEIVED}));
}

TEST(TrafficView, AReplyThatFailsSaysWhyAfterItsBytes)
{
    // A damaged trailer: the read's reply with its CRC wrong.
    TrafficWindow damaged({"--bad-trailer"});
    ASSERT_TRUE(damaged.ready()) << damaged.sim->stderrText();
    damaged.OpenView();
    damaged.dlg().OnBnClickedRead();
    EXPECT_TRUE(LinesMatch(damaged.view(),
                           {READ_SENT, STAMP + "接收 41 字节: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 错误"}));

    // A block the gateway refuses (a preamble count no list item shows makes
    // the form write 3): its error reply names the refusal.
    TrafficWindow refusing({}, "hartPreambles=12\n");
    ASSERT_TRUE(refusing.ready()) << refusing.sim->stderrText();
    refusing.Read();
    ASSERT_TRUE(refusing.h.Select(1015, "12"));
    refusing.OpenView();
    refusing.dlg().OnBnClickedWrite();
    EXPECT_TRUE(LinesMatch(refusing.view(),
                           {READ_SENT, READ_RECEIVED, WRITE_SENT,
                            STAMP + "接收 5 字节: 01 FE 67 21 8A  错误应答：参数检查错误！"}));
}

// An echoing half-duplex adapter: the copy of the request is its own line
// between the request and the reply, and both exchanges still succeed.
TEST(TrafficView, AnEchoedRequestIsItsOwnLineBeforeTheReply)
{
    TrafficWindow w({"--echo"});
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.OpenView();
    w.dlg().OnBnClickedRead();
    w.dlg().OnBnClickedWrite();
    const std::string readEcho =
        STAMP + "回波 13 字节: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  适配器回送的请求，已从应答中去掉";
    const std::string writeEcho =
        STAMP + "回波 49 字节: 56 4F 52 44 41 4E 45 01 FE 00 24( [0-9A-F]{2}){38}  适配器回送的请求，已从应答中去掉";
    EXPECT_TRUE(LinesMatch(w.view(), {READ_SENT, readEcho, READ_RECEIVED, WRITE_SENT, writeEcho, WRITE_RECEIVED}));
}

TEST(TrafficView, ClearEmptiesTheViewAndLaterExchangesStartAfresh)
{
    TrafficWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.dlg().OnBnClickedRead();
    w.OpenView();
    w.dlg().OnBnClickedTrafficClear();
    EXPECT_TRUE(w.view().empty());
    EXPECT_TRUE(w.dlg().Traffic().lines.empty());
    w.dlg().OnBnClickedRead();
    EXPECT_TRUE(LinesMatch(w.view(), {READ_SENT, READ_RECEIVED}));
    EXPECT_TRUE(w.h.messages.texts().size() == 2u) << "two reads, no message of the view's own";
}

TEST(TrafficView, SaveWritesTheLinesToTheChosenFileAndStartsTheNextSaveInItsFolder)
{
    TrafficWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.dlg().OnBnClickedRead();
    w.OpenView();
    const std::string path = w.h.dir.file("通讯 记录.log");
    w.h.ui.fileAnswers = {path};
    w.dlg().OnBnClickedTrafficSave();
    ASSERT_EQ(w.h.ui.fileQuestions.size(), 1u);
    const MemoryControls::FileQuestion& asked = w.h.ui.fileQuestions[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.kind, FileKind::TrafficLog);
    EXPECT_EQ(asked.folder, "") << "the front end's default the first time";
    EXPECT_TRUE(std::regex_match(asked.suggestedName, std::regex("通讯记录_\\d{8}_\\d{6}\\.txt")))
        << asked.suggestedName;
    EXPECT_EQ(ReadWholeFile(path), w.view()[0] + "\n" + w.view()[1] + "\n");
    EXPECT_TRUE(w.h.messages.texts().size() == 1u) << "the read's, none of the save's";

    // Cancelled: nothing written, nothing said; it started where the last save went.
    w.dlg().OnBnClickedTrafficSave();
    ASSERT_EQ(w.h.ui.fileQuestions.size(), 2u);
    EXPECT_EQ(w.h.ui.fileQuestions[1].folder, w.h.dir.path());
    EXPECT_EQ(w.h.messages.texts().size(), 1u);
}

TEST(TrafficView, SaveThatCannotWriteSaysSoWithThePath)
{
    TrafficWindow w;
    ASSERT_TRUE(w.ready()) << w.sim->stderrText();
    w.dlg().OnBnClickedRead();
    w.h.messages.clear();
    const std::string missing = w.h.dir.file("missing/traffic.txt");
    w.h.ui.fileAnswers = {missing};
    w.dlg().OnBnClickedTrafficSave();
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"通讯记录保存失败：" + missing});
    EXPECT_EQ(w.h.messages.messages()[0].type, MB_ICONEXCLAMATION);
    // A failed save does not move the next one's starting folder.
    w.h.ui.fileAnswers.clear();
    w.dlg().OnBnClickedTrafficSave();
    EXPECT_EQ(w.h.ui.fileQuestions.back().folder, "");
}

}  // namespace
