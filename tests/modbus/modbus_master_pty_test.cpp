// The master's exchange on a real pseudo-terminal, where the other end does
// what no well-behaved server does: echoes, stray frames, bytes without end,
// a line that hangs up.
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "link/crc16.h"
#include "link/transact.h"
#include "modbus/modbus_master.h"
#include "platform/clock.h"
#include "support/pty_peer.h"

namespace {
// SealCrcTrailer takes the full length, trailer included, so the body grows by two first and its
// own bytes stay as given. {01 03 02 12 34} is 5 bytes and becomes 7, the length of a one-register
// reply (5 + 2·1).
Bytes Framed(Bytes body)
{
    body.resize(body.size() + 2);
    SealCrcTrailer(body.data(), body.size());
    return body;
}

// The request as it should appear on the line, built apart from the exchange, so that a test can
// play it back as an echo and compare it with what the peer received.
Bytes Request(const ModbusRead& read)
{
    Bytes frame(MODBUS_READ_REQUEST_SIZE);
    BuildModbusRead(read, frame.data());
    return frame;
}

// Counts CPU time of the calling thread alone, so neither sleep nor work in other threads adds to
// it.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Generous: only what waits for a deadline should get near it.
constexpr std::int64_t kMarginMs = 1500;

}  // namespace

// Holds a copy of the frame's bytes, so an entry stays valid after the trace callback has
// returned.
struct ModbusTraced {
    FrameKind kind;
    Bytes bytes;
};

// Records every frame the exchange traces, in order. The callback captures this fixture, so
// TearDown has to remove it: a later exchange would otherwise push into a destroyed vector.
class ModbusMasterPty : public testing::Test {
protected:
    void SetUp() override
    {
        SetTransactTrace([this](FrameKind kind, const std::uint8_t* data, std::size_t n) {
            traced.push_back({kind, Bytes(data, data + n)});
        });
    }
    void TearDown() override { SetTransactTrace(nullptr); }
    std::vector<ModbusTraced> traced;
};

TEST(ModbusMasterTiming, DeadlineAndSilenceFollowTheLine)
{
    // The gateway exchange's formula over the reply's length (5 + 2·count).
    EXPECT_EQ(ModbusDeadlineMs(10.0f, 9600, 1), TransactDeadlineMs(10.0f, 9600, 7));
    EXPECT_EQ(ModbusDeadlineMs(10.0f, 9600, 125), 1021);    // 255 × 1.0417 + 256 → 521, + 500
    EXPECT_EQ(ModbusDeadlineMs(10.0f, 115200, 125), 778);   // 22.1 + 256 → 278, + 500
    EXPECT_EQ(ModbusDeadlineMs(11.0f, 600, 125), 5431);     // 255 × 18.33 + 256 → 4931, + 500
    struct Case {
        float bits;
        std::uint32_t baud;
        std::int32_t silence;
    };
    // The silence is 3.5 character times, rounded up to whole milliseconds: 3.5 × 10 bits at 600
    // baud is 58.3 ms, so 59, and with 11 bits 64.2 ms, so 65. At 115200 baud the same sum gives
    // 0.3 ms, yet 2 is expected: fast lines have a lower limit.
    const Case cases[] = {
        {10.0f, 600, 59}, {11.0f, 600, 65}, {10.0f, 1200, 30}, {10.0f, 9600, 4},
        {12.0f, 9600, 5}, {10.0f, 19200, 2}, {10.0f, 115200, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModbusSilenceMs(c.bits, c.baud), c.silence) << c.baud;
}

TEST_F(ModbusMasterPty, EchoedRequestsAreDroppedAndEveryFrameIsTraced)
{
    // Server 1, function 3, from register 0, one register. The reply repeats address and function,
    // then gives the byte count 2 and the register with its high byte first, so 12 34 reads as
    // 0x1234.
    const ModbusRead read{1, 3, 0, 1};
    const Bytes request = Request(read);
    const Bytes reply = Framed({0x01, 0x03, 0x02, 0x12, 0x34});
    struct Case {
        const char* what;
        std::vector<PtyChunk> chunks;
        ModbusOutcome outcome;
        std::size_t echoes;
    };
    // Both echoes go out as one chunk, so the master has to cut them apart by the request's length
    // and can't count on one read per frame.
    Bytes twice = request;
    twice.insert(twice.end(), request.begin(), request.end());
    // The first number of a chunk is the delay in milliseconds before it is sent. The third case
    // puts a zero byte in front of the echo, which must neither hide the echo nor end up in the
    // traced reply.
    const Case cases[] = {
        {"no echo", {{0, reply}}, ModbusOutcome::Answered, 0},
        {"echo then reply", {{0, request}, {20, reply}}, ModbusOutcome::Answered, 1},
        {"a zero byte and the echo", {{0, Bytes{0x00}}, {0, request}, {5, reply}}, ModbusOutcome::Answered, 1},
        {"two echoes, no reply", {{0, twice}}, ModbusOutcome::NoReply, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPeer peer;
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, peer.slavePath(), 9600, 0, 0));
        // The fixture lives through the whole loop, so the frames of the case before have to go
        // before they are counted again.
        traced.clear();
        // Set up before the read, which blocks until the exchange is over. The peer collects a
        // whole request, then plays the chunks.
        peer.Expect({request.size(), c.chunks, false});
        const ModbusReply r = ModbusReadRegisters(port, read);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(peer.Received(), request);
        // One Sent, one per echo and one Received, which is traced even when no reply came: the
        // last case expects 4 entries. This must be an ASSERT, because the indexing below relies
        // on the count.
        ASSERT_EQ(traced.size(), 2 + c.echoes);
        EXPECT_EQ(traced.front().kind, FrameKind::Sent);
        EXPECT_EQ(traced.front().bytes, request);
        for (std::size_t k = 0; k < c.echoes; ++k)
            EXPECT_EQ(traced[1 + k].kind, FrameKind::Echo);
        EXPECT_EQ(traced.back().kind, FrameKind::Received);
        if (c.outcome == ModbusOutcome::Answered) {
            EXPECT_EQ(traced.back().bytes, reply);
            EXPECT_EQ(r.registers, std::vector<std::uint16_t>{0x1234});
        }
        ClosePort(port);
    }
}

TEST_F(ModbusMasterPty, FramesEndByLengthOrBySilenceNotByTheDeadline)
{
    // At 1200 baud the deadline of a 125-register read is near 3 s; a frame
    // that ended is judged long before it.
    const ModbusRead read{1, 3, 0, 125};
    struct Case {
        const char* what;
        std::vector<PtyChunk> chunks;
        ModbusOutcome outcome;
    };
    // The read expects a byte count of 250, so each frame here ends early in its own way. The
    // exception is complete after 5 bytes, and the 20 bytes sent 300 ms later must not become part
    // of it. The others end by the 30 ms silence of 1200 baud. The second and third carry a good
    // CRC, so they are told apart by address and byte count, not by a damaged trailer.
    const Case cases[] = {
        {"exception, then more bytes", {{0, Framed({0x01, 0x83, 0x02})}, {300, Bytes(20, 0x55)}},
         ModbusOutcome::Exception},
        {"a stray frame, then silence", {{0, Framed({0x02, 0x03, 0x02, 0x00, 0x01})}}, ModbusOutcome::Stray},
        {"a shorter byte count", {{0, Framed({0x01, 0x03, 0x02, 0x00, 0x01})}}, ModbusOutcome::ByteCount},
        {"garbage, then silence", {{0, Bytes{0x55, 0xAA, 0x13}}}, ModbusOutcome::CrcError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPeer peer;
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, peer.slavePath(), 1200, 0, 0));
        peer.Expect({MODBUS_READ_REQUEST_SIZE, c.chunks, false});
        const std::int64_t start = MonotonicMs();
        EXPECT_EQ(ModbusReadRegisters(port, read).outcome, c.outcome);
        EXPECT_LT(MonotonicMs() - start, 1000);  // the deadline is near 3 s
        ClosePort(port);
    }
}

TEST_F(ModbusMasterPty, AReplyThatNeverEndsIsJudgedAtTheDeadline)
{
    // A byte every character time (600 baud, odd parity: 18.3 ms), never a
    // silence of 3.5 characters (64 ms), never a frame.
    const ModbusRead read{1, 3, 0, 1};
    std::vector<PtyChunk> endless;
    // 300 bytes at 18 ms last about 5.4 s. The deadline for one register is 884 ms here (7 × 18.33
    // + 256 → 384, + 500), so the peer is still sending when the master gives up, even with the
    // margin added.
    for (int i = 0; i < 300; ++i)
        endless.push_back({18, Bytes{0x55}});
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, peer.slavePath(), 600, 1, 0));
    peer.Expect({MODBUS_READ_REQUEST_SIZE, endless, false});
    const double cpuBefore = ThreadCpuMs();
    const std::int64_t start = MonotonicMs();
    const ModbusReply r = ModbusReadRegisters(port, read);
    const std::int64_t elapsed = MonotonicMs() - start;
    EXPECT_EQ(r.outcome, ModbusOutcome::CrcError);
    // 11 bits per character: start, 8 data, parity and stop, to match the odd parity the port was
    // opened with.
    const std::int32_t deadline = ModbusDeadlineMs(11.0f, 600, 1);
    EXPECT_GE(elapsed, deadline);
    EXPECT_LT(elapsed, deadline + kMarginMs);
    // Asleep between looks: a spinning loop would burn the whole deadline.
    EXPECT_LT(ThreadCpuMs() - cpuBefore, elapsed / 10.0);
    ClosePort(port);
}

TEST_F(ModbusMasterPty, ALineThatHangsUpIsAGonePort)
{
    const ModbusRead read{1, 3, 0, 125};
    struct Case {
        const char* what;
        Bytes before;
    };
    // In the second case 0xFA is 250, the right byte count for 125 registers, so the bytes are the
    // true start of the reply. The 200 ms pause after them is longer than the 30 ms silence, and
    // the outcome must still be PortGone, not a judgement on the partial frame.
    const Case cases[] = {
        {"gone before replying", {}},
        {"gone in mid-reply", {0x01, 0x03, 0xFA, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPeer peer;
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, peer.slavePath(), 1200, 0, 0));
        // The empty second chunk only delays the hang-up by 200 ms, so that it comes while the
        // master is already waiting. The final true makes the peer hang up after the chunks.
        peer.Expect({MODBUS_READ_REQUEST_SIZE, {{0, c.before}, {200, {}}}, true});
        const std::int64_t start = MonotonicMs();
        const ModbusReply r = ModbusReadRegisters(port, read);
        EXPECT_EQ(r.outcome, ModbusOutcome::PortGone);
        EXPECT_TRUE(port.m_bGone);
        EXPECT_EQ(ModbusOutcomeText(r, port.m_strName), "端口已断开：" + peer.slavePath());
        // Told when it happens, not at the end of a 3 s deadline.
        EXPECT_LT(MonotonicMs() - start, 1000);
        ClosePort(port);
    }
}

TEST_F(ModbusMasterPty, ARequestRightAfterAReplyWaitsOutTheSilenceBetweenFrames)
{
    // 1200 baud: 3.5 characters are 30 ms; the peer answers at once.
    const ModbusRead read{1, 3, 0, 1};
    const Bytes reply = Framed({0x01, 0x03, 0x02, 0x00, 0x2A});
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, peer.slavePath(), 1200, 0, 0));
    // One reply for each of the three reads below. The first read only puts a fresh reply on the
    // line and is not timed.
    for (int k = 0; k < 3; ++k)
        peer.Reply(MODBUS_READ_REQUEST_SIZE, reply);
    ASSERT_EQ(ModbusReadRegisters(port, read).outcome, ModbusOutcome::Answered);
    const std::int64_t start = MonotonicMs();
    ASSERT_EQ(ModbusReadRegisters(port, read).outcome, ModbusOutcome::Answered);
    EXPECT_GE(MonotonicMs() - start, ModbusSilenceMs(10.0f, 1200));
    // After a quiet line there is nothing to wait for.
    SleepMs(2 * ModbusSilenceMs(10.0f, 1200));
    const std::int64_t later = MonotonicMs();
    ASSERT_EQ(ModbusReadRegisters(port, read).outcome, ModbusOutcome::Answered);
    EXPECT_LT(MonotonicMs() - later, ModbusSilenceMs(10.0f, 1200));
    ClosePort(port);
}
