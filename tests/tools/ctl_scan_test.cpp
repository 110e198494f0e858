// kt5530ctl scan against kt5530-sim on a real pseudo-terminal, whose end the
// simulator answers only at its own speed and stop bits. A scan that finds
// nothing tries all 66 settings, each until its deadline: about a minute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "protocol/params_text.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {
int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

struct ScanGateway {
    explicit ScanGateway(std::vector<std::string> extra)
    {
        extra.insert(extra.begin(), {"--verbose", "--block-file", blockFile});
        sim = std::make_unique<SimProcess>(extra);
    }
    ProgramResult Scan(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--port", sim->path()});
        args.push_back("scan");
        return RunProgram(KT_CTL_PATH, args);
    }
    std::string Block() const
    {
        DeviceParams block;
        EXPECT_TRUE(ReadSimBlockFile(blockFile, block));
        return FormatDeviceParamsText(block);
    }
    TempDir dir;
    std::string blockFile = dir.file("block.txt");
    std::unique_ptr<SimProcess> sim;
};
}  // namespace

TEST(CtlScan, FindsAGatewayAtAnotherSpeedAndStopBitsAfterTheGivenSettings)
{
    ScanGateway g({"--baud", "19200", "--stop", "2", "--addr", "7"});
    ASSERT_TRUE(g.sim->started()) << g.sim->stderrText();
    const ProgramResult r = g.Scan({"--baud", "4800", "--parity", "Odd"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Asked at address 0, the gateway tells its own.
    EXPECT_EQ(r.out, "port=" + g.sim->path() + " baud=19200 parity=None stop=2 addr=7\n" + g.Block());
    const std::vector<std::string> progress = Lines(r.err);
    const std::string head = "kt5530ctl: scan " + g.sim->path() + ": try ";
    ASSERT_EQ(progress.size(), 35u) << r.err;
    EXPECT_EQ(progress[0], head + "1/66 4800, Odd, 1bit");
    EXPECT_EQ(progress[1], head + "2/66 9600, None, 1bit");
    EXPECT_EQ(progress[34], head + "35/66 19200, None, 2bits");
    // One read request a try, to the broadcast address; nothing written.
    const std::string log = g.sim->stderrText();
    EXPECT_EQ(CountOf(log, "rx 56 4F 52 44 41 4E 45 00 FD 00 24"), 35);
    EXPECT_EQ(CountOf(log, ": rx "), 35);
}

TEST(CtlScan, AllListsEverySettingThatAnswered_PtyCannotTellParity)
{
    ScanGateway g({"--baud", "38400"});
    ASSERT_TRUE(g.sim->started()) << g.sim->stderrText();
    const ProgramResult r = g.Scan({"--all", "--addr", "1"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::string port = "port=" + g.sim->path();
    EXPECT_EQ(r.out, port + " baud=38400 parity=None stop=1 addr=1\n" + port +
                         " baud=38400 parity=Odd stop=1 addr=1\n" + port +
                         " baud=38400 parity=Even stop=1 addr=1\n" + g.Block());
    EXPECT_EQ(Lines(r.err).size(), 66u);
    EXPECT_EQ(CountOf(g.sim->stderrText(), "rx 56 4F 52 44 41 4E 45 01 FD 00 24"), 66);
}

TEST(CtlScan, NoGatewayAnswersAnySetting)
{
    ScanGateway g({"--addr", "5"});
    ASSERT_TRUE(g.sim->started()) << g.sim->stderrText();
    const ProgramResult r = g.Scan({"--addr", "6"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 67u) << r.err;
    EXPECT_EQ(lines.back(), "kt5530ctl: scan " + g.sim->path() + ": no gateway answered at any of the 66 settings");
}

TEST(CtlScan, PortThatCannotBeOpenedIsToldOnce)
{
    TempDir dir;
    const std::string missing = dir.file("ttyNone");
    const ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", missing, "scan"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kt5530ctl: scan " + missing + ": try 1/66 9600, None, 1bit\n" + missing + "不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。\n");
}

// A "port" that takes no line settings at all ends the scan at once with
// the message read gives on it, not after 66 skipped tries with "not found".
TEST(CtlScan, PortThatTakesNoLineSettingsEndsTheScanWithReadsMessage)
{
    TempDir dir;
    const std::string file = dir.file("plain");
    ASSERT_TRUE(WriteWholeFile(file, ""));
    for (const std::string& port : {std::string("/dev/null"), file}) {
        SCOPED_TRACE(port);
        const ProgramResult read = RunProgram(KT_CTL_PATH, {"--port", port, "read"});
        EXPECT_EQ(read.exitStatus, 1);
        const ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", port, "scan"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "kt5530ctl: scan " + port + ": try 1/66 9600, None, 1bit\n" + read.err);
    }
}

// The adapter pulled in mid-scan: the next try finds the line gone and the
// scan ends there, naming it, instead of skipping every try left.
TEST(CtlScan, DeviceThatVanishesEndsTheScan)
{
    // The first try (19200) goes unheeded at the simulator's 9600; it hangs
    // up when the second request arrives.
    ScanGateway g({"--hang-up-after", "1"});
    ASSERT_TRUE(g.sim->started()) << g.sim->stderrText();
    const ProgramResult r = g.Scan({"--baud", "19200"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_LE(lines.size(), 4u) << r.err;
    EXPECT_EQ(lines.back(), "端口已断开：" + g.sim->path());
    EXPECT_EQ(CountOf(r.err, "no gateway answered"), 0) << r.err;
}

// A scan --all that found a gateway before the adapter was pulled keeps it:
// what was found, then the port's message, and the failure status.
TEST(CtlScan, AllKeepsWhatItFoundWhenTheDeviceVanishesLater)
{
    // Try 1 (19200) goes unheeded at the simulator's 9600, try 2 (9600)
    // answers, tries 3 to 5 go unheeded; the line hangs up at try 6.
    ScanGateway g({"--hang-up-after", "5"});
    ASSERT_TRUE(g.sim->started()) << g.sim->stderrText();
    const ProgramResult r = g.Scan({"--all", "--baud", "19200"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "port=" + g.sim->path() + " baud=9600 parity=None stop=1 addr=1\n" + g.Block());
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_FALSE(lines.empty()) << r.err;
    EXPECT_EQ(lines.back(), "端口已断开：" + g.sim->path());
    EXPECT_EQ(CountOf(r.err, "端口已断开"), 1) << r.err;
}

TEST(CtlScan, ProgressIsABarRedrawnInPlaceOnATerminal)
{
    ScanGateway g({});
    ASSERT_TRUE(g.sim->started()) << g.sim->stderrText();
    PtyPair terminal;
    ProgramIo io;
    io.stderrPath = terminal.slavePath();
    const ProgramResult r =
        RunProgram(KT_CTL_PATH, {"--port", g.sim->path(), "--baud", "4800", "scan"}, io);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(Lines(r.out).front(), "port=" + g.sim->path() + " baud=9600 parity=None stop=1 addr=1");
    const std::string shown = terminal.ReadShown();
    const std::string dots(30, '.');
    EXPECT_NE(shown.find("\r[" + dots + "] 1/66 4800, None, 1bit"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r[" + dots + "] 2/66 9600, None, 1bit"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("try "), std::string::npos) << "no line a try on a terminal";
}
