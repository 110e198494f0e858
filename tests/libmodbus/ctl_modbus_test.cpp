// kt5530ctl modbus as a user runs it, against libmodbus's RTU server (and a
// scripted peer where a server cannot misbehave enough).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libmodbus_server.h"
#include "link/crc16.h"
#include "modbus/modbus_frames.h"
#include "platform/clock.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"

namespace {
// The only address the server answers to; a request to another one meets silence.
constexpr int kCtlServerAddress = 5;

// Runs the command with the port option before the word modbus and the options of modbus behind
// it. Output, errors and exit status come back separately, so a test can require one stream to be
// empty.
ProgramResult CtlModbus(const std::string& port, std::vector<std::string> args)
{
    std::vector<std::string> all = {"--port", port, "modbus"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(KT_CTL_PATH, all);
}

int CountLines(const std::string& text, const std::string& start)
{
    int n = 0;
    // Counts a hit only at the start of the text or right after a line break, so the same
    // characters inside a line do not count. The search moves on by one character after each hit.
    for (std::size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at)
        n += at == 0 || text[at - 1] == '\n';
    return n;
}
}  // namespace

TEST(CtlModbus, PrintsRegistersAndPairsInEveryOrder)
{
    LibmodbusServer server(kCtlServerAddress, 100);
    // 4.25 sent ABCD (40 88 00 00), then 00 01.
    server.SetRegisters(3, 10, {0x4088, 0x0000, 0x0001});
    const ProgramResult r = CtlModbus(server.masterSidePath(), {"--addr", "5", "--start", "10", "--count", "3"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The register column is 40001 plus the number on the wire, so 10 becomes 40011. Pairs
    // overlap: three registers give the pairs 10,11 and 11,12. In ABCD order the first pair is
    // 0x40880000, which is 1.0625 times 4, or 4.25.
    EXPECT_EQ(r.out,
              "register\tnumber\thex\tunsigned\tsigned\n"
              "40011\t10\t0x4088\t16520\t16520\n"
              "40012\t11\t0x0000\t0\t0\n"
              "40013\t12\t0x0001\t1\t1\n"
              "pair\tnumbers\tfloat ABCD\tfloat DCBA\tfloat BADC\tfloat CDAB\n"
              "40011\t10,11\t4.25\t4.887729e-41\t-5.77779e-34\t2.314945e-41\n"
              "40012\t11,12\t1.401298e-45\t2.350989e-38\t3.587324e-43\t9.18355e-41\n");
}

TEST(CtlModbus, OneOrderIntegersAndInputRegisters)
{
    LibmodbusServer server(kCtlServerAddress, 100);
    // The same 4.25 with its words swapped: CDAB puts the second register in front, giving
    // 0x40880000, or 1082654720 as an integer. --float leaves just that order in the table, and
    // --ints follows it.
    server.SetRegisters(3, 0, {0x0000, 0x4088});
    server.SetRegisters(4, 99, {0xFFFF});
    const ProgramResult cdab =
        CtlModbus(server.masterSidePath(), {"--addr", "5", "--count", "2", "--float", "CDAB", "--ints"});
    EXPECT_EQ(cdab.exitStatus, 0) << cdab.err;
    EXPECT_EQ(cdab.out,
              "register\tnumber\thex\tunsigned\tsigned\n"
              "40001\t0\t0x0000\t0\t0\n"
              "40002\t1\t0x4088\t16520\t16520\n"
              "pair\tnumbers\tfloat CDAB\tu32 CDAB\n"
              "40001\t0,1\t4.25\t1082654720\n");
    // Without --float, --ints adds an integer column for each of the four orders, behind all the
    // float columns.
    const ProgramResult all = CtlModbus(server.masterSidePath(), {"--addr", "5", "--count", "2", "--ints"});
    EXPECT_NE(all.out.find("pair\tnumbers\tfloat ABCD\tfloat DCBA\tfloat BADC\tfloat CDAB\t"
                           "u32 ABCD\tu32 DCBA\tu32 BADC\tu32 CDAB\n"
                           "40001\t0,1\t2.314945e-41\t-5.77779e-34\t4.887729e-41\t4.25\t"
                           "16520\t2285895680\t34880\t1082654720\n"),
              std::string::npos)
        << all.out;
    // Input registers are numbered from 30001, so 99 is shown as 30100. Without --count one
    // register is read, and a single register makes no pair, so the second table is left out.
    const ProgramResult input = CtlModbus(server.masterSidePath(), {"--addr", "5", "--function", "4", "--start", "99"});
    EXPECT_EQ(input.exitStatus, 0) << input.err;
    EXPECT_EQ(input.out, "register\tnumber\thex\tunsigned\tsigned\n30100\t99\t0xFFFF\t65535\t-1\n");
}

TEST(CtlModbus, ExceptionsAndSilenceAreExitStatus1WithTheirMessage)
{
    LibmodbusServer server(kCtlServerAddress, 100);
    struct Case {
        std::vector<std::string> args;
        // The exception code the server is made to answer with; 0 leaves it to answer normally.
        std::uint8_t forced;
        const char* err;
    };
    // The first case asks for registers 90 to 109 of a server that has 100, so the server itself
    // refuses it. The last asks an address nobody has.
    const Case cases[] = {
        {{"--addr", "5", "--start", "90", "--count", "20"}, 0, "异常 02：非法数据地址\n"},
        {{"--addr", "5", "--function", "4"}, 0x0B, "异常 0B：网关目标设备无响应\n"},
        {{"--addr", "6"}, 0, "MODBUS 从站没有响应\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        // Set for each case, 0 included, so the code forced for one case does not carry over to
        // the next.
        server.ForceException(c.forced);
        const ProgramResult r = CtlModbus(server.masterSidePath(), c.args);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CtlModbus, PollsEveryIntervalWithATimeLineARound)
{
    LibmodbusServer server(kCtlServerAddress, 100);
    server.SetRegisters(3, 0, {0x1234});
    const std::int64_t start = MonotonicMs();
    const ProgramResult r =
        CtlModbus(server.masterSidePath(), {"--addr", "5", "--every", "150", "--times", "4"});
    const std::int64_t elapsed = MonotonicMs() - start;
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(CountLines(r.out, "# "), 4) << r.out;
    EXPECT_EQ(CountLines(r.out, "40001\t0\t0x1234\t4660\t4660"), 4) << r.out;
    // One request a round: a second attempt within a round would raise this number.
    EXPECT_EQ(server.Requests(), 4);
    // Four rounds have three intervals between them, so 450 ms is the least the run can take.
    // There is no wait to count on after the last round.
    EXPECT_GE(elapsed, 3 * 150);
    // "# 2026-12-18 07:05:03.123"
    EXPECT_TRUE(testing::internal::RE::PartialMatch(
        r.out, testing::internal::RE("^# [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3}\n")))
        << r.out;
}

TEST(CtlModbus, AdapterPulledWhilePollingEndsThePoll)
{
    PtyPeer peer;
    // The last two bytes only hold room for the checksum, which the next line writes over them.
    // The two data bytes before them carry the register value 7.
    Bytes reply = {0x05, 0x03, 0x02, 0x00, 0x07, 0x00, 0x00};
    SealCrcTrailer(reply.data(), reply.size());
    peer.Reply(MODBUS_READ_REQUEST_SIZE, reply);
    // The second request gets no reply bytes before the port goes away.
    peer.Expect({MODBUS_READ_REQUEST_SIZE, {{100, {}}}, true});
    const std::int64_t start = MonotonicMs();
    const ProgramResult r = CtlModbus(peer.slavePath(), {"--addr", "5", "--every", "100", "--times", "50"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "端口已断开：" + peer.slavePath() + "\n");
    // Two time lines but one value line: a round prints its time before its result is known, so
    // the failed second round leaves a time line only.
    EXPECT_EQ(CountLines(r.out, "# "), 2) << r.out;
    EXPECT_EQ(CountLines(r.out, "40001\t0\t0x0007\t7\t7"), 1) << r.out;
    // All 50 rounds would need 49 intervals of 100 ms, about 4900 ms, so a shorter run shows that
    // the poll stopped at the lost port.
    EXPECT_LT(MonotonicMs() - start, 3000);
}

TEST(CtlModbus, BadOptionsSendNothing)
{
    // Many values lie just outside a limit: addresses run from 1 to 247, a read takes at most 125
    // registers, and 65535 is the last register, so two from there run past the end. An interval
    // of 99 is too short where 100 is accepted, and --times needs --every beside it.
    const std::vector<std::vector<std::string>> cases = {
        {},  // no --addr
        {"--addr", "0"},
        {"--addr", "248"},
        {"--addr", "x1"},
        {"--addr", "5", "--count", "0"},
        {"--addr", "5", "--count", "126"},
        {"--addr", "5", "--count", "12a"},
        {"--addr", "5", "--count", "-1"},
        {"--addr", "5", "--count"},
        {"--addr", "5", "--start", "65535", "--count", "2"},
        {"--addr", "5", "--start", "65536"},
        {"--addr", "5", "--start", "0x10"},
        {"--addr", "5", "--function", "6"},
        {"--addr", "5", "--function", "0"},
        {"--addr", "5", "--float", "acbd"},
        {"--addr", "5", "--float"},
        {"--addr", "5", "--every", "99", "--times", "3"},
        {"--addr", "5", "--every", "0"},
        {"--addr", "5", "--every", "1e3"},
        {"--addr", "5", "--every", "100", "--times", "0"},
        {"--addr", "5", "--times", "3"},
        {"--addr", "5", "extra"},
    };
    // One peer serves all the runs below, so the single check at the end covers every one of them.
    PtyPeer peer;
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        const ProgramResult r = CtlModbus(peer.slavePath(), args);
        EXPECT_EQ(r.exitStatus, 2) << joined;
        EXPECT_NE(r.err.find("Try 'kt5530ctl --help'."), std::string::npos) << joined << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
    // The options of modbus belong to it alone.
    for (const char* option : {"--ints", "--float=abcd"}) {
        const ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", peer.slavePath(), option, "read"});
        EXPECT_EQ(r.exitStatus, 2) << option;
    }
    // The same refusal for an option given with its value as a separate argument, here with the
    // whole message compared.
    const ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", peer.slavePath(), "--count", "3", "read"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.err, "kt5530ctl: --count belongs to modbus\nTry 'kt5530ctl --help'.\n");
    EXPECT_TRUE(peer.Received().empty());
}

TEST(CtlModbus, TraceExplainsTheMasterFrames)
{
    LibmodbusServer server(kCtlServerAddress, 100);
    const ProgramResult r = CtlModbus(server.masterSidePath(), {"--addr", "5", "--count", "2", "--trace"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // The trace goes to standard error. The request has 8 bytes: address, function, start, count
    // and checksum; the reply has 5 + 2 * 2 = 9, with zeros for registers the test never set. The
    // anchors at both ends allow exactly these two lines, so an extra frame would fail the match.
    EXPECT_TRUE(testing::internal::RE::PartialMatch(
        r.err, testing::internal::RE("^[0-9:.]+ sent 8 bytes: 05 03 00 00 00 02 [0-9A-F]{2} [0-9A-F]{2}  "
                                     "MODBUS 读请求，地址 5，功能 03，寄存器 40001 起 2 个\n"
                                     "[0-9:.]+ received 9 bytes: 05 03 04 00 00 00 00 [0-9A-F]{2} [0-9A-F]{2}  "
                                     "MODBUS 应答，CRC 正确\n$")))
        << r.err;
}
