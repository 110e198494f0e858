// The order of a gateway scan, and the scan itself against the gateway
// simulator on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/gateway_scan.h"
#include "support/message_recorder.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {
// Stops at the end of the list, so a list that is too short gives a shorter text and a failed
// comparison instead of a read past the end.
std::string Text(const std::vector<ScanLine>& tries, std::size_t from, std::size_t n)
{
    std::string s;
    for (std::size_t i = from; i < from + n && i < tries.size(); ++i)
        s += ScanLineText(tries[i]) + "; ";
    return s;
}

// Every setting of the lists once: 11 rates x 3 parities x 2 stop bits.
void ExpectEverySettingOnce(const std::vector<ScanLine>& tries)
{
    // insert() reports false for a setting already in the set, which names the repeated one. The
    // size check then catches a missing one: 11 x 3 x 2 = 66.
    std::set<std::tuple<DWORD, int, int>> seen;
    for (const ScanLine& t : tries)
        EXPECT_TRUE(seen.insert({t.baud, t.parity, t.stopBits}).second) << ScanLineText(t) << " twice";
    EXPECT_EQ(seen.size(), 66u);
}
}  // namespace

TEST(GatewayScanOrder, DefaultFirstThenEveryRateAtNoneThenOddEvenThenTwoStopBits)
{
    const std::vector<ScanLine> tries = GatewayScanOrder(nullptr);
    ASSERT_EQ(tries.size(), 66u);
    ExpectEverySettingOnce(tries);
    // The rate changes fastest, then the parity (None, Odd, Even), then the stop bits. Each parity
    // takes 11 places and each stop bit setting 33, so 9600 Even with 1 bit is at 22, and the last
    // entry, 56000 Even with 2 bits, is at 33 + 22 + 10 = 65.
    EXPECT_EQ(Text(tries, 0, 11),
              "9600, None, 1bit; 19200, None, 1bit; 38400, None, 1bit; 115200, None, 1bit; 57600, None, 1bit; "
              "4800, None, 1bit; 2400, None, 1bit; 1200, None, 1bit; 600, None, 1bit; 14400, None, 1bit; "
              "56000, None, 1bit; ");
    EXPECT_EQ(Text(tries, 11, 2), "9600, Odd, 1bit; 19200, Odd, 1bit; ");
    EXPECT_EQ(Text(tries, 22, 2), "9600, Even, 1bit; 19200, Even, 1bit; ");
    EXPECT_EQ(Text(tries, 33, 2), "9600, None, 2bits; 19200, None, 2bits; ");
    EXPECT_EQ(Text(tries, 65, 1), "56000, Even, 2bits; ");
}

TEST(GatewayScanOrder, GivenSettingsGoFirstAndAreNotTriedTwice)
{
    // given holds codes, not the printed values: parity 0, 1, 2 is None, Odd, Even, and stopBits
    // 0, 1 is 1bit, 2bits. So {4800, 2, 1} prints as "4800, Even, 2bits".
    struct Case {
        ScanLine given;
        std::string first2;
    } cases[] = {
        {{4800, 2, 1}, "4800, Even, 2bits; 9600, None, 1bit; "},
        {{9600, 0, 0}, "9600, None, 1bit; 19200, None, 1bit; "},
        {{56000, 1, 0}, "56000, Odd, 1bit; 9600, None, 1bit; "},
        // Not a setting of the lists: left out.
        {{1234, 0, 0}, "9600, None, 1bit; 19200, None, 1bit; "},
        {{9600, 3, 0}, "9600, None, 1bit; 19200, None, 1bit; "},
        {{9600, 0, -1}, "9600, None, 1bit; 19200, None, 1bit; "},
    };
    for (const Case& c : cases) {
        const std::vector<ScanLine> tries = GatewayScanOrder(&c.given);
        EXPECT_EQ(Text(tries, 0, 2), c.first2) << ScanLineText(c.given);
        // The count stays 66 in both kinds of case: a listed setting is moved to the front, not
        // added, and an unlisted one is dropped.
        ExpectEverySettingOnce(tries);
    }
}

TEST(GatewayScan, FindsTheGatewayAtItsSpeedWithoutAMessagePerTry)
{
    TempDir dir;
    // 19200 comes second in the default order, so exactly one try at a wrong speed goes before the
    // one that succeeds.
    SimProcess sim({"--block-file", dir.file("block.txt"), "--baud", "19200", "--addr", "9"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    MessageRecorder messages;
    std::vector<std::string> shown;
    const ScanResult r = ScanForGateway(sim.path(), 0, GatewayScanOrder(nullptr), false,
                                        [&](int index, int count, const ScanLine& line) {
                                            // The index counts from zero and the callback comes
                                            // before the try it announces; returning true lets
                                            // that try go ahead.
                                            shown.push_back(std::to_string(index + 1) + "/" +
                                                            std::to_string(count) + " " + ScanLineText(line));
                                            return true;
                                        });
    EXPECT_EQ(r.outcome, ScanOutcome::Found);
    // 9600 got the damaged bytes of a wrong speed: not here, and nobody told.
    EXPECT_EQ(shown, (std::vector<std::string>{"1/66 9600, None, 1bit", "2/66 19200, None, 1bit"}));
    EXPECT_EQ(r.tries, 2);
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.found[0].line, (ScanLine{19200, 0, 0}));
    EXPECT_EQ(r.found[0].address, 9) << "asked at 0, the gateway answers with its own address";
    DeviceParams stored;
    // The simulator's block file is the reference here: the block found by the scan must equal
    // what the file holds, field for field.
    ASSERT_TRUE(ReadSimBlockFile(dir.file("block.txt"), stored));
    EXPECT_EQ(r.found[0].block, stored);
}

TEST(GatewayScan, StopsBeforeTheTryTheProgressRefuses)
{
    SimProcess sim({"--baud", "19200"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    MessageRecorder messages;
    int calls = 0;
    const ScanResult r = ScanForGateway(sim.path(), 0, GatewayScanOrder(nullptr), false,
                                        [&](int index, int, const ScanLine&) {
                                            ++calls;
                                            // Lets index 0 through and refuses index 1, which is
                                            // the simulator's 19200. The callback therefore runs
                                            // twice while only one try is made, and the gateway is
                                            // not found although it is there.
                                            return index < 1;
                                        });
    EXPECT_EQ(r.outcome, ScanOutcome::Cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.tries, 1) << "the gateway's own speed was never tried";
    EXPECT_TRUE(r.found.empty());
    EXPECT_TRUE(messages.texts().empty());
}

TEST(GatewayScan, PortThatCannotBeOpenedEndsTheScanWithOneMessage)
{
    TempDir dir;
    const std::string missing = dir.file("ttyNone");
    MessageRecorder messages;
    int calls = 0;
    // The callback counts and then returns true, so it cannot be what ends the scan. It has
    // already run once when the open fails, and a failed open does not count as a try: one call,
    // zero tries.
    const ScanResult r = ScanForGateway(missing, 0, GatewayScanOrder(nullptr), false,
                                        [&](int, int, const ScanLine&) { return ++calls > 0; });
    EXPECT_EQ(r.outcome, ScanOutcome::PortFailed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.tries, 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{missing + "不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。"});
}
