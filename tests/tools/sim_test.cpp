// kt5530-sim on its own: its answers to raw frames over its pseudo-terminal,
// its block checks, its block file, link and device options.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/crc16.h"
#include "link/serial_port.h"
#include "protocol/device_commands.h"
#include "protocol/frames.h"
#include "protocol/params_text.h"
#include "protocol/params_text_file.h"
#include "support/message_recorder.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// The block the tests expect from a simulator that was given no block of its own: ReadReply copies
// it as the payload, and the write tests decode it and change single fields. Its own CRC is part
// of the 36 bytes, so a changed field needs SealDeviceParams before the block is valid again.
const std::uint8_t EXAMPLE_BLOCK[DEVICE_PARAMS_SIZE] = {
    0x80, 0x25, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x25, 0x00, 0x00,
    0x00, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x19, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x1B, 0x23};

// Overwrites the last two bytes with the CRC of all bytes before them, low byte first: 01 03 00 00
// 00 02 has the CRC 0x0BC4 and ends in C4 0B. The frame must already have room for the trailer;
// with fewer than two bytes the subtraction would wrap. It works on a copy, so a changed frame can
// simply be sealed again.
Bytes Sealed(Bytes frame)
{
    std::uint16_t crc = Crc16Modbus(frame.data(), frame.size() - 2);
    frame[frame.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[frame.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

Bytes ReadRequest(std::uint8_t address)
{
    Bytes f(READ_REQUEST_SIZE);
    BuildReadRequest(f.data(), address);
    return Sealed(f);
}

// Seals the frame's trailer only. The CRC inside the block is the caller's business, which lets a
// test send a sound frame around a stale block.
Bytes WriteRequest(std::uint8_t address, const DeviceParams& block)
{
    Bytes f(WRITE_REQUEST_SIZE);
    BuildWriteRequest(f.data(), address, block);
    return Sealed(f);
}

// The payload is the example block whatever the address, so this reply fits only a simulator whose
// stored block is still the example. Bytes not set here stay 0.
Bytes ReadReply(std::uint8_t address)
{
    Bytes r(READ_REPLY_SIZE, 0);
    r[0] = address;
    r[1] = 0xFD;
    for (int i = 0; i < DEVICE_PARAMS_SIZE; ++i)
        r[READ_REPLY_PAYLOAD_OFFSET + i] = EXAMPLE_BLOCK[i];
    return Sealed(r);
}

// Takes the left side by value and appends to that copy, so both operands stay as they were. Used
// to put noise or half a frame in front of a request.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The client end of the line, raw, as a test drives it by hand.
class RawPort {
public:
    explicit RawPort(const std::string& path) : RawPort(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    // Takes ownership of the descriptor, which may also be the master end of a pseudo-terminal.
    // Raw mode matters because the terminal's line handling would otherwise wait for a newline,
    // echo, or change bytes such as 0x0D in a binary frame. Speed and stop bits are left as they
    // are found. A failed open arrives here as -1 and is kept for ok() to report.
    explicit RawPort(int fd) : m_fd(fd)
    {
        termios t{};
        if (m_fd >= 0 && tcgetattr(m_fd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~RawPort()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;

    bool ok() const { return m_fd >= 0; }
    // A short write counts as a failure. The assertion leaves only this function, so the calling
    // test still goes on to its next step.
    void Send(const Bytes& b) { ASSERT_EQ(write(m_fd, b.data(), b.size()), static_cast<ssize_t>(b.size())); }

    // Up to n bytes; gives up after a generous while so that a silent peer
    // fails the test instead of hanging it.
    Bytes Receive(std::size_t n)
    {
        Bytes got;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polling in slices of 100 ms lets the loop look at its deadline even when nothing
        // arrives. At the deadline the result is merely shorter than n, so callers have to check
        // the size or compare the whole content.
        while (got.size() < n && std::chrono::steady_clock::now() < until) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            std::uint8_t buf[256];
            // Never reads past the n bytes asked for: whatever follows stays queued for the next
            // Receive, where a surplus byte shows up as a wrong start.
            ssize_t r = read(m_fd, buf, std::min(sizeof buf, n - got.size()));
            if (r > 0)
                got.insert(got.end(), buf, buf + r);
        }
        return got;
    }

private:
    int m_fd;
};

std::string Hex(const Bytes& b)
{
    std::string s;
    // Two digits, a space and the terminating null: 0x0A becomes "0A ".
    char part[4];
    for (std::uint8_t x : b) {
        std::snprintf(part, sizeof part, "%02X ", x);
        s += part;
    }
    return s;
}
}  // namespace

TEST(Sim, AnswersToRequestFrames)
{
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    Bytes badCrc = ReadRequest(1);
    // Changed after sealing, so the trailer no longer fits the frame.
    badCrc[12] ^= 0x01;
    Bytes badLength = ReadRequest(1);
    badLength[10] = 0x25;
    // Sealed again so that the trailer is right and the refusal can only come from the changed
    // byte 10.
    badLength = Sealed(badLength);
    DeviceParams staleCrc = block;
    staleCrc.rs485Addr = 2;  // CRC of the example no longer matches

    struct Case {
        const char* what;
        Bytes request;
        Bytes reply;
    };
    // All cases go to one simulator in this order. The accepted write stores the same example
    // block, so the reads after it can still expect ReadReply(1). Short replies are spelled out
    // with their CRC and so do not depend on Sealed. The two MODBUS reads ask for two registers
    // and for one, and get 04 and 02 data bytes, both beginning with 40 88.
    const Case cases[] = {
        {"read", ReadRequest(1), ReadReply(1)},
        {"broadcast read", ReadRequest(0), ReadReply(1)},
        {"read after line noise and a broken-off tag",
         Bytes{0x00, 0xFF, 0x56, 0x4F, 0x52, 0x44} + ReadRequest(1), ReadReply(1)},
        {"request trailer wrong", badCrc, {0x01, 0x81, 0x00, 0x40, 0x50}},
        {"block address not 00 24", badLength, {0x01, 0xFE, 0x66, 0xE0, 0x4A}},
        {"write", WriteRequest(1, block), {0x01, 0xFE, 0x00, 0x60, 0x60}},
        {"write with a stale block CRC", WriteRequest(1, staleCrc), {0x01, 0xFE, 0x67, 0x21, 0x8A}},
        // A plant's master on the same line: 8 bytes with their CRC.
        {"MODBUS read", {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B},
         {0x01, 0x03, 0x04, 0x40, 0x88, 0x00, 0x00, 0x6F, 0xD9}},
        {"MODBUS read after line noise",
         Bytes{0xFF, 0x00, 0x56} + Bytes{0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x31, 0xCA},
         {0x01, 0x04, 0x02, 0x40, 0x88, 0x88, 0x96}},
        {"read after a MODBUS request's broken-off start", Bytes{0x01, 0x03, 0x00, 0x00} + ReadRequest(1),
         ReadReply(1)},
    };
    SimProcess sim({});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    RawPort port(sim.path());
    ASSERT_TRUE(port.ok());
    for (const Case& c : cases) {
        port.Send(c.request);
        EXPECT_EQ(Hex(port.Receive(c.reply.size())), Hex(c.reply)) << c.what;
    }
}

// A reply with many surplus bytes takes its time on the wire (over 11 s at
// 9600 baud); the stop signals end the simulator cleanly in the middle of it.
TEST(Sim, StopSignalEndsALongPacedReplyCleanly)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        SimProcess sim({"--trailing", "10000"});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        RawPort port(sim.path());
        ASSERT_TRUE(port.ok());
        port.Send(ReadRequest(1));
        // Bytes beyond the normal reply prove that the signal will arrive while the surplus is
        // being sent, not before or after it.
        ASSERT_EQ(port.Receive(READ_REPLY_SIZE + 20).size(), READ_REPLY_SIZE + 20u) << "the surplus bytes have begun";
        EXPECT_EQ(sim.Stop(sig, 5000), 0) << "ended by its own clean exit, not killed after the wait";
    }
}

// Silence is tested without waiting for it: three requests that deserve no answer go out first,
// then a valid one. An answer to any of the first three would come back ahead of the expected
// reply and break the comparison.
TEST(Sim, StaysSilentForOtherAddressesAndUnknownCommands)
{
    SimProcess sim({"--addr", "5"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    RawPort port(sim.path());
    Bytes unknown = ReadRequest(5);
    // The command byte is changed and the frame sealed afterwards, so the silence is due to the
    // command and not to a bad CRC.
    unknown[8] = 0x03;
    port.Send(ReadRequest(1));
    port.Send(WriteRequest(6, DecodeDeviceParams(EXAMPLE_BLOCK)));
    port.Send(Sealed(unknown));
    port.Send(ReadRequest(5));
    // The first bytes that come back answer the last request.
    EXPECT_EQ(Hex(port.Receive(READ_REPLY_SIZE)), Hex(ReadReply(5)));
}

TEST(Sim, ChecksAWrittenBlockLikeTheGateway)
{
    struct Case {
        const char* gateway;  // block file
        const char* fields;   // applied to the example before sealing
        bool accepted;
    };
    // Most rows sit on either side of a limit, such as 600 and 599 baud. HART addresses pass at 15
    // and 255 but not at 16 or 254. highBaudRelay and extendedModes must equal what the gateway
    // already holds, hence the rows that set them in the block file too. In workMode 1 the
    // rs232Baud of 57600 is refused, while 115200 passes once highBaudRelay is 1 on both sides.
    // With extendedModes 0, workMode 3 passes but 1 and 2 do not.
    const Case cases[] = {
        {"", "rs485Baud=600", true},      {"", "rs485Baud=599", false},
        {"", "rs485Baud=115200", true},   {"", "rs485Baud=115201", false},
        {"", "rs485Parity=2", true},      {"", "rs485Parity=3", false},
        {"", "rs485StopBits=2", true},    {"", "rs485StopBits=0", false},
        {"", "rs485StopBits=3", false},   {"", "rs485Addr=247", true},
        {"", "rs485Addr=0", false},       {"", "rs485Addr=248", false},
        {"", "rs232Baud=599", false},     {"", "rs232Parity=3", false},
        {"", "rs232StopBits=0", false},   {"", "rs232Addr=248", false},
        {"", "hartAddr1=15", true},       {"", "hartAddr8=255", true},
        {"", "hartAddr2=16", false},      {"", "hartAddr7=254", false},
        {"", "workMode=3", true},         {"", "workMode=4", false},
        {"", "hartInterval=0", true},     {"", "hartInterval=255", true},
        {"", "hartDataSel=255", true},    {"", "hartDataSel=256", false},
        {"", "hartMaster=1", true},       {"", "hartMaster=2", false},
        {"", "hartPreambles=4", true},    {"", "hartPreambles=10", true},
        {"", "hartPreambles=3", false},   {"", "hartPreambles=11", false},
        {"", "floatFormat=3", true},      {"", "floatFormat=4", false},
        {"", "hartErrorMode=1", true},    {"", "hartErrorMode=2", false},
        {"", "highBaudRelay=1", false},   {"", "extendedModes=0", false},
        {"", "workMode=1\nrs232Baud=38400", true},
        {"", "workMode=1\nrs232Baud=57600", false},
        {"", "workMode=2\nrs232Baud=57600", true},
        {"highBaudRelay=1", "highBaudRelay=1\nworkMode=1\nrs232Baud=115200", true},
        {"extendedModes=0", "extendedModes=0\nworkMode=1", false},
        {"extendedModes=0", "extendedModes=0\nworkMode=2", false},
        {"extendedModes=0", "extendedModes=0\nworkMode=3", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Must be written before the simulator starts, which takes its stored block from it. An
        // empty file leaves the defaults in place.
        WriteWholeFile(dir.file("block.txt"), c.gateway);
        SimProcess sim({"--block-file", dir.file("block.txt")});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        RawPort port(sim.path());
        DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
        std::vector<ParamsTextSetting> settings;
        std::string error;
        ASSERT_TRUE(ParseDeviceParamsText(c.fields, settings, error)) << error;
        ApplyDeviceParamsText(settings, block);
        // A stale block CRC is answered with 0x67 as well, so without this step the refused rows
        // would pass for the wrong reason and the accepted ones would fail.
        SealDeviceParams(block);
        port.Send(WriteRequest(1, block));
        Bytes reply = port.Receive(WRITE_REPLY_SIZE);
        // Fatal, because the next line indexes the reply and a shorter one would be read out of
        // bounds.
        ASSERT_EQ(reply.size(), 5u) << c.fields;
        EXPECT_EQ(reply[2], c.accepted ? 0x00 : 0x67) << c.gateway << " / " << c.fields;
    }

    // Reserved bytes are the gateway's to define later: a block must leave them 0.
    for (int which : {7, 15}) {
        SimProcess sim({});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        RawPort port(sim.path());
        DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
        (which == 7 ? block.reserved7 : block.reserved15) = 1;
        // Sealed after the change, so that 0x67 can only mean the reserved byte. Both bytes are 0
        // in the example block.
        SealDeviceParams(block);
        port.Send(WriteRequest(1, block));
        // at() throws on a reply that is too short, which fails the test instead of reading past
        // the end.
        EXPECT_EQ(port.Receive(WRITE_REPLY_SIZE).at(2), 0x67) << which;
    }
}

TEST(Sim, RefusesABlockFileThatDoesNotParse)
{
    TempDir dir;
    // The first line is valid on its own. One bad line refuses the whole file, and the file must
    // come through unchanged rather than be replaced by defaults or by the part that parsed.
    WriteWholeFile(dir.file("block.txt"), "rs485Addr=3\nrs485Addr 4\n");
    SimProcess sim({"--block-file", dir.file("block.txt")});
    EXPECT_FALSE(sim.started());
    EXPECT_EQ(sim.Stop(), 2);
    EXPECT_EQ(sim.stderrText(),
              "kt5530-sim: " + dir.file("block.txt") + ": line 2: expected field=value: \"rs485Addr 4\"\n");
    EXPECT_EQ(ReadWholeFile(dir.file("block.txt")), "rs485Addr=3\nrs485Addr 4\n");
}

TEST(Sim, RefusesABlockFileThatCannotBeRead)
{
    TempDir dir;
    const std::string folder = dir.file("blocks");
    std::filesystem::create_directory(folder);
    const std::string large = dir.file("large.txt");
    // One byte over the limit, the smallest size that has to be refused.
    WriteWholeFile(large, std::string(PARAMS_TEXT_FILE_MAX + 1, '#'));
    struct Case {
        std::string file;
        std::string err;
    };
    const Case cases[] = {
        {folder, folder + " cannot be read: Is a directory"},
        {large, large + ": larger than 1 MiB, not a block text"},
    };
    for (const Case& c : cases) {
        SimProcess sim({"--block-file", c.file});
        EXPECT_FALSE(sim.started()) << c.file;
        EXPECT_EQ(sim.Stop(), 2) << c.file;
        EXPECT_EQ(sim.stderrText(), "kt5530-sim: " + c.err + "\n");
    }
    // Neither refusal may leave a trace: no new file in the folder, and the large file keeps its
    // length.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(std::filesystem::file_size(large), PARAMS_TEXT_FILE_MAX + 1);
}

// A written block replaces the file as the settings file is replaced: its
// permission bits stay as the user set them.
TEST(Sim, BlockFileKeepsItsPermissionBitsWhenReplaced)
{
    for (mode_t mode : {0600, 0640, 0604, 0660}) {
        TempDir dir;
        const std::string file = dir.file("block.txt");
        WriteWholeFile(file, "rs485Addr=3\n");
        // chmod is not subject to the umask, so bits such as group write in 0660 are really set. A
        // replacement file created in the ordinary way could lose them.
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        SimProcess sim({"--block-file", file});
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        RawPort port(sim.path());
        DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
        block.rs485Addr = 7;
        SealDeviceParams(block);
        // Addressed to 1 although the stored block says rs485Addr 3: the address the simulator
        // answers to does not follow the block.
        port.Send(WriteRequest(1, block));
        EXPECT_EQ(Hex(port.Receive(WRITE_REPLY_SIZE)), Hex({0x01, 0xFE, 0x00, 0x60, 0x60}));
        EXPECT_EQ(sim.Stop(), 0);
        DeviceParams stored;
        ASSERT_TRUE(ReadSimBlockFile(file, stored));
        EXPECT_EQ(stored.rs485Addr, 7);
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission and special bits: 0100640 becomes
        // 0640.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        // No temporary file is left beside it.
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 1);
    }
}

// A block file that is a symbolic link: the file it leads to gets the new
// block, and the link stays a link.
TEST(Sim, BlockFileBehindALinkIsWrittenThrough)
{
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir.file("real"));
    const std::string target = dir.file("real/block.txt");
    const std::string link = dir.file("block.txt");
    WriteWholeFile(target, "rs485Addr=3\n");
    // A relative target counts from the folder of the link, not from the working directory, so the
    // simulator has to resolve it that way to find the file.
    fs::create_symlink("real/block.txt", link);
    SimProcess sim({"--block-file", link});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    RawPort port(sim.path());
    DeviceParams block = DecodeDeviceParams(EXAMPLE_BLOCK);
    block.rs485Addr = 7;
    SealDeviceParams(block);
    port.Send(WriteRequest(1, block));
    EXPECT_EQ(Hex(port.Receive(WRITE_REPLY_SIZE)), Hex({0x01, 0xFE, 0x00, 0x60, 0x60}));
    EXPECT_EQ(sim.Stop(), 0);
    // symlink_status looks at the link itself; status would follow it and report the regular file.
    // Together with the next check this shows that the link was neither replaced nor rewritten.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(fs::read_symlink(link).string(), "real/block.txt");
    DeviceParams stored;
    ASSERT_TRUE(ReadSimBlockFile(target, stored));
    EXPECT_EQ(stored.rs485Addr, 7);
}

TEST(Sim, RefusesBadArguments)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--addr", "0"},       {"--addr", "248"},         {"--baud", "fast"},
        {"--parity", "Mark"},  {"--stop", "3"},           {"--short-read", "41"},
        {"--frobnicate"},      {"--block-hex", "80 25"},  {"--block-hex", "zz"},
        {"--block-file", "a", "--block-hex", "00"},       {"--link"},
        {"--modbus-port", "rs422"}, {"--modbus-port"},    {"--failing-channel", "0"},
        {"--failing-channel", "9"},
    };
    for (const auto& args : cases) {
        SimProcess sim(args);
        EXPECT_FALSE(sim.started()) << args[0];
        // Status 2 stands for unusable arguments or block files; a link that may not be replaced
        // ends with status 1 instead.
        EXPECT_EQ(sim.Stop(), 2) << args[0];
        EXPECT_NE(sim.stderrText().find("kt5530-sim: "), std::string::npos) << args[0];
    }
}

TEST(Sim, PublishesItsPortAsALinkAndRemovesItOnExit)
{
    namespace fs = std::filesystem;
    TempDir dir;
    std::string link = dir.file("ttyKT0");
    fs::create_symlink(dir.file("stale-target"), link);  // a stale link is replaced
    SimProcess sim({"--link", link});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    EXPECT_EQ(fs::read_symlink(link).string(), sim.path());
    {
        RawPort port(link);
        port.Send(ReadRequest(1));
        EXPECT_EQ(Hex(port.Receive(READ_REPLY_SIZE)), Hex(ReadReply(1)));
    }
    EXPECT_EQ(sim.Stop(), 0);
    // Asking about the link itself is essential: exists(link) follows it and would also be false
    // for a link left behind that points to a vanished terminal.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));

    // Anything but a symbolic link is left alone.
    WriteWholeFile(link, "keep me");
    SimProcess refused({"--link", link});
    EXPECT_FALSE(refused.started());
    EXPECT_EQ(refused.Stop(), 1);
    EXPECT_NE(refused.stderrText().find("not a symbolic link"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(link), "keep me");

    // So is a link to something that is not a pseudo-terminal.
    std::string other = dir.file("ttyKT1");
    fs::create_symlink(dir.file("block.txt"), other);
    // The target has to exist as a regular file when the simulator starts. A link leading nowhere
    // counts as stale and is replaced, as at the start of this test.
    WriteWholeFile(dir.file("block.txt"), "");
    SimProcess refused2({"--link", other});
    EXPECT_FALSE(refused2.started());
    EXPECT_EQ(refused2.Stop(), 1);
    EXPECT_EQ(fs::read_symlink(other).string(), dir.file("block.txt"));
}

// The simulator reads the speed and stop bits the client set on its end of
// the pseudo-terminal (termios2, so 56000 too) and answers only at its own.
TEST(Sim, AnswersOnlyAtItsOwnSpeedAndStopBits_PtyCarriesNoParity)
{
    struct Case {
        std::vector<std::string> sim;
        DWORD baud;
        int parity;    // list index
        int stopBits;  // list index: 1 = two
        const char* failure;  // nullptr: the block arrives
    };
    const char* CRC = "数据接收错误（CRC错误）！";
    // A mismatch spoils the number of bytes as well as their values. At 19200 against a client at
    // 9600 about half of them arrive. At 115200 against 600 the ratio is 192, so the whole reply
    // shrinks to one byte and the tool reports too few bytes instead of a CRC error.
    const Case cases[] = {
        {{"--baud", "19200"}, 19200, 0, 0, nullptr},
        {{"--baud", "56000", "--stop", "2"}, 56000, 0, 1, nullptr},
        {{"--parity", "Even"}, 9600, 0, 0, nullptr},  // a pty cannot tell parity
        {{"--baud", "19200"}, 9600, 0, 0, CRC},  // half as fast: about 20 bytes
        {{"--baud", "56000"}, 57600, 0, 0, CRC},
        {{"--stop", "2"}, 9600, 0, 0, CRC},
        {{}, 9600, 0, 1, CRC},
        {{"--baud", "600"}, 115200, 0, 0, CRC},  // a flood, cut short by the tool
        {{"--baud", "115200"}, 600, 0, 0, "数据接收错误（小于4字节）！"},  // one merged byte
    };
    for (const Case& c : cases) {
        SimProcess sim(c.sim);
        ASSERT_TRUE(sim.started()) << sim.stderrText();
        CSerialPort port;
        MessageRecorder messages;
        ASSERT_TRUE(OpenPort(port, sim.path(), c.baud, c.parity, c.stopBits));
        DeviceParams block;
        const char* failure = ReadDeviceParamsQuietly(port, block);
        ClosePort(port);
        // Compares the texts, and treats nullptr as equal only to nullptr, so an unexpected
        // success or failure is caught too.
        EXPECT_STREQ(failure, c.failure) << c.baud << " " << c.stopBits;
    }
}

TEST(Sim, WriteAtAnotherSpeedStoresNothing)
{
    TempDir dir;
    SimProcess sim({"--block-file", dir.file("block.txt"), "--baud", "4800"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    const std::string before = ReadWholeFile(dir.file("block.txt"));
    CSerialPort port;
    MessageRecorder messages;
    ASSERT_TRUE(OpenPort(port, sim.path(), 9600, 0, 0));
    DeviceParams changed = DecodeDeviceParams(EXAMPLE_BLOCK);
    // A value the simulator would accept, so that the speed is the only reason for the write to
    // fail.
    changed.hartInterval = 40;
    EXPECT_FALSE(WriteDeviceParams(port, changed));
    ClosePort(port);
    EXPECT_EQ(ReadWholeFile(dir.file("block.txt")), before);
}

TEST(Sim, ServesARealPortGivenWithDevice)
{
    // Here the test makes the pseudo-terminal and the simulator gets the slave end as if it were a
    // real port. grantpt and unlockpt have to come before anyone opens the slave.
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave = ptsname(master);
    // Owns the master from here on. Being declared before the simulator, it is destroyed after it,
    // so the line stays open for as long as the simulator object lives.
    RawPort port(master);
    SimProcess sim({"--device", slave, "--baud", "56000", "--parity", "Even", "--stop", "2"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    EXPECT_EQ(sim.path(), slave);
    port.Send(ReadRequest(1));
    EXPECT_EQ(Hex(port.Receive(READ_REPLY_SIZE)), Hex(ReadReply(1)));
    EXPECT_EQ(sim.Stop(), 0);
}
