// kt5530ctl against kt5530-sim on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "link/port_list.h"
#include "protocol/params_record.h"
#include "protocol/params_text.h"
#include "protocol/params_text_file.h"
#include "protocol/write_checks.h"
#include "support/fifo_peer.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {
// Has to be the block the simulator starts with when it is given none: the first read test
// compares both the printed block and the file the simulator creates with it. The trace tests also
// rely on it, as their patterns contain its first two and last two bytes.
const std::uint8_t EXAMPLE_BLOCK[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};

// The common starting point of the expected values. Tests copy it and change the copy. It is built
// from the array above it, so the two must stay in this order.
const DeviceParams EXAMPLE = DecodeDeviceParams(EXAMPLE_BLOCK);

// Ends with the line break because it is compared with the whole of standard error, not searched
// for in it.
const char NO_REPLY[] = "从机没有响应\n";

// After a read that met silence or garbage: the line after the message.
std::string ScanHint(const std::string& port)
{
    return "kt5530ctl: the PC port's baud rate or stop bits may not match the gateway; 'kt5530ctl --port " + port +
           " scan' finds them\n";
}

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on one character after the last hit, not after its end, so overlapping hits
    // count as well: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One simulator with its block in a file, and kt5530ctl pointed at it.
class CtlWithSim {
public:
    // Starts the simulator at once, but a failed start is not reported here. Tests must check
    // sim->started() before anything else, because Ctl() would otherwise pass an empty port path.
    explicit CtlWithSim(std::vector<std::string> extra = {}, const std::string& blockText = {})
    {
        // The file must be there before the simulator starts, as it supplies the starting block.
        // With an empty blockText no file is made, and the simulator then creates it with its own
        // starting block.
        if (!blockText.empty())
            WriteWholeFile(blockFile, blockText);
        // Both options serve the helpers below: the frame counters search the simulator's log, and
        // BlockText() reads the block file.
        std::vector<std::string> args = {"--verbose", "--block-file", blockFile};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProcess>(args);
    }

    // The arguments are taken by value, so putting --port in front leaves the caller's list alone.
    // Options such as --baud must come before the command in args, as the callers do it.
    ProgramResult Ctl(std::vector<std::string> args, const std::string& stdinText = {}) const
    {
        args.insert(args.begin(), {"--port", sim->path()});
        return RunProgram(KT_CTL_PATH, args, stdinText);
    }

    // The file as it is on disk, notes and all, not a parsed block. Comparing it with
    // FormatDeviceParamsText() therefore also checks the form in which the simulator stores it.
    std::string BlockText() const { return ReadWholeFile(blockFile); }
    // Request frames the simulator received, by command.
    int Reads() const { return CountOf(sim->stderrText(), "rx 56 4F 52 44 41 4E 45 01 FD"); }
    // The pattern contains address 1 before the command byte, FE for a write where Reads() has FD.
    // Requests to any other address are not counted, so tests that pass --addr cannot use these
    // two counters.
    int Writes() const { return CountOf(sim->stderrText(), "rx 56 4F 52 44 41 4E 45 01 FE"); }
    // Counts received frames whatever their address or command, which makes it the right one for
    // showing that nothing at all was sent. Call sim->Stop() first, so that the log is complete.
    int Frames() const { return CountOf(sim->stderrText(), ": rx "); }

    // The order of these three members matters. blockFile is built from dir, so dir comes first;
    // sim comes last and is therefore destroyed first, which ends the simulator before its folder
    // is removed.
    TempDir dir;
    std::string blockFile = dir.file("block.txt");
    std::unique_ptr<SimProcess> sim;
};

// What read printed without its notes: the bare block text.
std::string BlockLines(const std::string& printed)
{
    // Works line by line and drops notes and empty lines; the rest is copied with its line break.
    // "# a\n\nx=1\n" becomes "x=1\n". Empty output gives an empty string, which the failure cases
    // compare with.
    std::string out;
    std::size_t pos = 0;
    while (pos < printed.size()) {
        std::size_t end = printed.find('\n', pos);
        // end is moved past the line break so that the break is copied with its line. A last line
        // without one ends at the end of the text instead, which also lets the loop finish.
        end = end == std::string::npos ? printed.size() : end + 1;
        if (printed[pos] != '#' && printed[pos] != '\n')
            out += printed.substr(pos, end - pos);
        pos = end;
    }
    return out;
}

// The block text expected after lines were written to a gateway holding the example. The lines
// pass through the same parser the tests link against, so comments and CRLF are allowed in them. A
// parse error is reported as a test failure, yet the function still returns a text.
std::string ExampleWith(const std::string& lines)
{
    DeviceParams p = EXAMPLE;
    std::vector<ParamsTextSetting> settings;
    std::string error;
    EXPECT_TRUE(ParseDeviceParamsText(lines, settings, error)) << error;
    // The settings go in first and the seal comes after them, since it has to fit the changed
    // fields. A test that wants a CRC that does not fit must build its block without this
    // function.
    ApplyDeviceParamsText(settings, p);
    SealDeviceParams(p);
    return FormatDeviceParamsText(p);
}
}  // namespace

TEST(Ctl, ReadPrintsTheGatewayBlockAsFieldLines)
{
    CtlWithSim s;
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    ProgramResult r = s.Ctl({"read"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(BlockLines(r.out), FormatDeviceParamsText(EXAMPLE));
    // Standard error must be empty on success, as notes about the port or the block would show up
    // there.
    EXPECT_EQ(r.err, "");
    // The simulator wrote its starting block to the missing file.
    EXPECT_EQ(s.BlockText(), FormatDeviceParamsText(EXAMPLE));
}

// read prints the record the window saves: when, which version, the line
// and address the gateway answered at, and each field's note.
TEST(Ctl, ReadPrintsTheRecordTheWindowSaves)
{
    // Speed, stop bits and address differ from the defaults, so a record that printed the defaults
    // instead of the line really used would be noticed.
    CtlWithSim s({"--baud", "19200", "--stop", "2", "--addr", "9"});
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    // Odd parity is given to the tool only. The read still succeeds, because a pseudo-terminal
    // does not tell parity; the value is there to be seen in the record.
    ProgramResult r = s.Ctl({"--baud", "19200", "--parity", "Odd", "--stop", "2", "--addr", "9", "read"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The time is the one part of the record that cannot be known beforehand. It is checked for
    // its form here, then taken over into the expected text.
    const std::regex time(R"(# 时间：\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(r.out, found, time)) << r.out;
    // Cuts off the label by its length in bytes and keeps the 19 characters of date, blank and
    // time: 10 + 1 + 8.
    const std::string savedAt = found.str().substr(std::string("# 时间：").size(), 19);
    // Parity and stop bits are given as positions in their lists, not as values: the first 1 is
    // printed as Odd and the second 1 as 2bits, as the search below shows.
    const ParamsRecordLine line{s.sim->path(), 19200, 1, 1, 9};
    EXPECT_EQ(r.out, FormatParamsRecord(EXAMPLE, line, savedAt, TextLanguage::Chinese));
    // The comparison above uses the same formatter as its yardstick. These two lines are spelled
    // out as well, so that a change in the formatter itself is noticed.
    EXPECT_NE(r.out.find("\n# PC端口：" + s.sim->path() + "，波特率 19200，校验位 Odd，停止位 2bits\n# 网关地址（通讯设备地址）：9\n"),
              std::string::npos) << r.out;
}

// A read neither refuses a block over its inner CRC nor repairs it: the odd value is printed as it
// came. The frame's own trailer is a separate check.
TEST(Ctl, ReadTakesABlockWhoseOwnCrcIsStale)
{
    CtlWithSim s({}, "rs485Addr=7\nblockCrc=1\n");
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    ProgramResult r = s.Ctl({"read"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Built by hand and left unsealed, because ExampleWith() would replace the CRC of 1 that this
    // test is about.
    DeviceParams expected = EXAMPLE;
    expected.rs485Addr = 7;
    expected.blockCrc = 1;
    EXPECT_EQ(BlockLines(r.out), FormatDeviceParamsText(expected));
}

TEST(Ctl, GatewayAnswersItsOwnAndTheBroadcastAddressOnly)
{
    struct Case {
        const char* simAddr;
        const char* ctlAddr;
        int exitStatus;
        const char* err;
    };
    // Address 0 is the broadcast address and reaches a gateway at any address, here up to 247. The
    // last two rows ask a definite address that is not the gateway's own, and get silence.
    const Case cases[] = {
        {"1", "1", 0, ""},
        {"7", "7", 0, ""},
        {"7", "0", 0, ""},
        {"247", "0", 0, ""},
        {"7", "1", 1, NO_REPLY},
        {"1", "2", 1, NO_REPLY},
    };
    // scan asks the broadcast address, so it finds a gateway at another address too.
    for (const Case& c : cases) {
        CtlWithSim s({"--addr", c.simAddr});
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        ProgramResult r = s.Ctl({"--addr", c.ctlAddr, "read"});
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.simAddr << "/" << c.ctlAddr;
        // The hint is expected after a failure only: from the tool's side a wrong address looks
        // the same as a wrong speed, namely no answer.
        EXPECT_EQ(r.err, c.exitStatus == 0 ? c.err : c.err + ScanHint(s.sim->path())) << c.simAddr << "/" << c.ctlAddr;
        EXPECT_EQ(BlockLines(r.out), c.exitStatus == 0 ? FormatDeviceParamsText(EXAMPLE) : "");
    }
}

// Each case gets a new simulator, so the expected block is always the example plus that case's
// lines. The text goes in by file or by standard input, and both ways must give the same result.
TEST(Ctl, WriteAppliesTheGivenFieldsAndTheGatewayStoresThem)
{
    struct Case {
        const char* text;
        bool fromStdin;
        const char* out;
    };
    // The second message is due when a port's speed, parity or stop bits change, but not when only
    // its address does. The rows also cover a comment line, CRLF line ends, both ends of the speed
    // range (600 and 115200), the top speed of 38400 in workMode 1, and an empty text, which still
    // writes the block.
    const Case cases[] = {
        {"rs485Addr=9\n# channel 3\nhartAddr3=7\nhartDataSel=5\n", false,
         "参数设置成功！\n"},
        {"rs232Addr=247\r\nfloatFormat=3\r\n", true, "参数设置成功！\n"},
        {"rs485Parity=2\n", false,
         "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。\n"},
        {"rs232StopBits=2\nrs232Baud=38400\nworkMode=1\n", true,
         "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。\n"},
        {"rs485Baud=600\nrs232Baud=115200\n", false,
         "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。\n"},
        {"", true, "参数设置成功！\n"},
    };
    for (const Case& c : cases) {
        CtlWithSim s;
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        std::string file = s.dir.file("edit.txt");
        WriteWholeFile(file, c.text);
        ProgramResult r = c.fromStdin ? s.Ctl({"write", "-"}, c.text) : s.Ctl({"write", file});
        EXPECT_EQ(r.exitStatus, 0) << c.text << r.err;
        EXPECT_EQ(r.out, c.out) << c.text;
        EXPECT_EQ(r.err, "") << c.text;
        EXPECT_EQ(s.BlockText(), ExampleWith(c.text)) << c.text;
        // A write is one read followed by one write: the block goes out whole, so fields the text
        // does not name are taken from the gateway first.
        EXPECT_EQ(s.Reads(), 1) << c.text;
        EXPECT_EQ(s.Writes(), 1) << c.text;
    }
}

TEST(Ctl, WriteOfWhatReadPrintedChangesNothing)
{
    // highBaudRelay is a field the gateway owns. Giving back the value it already has must not
    // bring up the note that a different value does.
    CtlWithSim s({}, "rs485Addr=3\nhighBaudRelay=1\n");
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    ProgramResult read = s.Ctl({"read"});
    ASSERT_EQ(read.exitStatus, 0) << read.err;
    EXPECT_EQ(BlockLines(read.out), ExampleWith("rs485Addr=3\nhighBaudRelay=1\n"));
    // The whole output goes back in, with its notes, so this also shows that write accepts
    // everything read prints.
    ProgramResult r = s.Ctl({"write", "-"}, read.out);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "参数设置成功！\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(s.BlockText(), BlockLines(read.out));
}

TEST(Ctl, RefusedFileIsNamedByLineAndNothingIsSent)
{
    struct Case {
        // A std::string, since two of the texts contain zero bytes.
        std::string text;
        std::string err;
    };
    // Texts with a zero byte are given with their length, as the literal would otherwise end
    // there: "rs485Addr=5" is 11 bytes, the zero byte and the line break make 13. A lone CR does
    // not end a line, so that text is one bad line. In several rows a good line comes before the
    // bad one, which shows that no part of a refused file is used.
    const Case cases[] = {
        {"rs485Addr=9\nrs485Adr=9\n", "line 2: unknown field \"rs485Adr\": \"rs485Adr=9\""},
        {std::string("rs485Addr=5\0\n", 13), "line 1: \"5\\x00\" is not a decimal number: \"rs485Addr=5\\x00\"\n"},
        {"rs485Addr=5\rworkMode=1\r",
         "line 1: \"5\\rworkMode=1\" is not a decimal number: \"rs485Addr=5\\rworkMode=1\"\n"},
        {std::string("\xFF\xFEr\0s\0", 6), "UTF-16 is not supported; save the file as UTF-8\n"},
        {"# x\n\nrs485Baud: 9600\n", "line 3: expected field=value: \"rs485Baud: 9600\""},
        {"rs485Addr=9\nhartAddr1=256\n",
         "line 2: value out of range for hartAddr1 (0..255): \"hartAddr1=256\""},
        {"rs232Baud=fast\n", "line 1: \"fast\" is not a decimal number: \"rs232Baud=fast\""},
        {"workMode=1\nworkMode=1\n", "line 2: workMode was already given in line 1"},
    };
    for (const Case& c : cases) {
        CtlWithSim s;
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        std::string before = s.BlockText();
        std::string file = s.dir.file("edit.txt");
        WriteWholeFile(file, c.text);
        ProgramResult r = s.Ctl({"write", file});
        EXPECT_EQ(r.exitStatus, 1) << c.text;
        // Searched for rather than compared, as some rows give only the beginning of the message.
        // The file name in front must always be there.
        EXPECT_NE(r.err.find(file + ": " + c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(s.BlockText(), before);
        s.sim->Stop();  // all it received is in its log now
        // Not even the read that starts a write took place: the text is parsed completely before
        // the first exchange.
        EXPECT_EQ(s.Frames(), 0) << c.text;
    }
}

TEST(Ctl, RangeChecksRefuseBeforeTheWrite)
{
    struct Case {
        const char* gateway;  // block file of the simulator
        const char* text;
        const char* refusal;  // nullptr: written
    };
    // The values sit right at the limits: 599 and 115201 are refused, 600 and 115200 pass. When
    // both ports are wrong, RS485 is named. In workMode 1 the RS232 limit is 38400, unless the
    // gateway reports highBaudRelay=1. The row with workMode=1 in the gateway and only
    // rs232Baud=38401 in the text shows that the check looks at the combined block, not at the
    // text alone.
    const Case cases[] = {
        {"", "rs485Baud=599\n", Text(TextKey::MsgRs485BaudRange)},
        {"", "rs485Baud=115201\nrs232Baud=0\n", Text(TextKey::MsgRs485BaudRange)},
        {"", "rs232Baud=0\n", Text(TextKey::MsgRs232BaudRange)},
        {"", "rs232Baud=115201\n", Text(TextKey::MsgRs232BaudRange)},
        {"", "workMode=1\nrs232Baud=57600\n", Text(TextKey::MsgRs232RelayBaud)},
        {"workMode=1\n", "rs232Baud=38401\n", Text(TextKey::MsgRs232RelayBaud)},
        {"", "workMode=1\nrs232Baud=38400\n", nullptr},
        {"", "workMode=2\nrs232Baud=57600\n", nullptr},
        {"highBaudRelay=1\n", "workMode=1\nrs232Baud=57600\n", nullptr},
        {"", "rs485Baud=600\nrs232Baud=115200\n", nullptr},
    };
    for (const Case& c : cases) {
        CtlWithSim s({}, c.gateway);
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        std::string before = s.BlockText();
        ProgramResult r = s.Ctl({"write", "-"}, c.text);
        s.sim->Stop();
        // One read takes place even when the write is refused, because the check needs the fields
        // the gateway already holds.
        EXPECT_EQ(s.Reads(), 1) << c.text;
        if (c.refusal) {
            EXPECT_EQ(r.exitStatus, 1) << c.text;
            // The refusal is looked up in the test's own table, so it matches only while test and
            // tool both show Chinese.
            EXPECT_EQ(r.err, std::string(c.refusal) + "\n") << c.text;
            EXPECT_EQ(s.Writes(), 0) << c.text;
            EXPECT_EQ(s.BlockText(), before) << c.text;
        } else {
            EXPECT_EQ(r.exitStatus, 0) << c.text << r.err;
            EXPECT_EQ(s.Writes(), 1) << c.text;
            // Serves as a simple proof that the write arrived; it needs rows whose text changes at
            // least one field.
            EXPECT_NE(s.BlockText(), before) << c.text;
        }
    }
}

// The gateway refuses a block whose own fields it does not find as it reported
// them, or whose reserved bytes are set: these writes only pass when the tool
// sends them back as read and zero.
TEST(Ctl, GatewayOwnedFieldsGoBackAsReadAndReservedBytesAsZero)
{
    {
        CtlWithSim s({}, "highBaudRelay=0\nextendedModes=1\n");
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        // Asks for the opposite of what the gateway holds in both of its own fields, plus one
        // field that may be changed. The write has to go through with that one alone.
        ProgramResult r = s.Ctl({"write", "-"}, "highBaudRelay=1\nextendedModes=0\nrs485Addr=3\n");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.err,
                  "kt5530ctl: standard input: line 1: highBaudRelay is the gateway's own; kept at 0\n"
                  "kt5530ctl: standard input: line 2: extendedModes is the gateway's own; kept at 1\n");
        EXPECT_EQ(s.BlockText(), ExampleWith("rs485Addr=3\n"));

        r = s.Ctl({"write", "-"}, "# keep\nhartDataSel=33027\n");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.err, "kt5530ctl: standard input: line 2: bits 8..15 of hartDataSel are "
                         "reserved; written as 3\n");
        // The same simulator is still running, so rs485Addr=3 from the first write is part of the
        // expected block.
        EXPECT_EQ(s.BlockText(), ExampleWith("rs485Addr=3\nhartDataSel=3\n"));
    }
    {
        // Bytes 7, 15 and 27 set, and a stale CRC, as a gateway might report them.
        std::string hex;
        for (int i = 0; i < DEVICE_PARAMS_SIZE; ++i) {
            static const char* HEX = "0123456789ABCDEF";
            std::uint8_t b = EXAMPLE_BLOCK[i];
            if (i == 7 || i == 15 || i == 27)
                b = 0x5A;
            // Two digits a byte, the high half first, so 0x5A becomes "5A" and the 36 bytes become
            // 72 digits.
            hex += HEX[b >> 4];
            hex += HEX[b & 15];
        }
        TempDir dir;
        SimProcess sim({"--block-hex", hex});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", sim.path(), "write", "-"}, "rs485Addr=4\n");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        // This simulator has no block file, so a second run of the tool has to fetch what was
        // stored. Equality with a sealed example shows that the reserved bytes are zero again and
        // the CRC fits.
        ProgramResult back = RunProgram(KT_CTL_PATH, {"--port", sim.path(), "read"});
        EXPECT_EQ(BlockLines(back.out), ExampleWith("rs485Addr=4\n"));
    }
}

TEST(Ctl, GatewayRefusalOfTheBlock)
{
    // Values that the tool itself lets through and the gateway refuses. Do not add a value the
    // tool already checks, such as a speed out of range: that write would stop with another
    // message.
    const char* texts[] = {"rs485Parity=3\n", "hartPreambles=11\n", "hartAddr2=16\n",
                           "rs232Addr=0\n"};
    for (const char* text : texts) {
        CtlWithSim s;
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        std::string before = s.BlockText();
        ProgramResult r = s.Ctl({"write", "-"}, text);
        EXPECT_EQ(r.exitStatus, 1) << text;
        // This text comes from the gateway's refusal. The block must then be as before, in
        // contrast to a write whose reply is merely lost.
        EXPECT_EQ(r.err, "参数检查错误！\n") << text;
        EXPECT_EQ(r.out, "") << text;
        EXPECT_EQ(s.BlockText(), before) << text;
    }
}

TEST(Ctl, ReadThroughEveryFaultTheSimulatorInjects)
{
    struct Case {
        std::vector<std::string> simArgs;
        int exitStatus;
        const char* err;
        bool scanHint;  // what a wrong speed gives too: scan is named
    };
    // The first four rows lose nothing: extra bytes before or after the reply and pauses inside it
    // must be coped with, even 41 pieces, which is a byte at a time for the 41-byte reply. In the
    // other rows data is missing or wrong. The hint is due where a wrong speed could look the
    // same: silence, a bad CRC, or fewer than 4 bytes. A reply that merely breaks off later gets
    // none.
    const Case cases[] = {
        {{"--noise", "5"}, 0, "", false},
        {{"--trailing", "4"}, 0, "", false},
        {{"--split", "4"}, 0, "", false},
        {{"--split", "41", "--split-gap", "15", "--noise", "2", "--trailing", "2"}, 0, "", false},
        {{"--silent"}, 1, NO_REPLY, true},
        {{"--bad-trailer"}, 1, "数据接收错误（CRC错误）！\n", true},
        {{"--short-read", "20"}, 1, "数据接收错误（参数块不完整）！\n", false},
        {{"--short-read", "5"}, 1, "数据接收错误（参数块不完整）！\n", false},
        {{"--short-read", "3"}, 1, "数据接收错误（小于4字节）！\n", true},
        // Far beyond the 798 ms the read waits at 9600 baud.
        {{"--reply-delay", "3000"}, 1, NO_REPLY, true},
        // The gateway at other line settings than the PC port's.
        {{"--baud", "19200"}, 1, "数据接收错误（CRC错误）！\n", true},
        {{"--stop", "2"}, 1, "数据接收错误（CRC错误）！\n", true},
    };
    for (const Case& c : cases) {
        CtlWithSim s(c.simArgs);
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        ProgramResult r = s.Ctl({"read"});
        std::string what = c.simArgs[0];
        EXPECT_EQ(r.exitStatus, c.exitStatus) << what;
        EXPECT_EQ(r.err, c.err + (c.scanHint ? ScanHint(s.sim->path()) : "")) << what;
        // A failed read prints no block at all, not even the part that did arrive.
        EXPECT_EQ(BlockLines(r.out), c.exitStatus == 0 ? FormatDeviceParamsText(EXAMPLE) : "") << what;
    }
}

TEST(Ctl, WriteReplyThroughFaults)
{
    struct Case {
        std::vector<std::string> simArgs;
        int exitStatus;
        const char* err;
    };
    const Case cases[] = {
        {{"--noise", "4"}, 0, ""},
        {{"--trailing", "3"}, 0, ""},
        {{"--split", "3"}, 0, ""},
        {{"--silent"}, 1, NO_REPLY},
        {{"--bad-trailer"}, 1, "数据接收错误（CRC错误）！\n"},
    };
    for (const Case& c : cases) {
        // A write starts with a read. Skipping one exchange lets that read through, and the count
        // of one confines the fault to the reply to the write.
        std::vector<std::string> args = {"--fault-skip", "1", "--fault-count", "1"};
        args.insert(args.end(), c.simArgs.begin(), c.simArgs.end());
        CtlWithSim s(args);
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        ProgramResult r = s.Ctl({"write", "-"}, "rs485Addr=2\n");
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.simArgs[0];
        // No hint to scan here, even after silence or a bad CRC: the read just before succeeded,
        // so speed and stop bits are right.
        EXPECT_EQ(r.err, c.err) << c.simArgs[0];
        EXPECT_EQ(r.out, c.exitStatus == 0 ? "参数设置成功！\n" : "") << c.simArgs[0];
        // The faults are spent: the next exchange goes through.
        EXPECT_EQ(BlockLines(s.Ctl({"read"}).out), ExampleWith("rs485Addr=2\n")) << c.simArgs[0];
    }
}

TEST(Ctl, TracePrintsEveryFrameWithATimeStampAndWhatItIs)
{
    CtlWithSim s;
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    ProgramResult r = s.Ctl({"--trace", "read"});
    EXPECT_EQ(r.exitStatus, 0);
    // The 13 bytes are 7 fixed ones, the address 01, the command FD, 00 24 and a trailer of two.
    // 0x24 is 36, the size of the block.
    const std::regex sent(R"(\d\d:\d\d:\d\d\.\d\d\d sent 13 bytes: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1\n)");
    // The 41 bytes are 3 in front, the 36 of the block and a trailer of two. The trailer is left
    // open in the pattern; the words "CRC 正确" vouch for it.
    const std::regex received(R"(\d\d:\d\d:\d\d\.\d\d\d received 41 bytes: 01 FD 00 80 25 .* 1B 23 [0-9A-F]{2} [0-9A-F]{2}  读应答，CRC 正确\n)");
    EXPECT_TRUE(std::regex_search(r.err, sent)) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, received)) << r.err;
    // Those two lines and nothing else, in the order of the exchange.
    const std::regex whole(R"(\d\d:\d\d:\d\d\.\d\d\d sent 13 bytes:( [0-9A-F]{2}){13}  [^\n]+\n)"
                           R"(\d\d:\d\d:\d\d\.\d\d\d received 41 bytes:( [0-9A-F]{2}){41}  [^\n]+\n)");
    // regex_match has to cover the whole text, unlike the two searches above, so a further line or
    // a swapped order fails.
    EXPECT_TRUE(std::regex_match(r.err, whole)) << r.err;
}

TEST(Ctl, TraceOfAFailedReadShowsTheRequestAndWhatCameBackBeforeTheMessage)
{
    struct Case {
        std::vector<std::string> simArgs;
        // Inserted into a regular expression as it stands, so any special character in it has its
        // special meaning.
        std::string received;  // the reply's line after the time stamp
        std::string message;
    };
    const Case cases[] = {
        {{"--silent"}, "received 0 bytes:  无应答", "从机没有响应"},
        {{"--bad-trailer"}, "received 41 bytes: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 错误", "数据接收错误（CRC错误）！"},
    };
    for (const Case& c : cases) {
        CtlWithSim s(c.simArgs);
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        ProgramResult r = s.Ctl({"--trace", "read"});
        EXPECT_EQ(r.exitStatus, 1) << c.simArgs[0];
        // The trace lines must come before the message, and the hint last. The port path inside
        // the hint is covered by .* and so needs no escaping.
        const std::regex whole(R"(\d\d:\d\d:\d\d\.\d\d\d sent 13 bytes: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1\n)"
                               R"(\d\d:\d\d:\d\d\.\d\d\d )" + c.received + "\n" + c.message +
                               R"(\nkt5530ctl: the PC port's baud rate .* scan' finds them\n)");
        EXPECT_TRUE(std::regex_match(r.err, whole)) << c.simArgs[0] << "\n" << r.err;
    }
}

// An RS485 adapter that hears its own transmission hands every request back
// before the reply: read and write go through it at slow and fast rates.
TEST(Ctl, ReadAndWriteThroughAnEchoingAdapter)
{
    // The speed is set on both sides, so the echo is the only thing out of the ordinary.
    for (const char* baud : {"1200", "9600", "115200"}) {
        SCOPED_TRACE(baud);
        CtlWithSim s({"--echo", "--baud", baud});
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        ProgramResult r = s.Ctl({"--baud", baud, "read"});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(BlockLines(r.out), FormatDeviceParamsText(EXAMPLE));
        // The copy is taken off silently; only --trace makes it visible.
        EXPECT_EQ(r.err, "");
        r = s.Ctl({"--baud", baud, "write", "-"}, "rs485Addr=9\n");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out, "参数设置成功！\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(s.BlockText(), ExampleWith("rs485Addr=9\n"));
    }
}

// At 600 baud with a parity bit or 2 stop bits the copy of the 49-byte write
// request takes longer on the wire than the 5-byte reply's deadline; the
// write goes through all the same.
TEST(Ctl, WriteThroughAnEchoingAdapterAtTheSlowestRate)
{
    for (const char* parity : {"Even", "None"}) {
        SCOPED_TRACE(parity);
        // Used for both the simulator and the tool, so that the two ends cannot drift apart.
        // Counting a start bit and 8 data bits, Even with 2 stop bits makes 12 bits a byte: 49
        // bytes take 49 * 12 / 600 = 0.98 s. Without parity it is 11 bits and about 0.9 s.
        const std::vector<std::string> line = {"--baud", "600", "--parity", parity, "--stop", "2"};
        std::vector<std::string> simArgs = line;
        simArgs.insert(simArgs.begin(), "--echo");
        CtlWithSim s(simArgs);
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        std::vector<std::string> args = line;
        args.insert(args.end(), {"write", "-"});
        const ProgramResult r = s.Ctl(args, "rs485Addr=9\n");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out, "参数设置成功！\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(s.BlockText(), ExampleWith("rs485Addr=9\n"));
    }
}

// An adapter or line that hands the request back twice: the second copy
// carries a valid trailer, yet it is never the gateway's answer.
TEST(Ctl, ACopyOfTheRequestIsNeverTakenForTheGatewaysAnswer)
{
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;
        int exitStatus;
        std::string out;
        std::string err;
    };
    // In the first row, taking off one copy leaves another that looks like a complete frame; it
    // must end as no reply, not as success. The second row shows that a real reply behind two
    // copies is still found.
    const Case cases[] = {
        // The write's own read goes through; the write gets two copies and no reply.
        {"two copies of the write request, no reply", {"--echoes", "2", "--silent", "--fault-skip", "1"}, 1, "",
         NO_REPLY},
        {"two copies of every request, then the reply", {"--echoes", "2"}, 0, "参数设置成功！\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CtlWithSim s(c.simArgs);
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        const ProgramResult r = s.Ctl({"write", "-"}, "rs485Addr=9\n");
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(Ctl, TraceShowsTheEchoedRequestOnItsOwnLine)
{
    CtlWithSim s({"--echo"});
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    ProgramResult r = s.Ctl({"--trace", "read"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Each line ends with what the frame is.
    const std::regex whole(R"(\d\d:\d\d:\d\d\.\d\d\d sent 13 bytes: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1\n)"
                           R"(\d\d:\d\d:\d\d\.\d\d\d echo 13 bytes: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  适配器回送的请求，已从应答中去掉\n)"
                           R"(\d\d:\d\d:\d\d\.\d\d\d received 41 bytes: 01 FD 00 80 25( [0-9A-F]{2}){36}  读应答，CRC 正确\n)");
    EXPECT_TRUE(std::regex_match(r.err, whole)) << r.err;
}

// The adapter pulled during the exchange: the simulator hangs its line up
// when the request arrives. The exchange's usual failure code, and the port
// named as gone instead of "no answer".
TEST(Ctl, AdapterPulledDuringTheExchange)
{
    for (const char* command : {"read", "write"}) {
        SCOPED_TRACE(command);
        // write reads first: its read is answered, the write finds the line gone.
        CtlWithSim s({"--hang-up-after", std::string(command) == "write" ? "1" : "0"});
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        const ProgramResult r = std::string(command) == "write" ? s.Ctl({"write", "-"}, "rs485Addr=9\n")
                                                                : s.Ctl({"read"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, "");
        // The exact comparison also rules out the no-reply message and the hint to scan, which
        // would be of no use with the port gone.
        EXPECT_EQ(r.err, "端口已断开：" + s.sim->path() + "\n");
    }
}

TEST(Ctl, PortThatCannotBeOpened)
{
    TempDir dir;
    struct Case {
        std::string port;
        std::string err;
    };
    // A bare name is looked up under /dev, and the message shows the full path that was tried. A
    // name with a folder in it is used as it is.
    const Case cases[] = {
        {dir.file("nothing"), dir.file("nothing") + "不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。\n"},
        {"ttyKT5530missing", "/dev/ttyKT5530missing不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。\n"},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", c.port, "read"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(Ctl, UsageErrors)
{
    // ttyS0 need not exist on the machine. A port that cannot be opened gives status 1, so status
    // 2 shows that the arguments are judged first. 248 is one above the highest address in use
    // here, and --all and --long are refused with a command they do not belong to.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--port", "ttyS0"},
        {"frobnicate"},
        {"read"},
        {"--port", "ttyS0", "write"},
        {"--port", "ttyS0", "read", "extra"},
        {"--port", "ttyS0", "--baud", "1234", "read"},
        {"--port", "ttyS0", "--baud", "9600x", "read"},
        {"--port", "ttyS0", "--parity", "Mark", "read"},
        {"--port", "ttyS0", "--stop", "3", "read"},
        {"--port", "ttyS0", "--addr", "248", "read"},
        {"--port", "ttyS0", "--addr", "-1", "read"},
        {"--port"},
        {"--verbose", "ports"},
        {"scan"},
        {"--port", "ttyS0", "--all", "read"},
        {"--port", "ttyS0", "--long", "read"},
    };
    for (const auto& args : cases) {
        ProgramResult r = RunProgram(KT_CTL_PATH, args);
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_EQ(r.exitStatus, 2) << joined;
        EXPECT_NE(r.err.find("Try 'kt5530ctl --help'."), std::string::npos) << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
    TempDir dir;
    // An unreadable file has status 2 as well, but its message names the file and does not point
    // to --help.
    ProgramResult missing =
        RunProgram(KT_CTL_PATH, {"--port", "ttyS0", "write", dir.file("absent.txt")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.err,
              "kt5530ctl: " + dir.file("absent.txt") + " cannot be read: No such file or directory\n");

    ProgramResult help = RunProgram(KT_CTL_PATH, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: kt5530ctl"), std::string::npos);
}

TEST(Ctl, PortsListsOnlyPortsOfTheSystem)
{
    TempDir dir;
    // The link is named like a serial port but lies in a temporary folder, so it must not turn up
    // in the list.
    SimProcess sim({"--link", dir.file("ttyKTtest0")});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    ProgramResult r = RunProgram(KT_CTL_PATH, {"ports"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.find("ttyKTtest0"), std::string::npos) << r.out;
}

// --long says what each port is: the same names in the same order, each
// with a tab and the core's description of it (tested on a fake tree in the
// link suite); plain "ports" stays one bare name a line for scripts.
TEST(Ctl, PortsLongGivesEachNameATabAndWhatThePortIs)
{
    const ProgramResult plain = RunProgram(KT_CTL_PATH, {"ports"});
    const ProgramResult longList = RunProgram(KT_CTL_PATH, {"ports", "--long"});
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    ASSERT_EQ(longList.exitStatus, 0) << longList.err;
    std::string expected;
    std::size_t start = 0;
    // The search sits in the loop condition, so the loop ends when no line break is left; start
    // then moves past the break just found. A machine without ports gives an empty list and an
    // empty expected text, which also passes.
    for (std::size_t end; (end = plain.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string name = plain.out.substr(start, end - start);
        EXPECT_EQ(name.find('\t'), std::string::npos) << name;
        // The description is worked out in the test's own process, so the ports must stay the same
        // between the two runs of the tool and this loop.
        expected += name + "\t" + DescribeSerialPort(name) + "\n";
    }
    EXPECT_EQ(longList.out, expected);
}

// Anything that is not a readable file is refused before the port is opened:
// nothing reaches the gateway, nothing is printed as a success.
TEST(Ctl, UnreadableInputIsRefusedBeforeThePortIsOpened)
{
    struct Case {
        const char* what;
        std::string file;  // "-": standard input, closed
        std::string err;
    };
    // One simulator serves all the rows, since none of them may reach it; the counts at the end
    // speak for all of them together.
    CtlWithSim s;
    ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
    const std::string before = s.BlockText();
    FifoPeer fifo(s.dir.file("pipe"));
    ASSERT_TRUE(fifo.made());
    // The rows fail at different points: some cannot be opened or are of the wrong kind, while
    // /proc/self/mem opens and then fails on the first read. The message must give the reason that
    // applies to each.
    const Case cases[] = {
        {"a folder", s.dir.path(), s.dir.path() + " cannot be read: Is a directory"},
        {"closed standard input", "-", "standard input cannot be read: Bad file descriptor"},
        {"a read error after the open", "/proc/self/mem", "/proc/self/mem cannot be read: Input/output error"},
        {"a missing file", s.dir.file("absent.txt"),
         s.dir.file("absent.txt") + " cannot be read: No such file or directory"},
        {"a FIFO without a writer", fifo.path(), fifo.path() + ": not a regular file"},
        {"a device", "/dev/zero", "/dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        ProgramIo io;
        if (c.file == "-")
            io.closed = {0};
        ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", s.sim->path(), "write", c.file}, io);
        EXPECT_EQ(r.exitStatus, 2) << c.what;
        EXPECT_EQ(r.err, "kt5530ctl: " + c.err + "\n") << c.what;
        EXPECT_EQ(r.out, "") << c.what;
    }
    s.sim->Stop();
    EXPECT_EQ(s.Frames(), 0);
    EXPECT_EQ(s.BlockText(), before);
    // The FIFO has to be recognised by its type. Opening it for reading in the ordinary way would
    // block until a writer came, and the tool would hang.
    EXPECT_FALSE(fifo.openedByAReader());
}

// A block text is a few hundred bytes; a file past 1 MiB is refused unread,
// one of exactly 1 MiB still goes through.
TEST(Ctl, InputLargerThanOneMebibyteIsRefused)
{
    // 1024 lines of 1024 bytes: comments, then the one setting padded with blanks.
    std::string text;
    // A hash, 1022 letters and the line break make 1024 bytes.
    for (int i = 0; i < 1023; ++i)
        text += "#" + std::string(1022, 'x') + "\n";
    // The setting is 11 characters and the line break one more, hence 1024 - 12 blanks. It stands
    // in the very last line, so success means that the text was read to its end.
    text += "rs485Addr=9" + std::string(1024 - 12, ' ') + "\n";
    // Ties the sum above, 1024 * 1024 bytes, to the limit in the code. If that limit changes, the
    // test stops here instead of testing the wrong size.
    ASSERT_EQ(text.size(), PARAMS_TEXT_FILE_MAX);
    struct Case {
        std::string text;
        int exitStatus;
        std::string err;
        int frames;
    };
    // One byte decides: at the limit there are two frames, the read and the write, and with one
    // line break more there are none.
    const Case cases[] = {
        {text, 0, "", 2},
        {text + "\n", 1, "kt5530ctl: standard input: larger than 1 MiB, not a block text\n", 0},
        {std::string(100 * 1024 * 1024, 'a'), 1,
         "kt5530ctl: standard input: larger than 1 MiB, not a block text\n", 0},
    };
    for (const Case& c : cases) {
        CtlWithSim s;
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        ProgramResult r = s.Ctl({"write", "-"}, c.text);
        // Failures print the size and not the text, which is up to 100 MiB long.
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.text.size();
        EXPECT_EQ(r.err, c.err) << c.text.size();
        s.sim->Stop();
        EXPECT_EQ(s.Frames(), c.frames) << c.text.size();
    }
}

// Output that cannot be written (a full disk, a closed standard output) is
// a failure with a message, not a success.
TEST(Ctl, OutputThatCannotBeWrittenFails)
{
    struct Case {
        std::vector<std::string> args;  // after --port
        bool closedOutput;              // else /dev/full
        std::string err;
    };
    const std::string full = "kt5530ctl: standard output cannot be written: No space left on device\n";
    // Even --help and --version must notice that their text was lost. /dev/full accepts the open
    // and fails each write, whereas a closed descriptor gives another error and so another
    // message.
    const Case cases[] = {
        {{"read"}, false, full},
        {{"write", "-"}, false, full},
        {{"--help"}, false, full},
        {{"--version"}, false, full},
        {{"read"}, true, "kt5530ctl: standard output cannot be written: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        CtlWithSim s;
        ASSERT_TRUE(s.sim->started()) << s.sim->stderrText();
        std::vector<std::string> args = {"--port", s.sim->path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramIo io;
        // Given to every run, though only "write -" asks for it.
        io.stdinText = "rs485Addr=9\n";
        if (c.closedOutput)
            io.closed = {1};
        else
            io.stdoutPath = "/dev/full";
        ProgramResult r = RunProgram(KT_CTL_PATH, args, io);
        EXPECT_EQ(r.exitStatus, 1) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
}

TEST(Tools, PrintTheirVersion)
{
    struct Case {
        std::string program;
        std::string out;
    };
    // Both programs must carry the version this test was built with, so a stale binary of either
    // one is noticed.
    const Case cases[] = {
        {KT_CTL_PATH, std::string("kt5530ctl ") + KT5530_VERSION + "\n"},
        {KT_SIM_PATH, std::string("kt5530-sim ") + KT5530_VERSION + "\n"},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunProgram(c.program, {"--version"});
        EXPECT_EQ(r.exitStatus, 0) << c.program;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}
