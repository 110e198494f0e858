/*
 * Runs Transact against a scripted peer on a pseudo-terminal and checks what one request-reply
 * exchange sends, stores, reports and how long it takes. The peer waits for a given number of
 * request bytes, then plays back timed chunks. Transact's answer shows up in four places that the
 * tests compare: the result code, the response buffer with its accepted count, the recorded
 * message texts, and the frames handed to the trace callback. That callback is shared state, so it
 * is installed before an exchange and removed before the objects it writes to go away.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <array>
#include <chrono>
#include <string>

#include "link/crc16.h"
#include "link/serial_io.h"
#include "link/transact.h"
#include "platform/clock.h"
#include "support/message_recorder.h"
#include "support/pty_peer.h"

namespace {

// Appends the trailer, low byte first, as the gateway does.
Bytes Framed(Bytes body)
{
    // The CRC covers the body alone, so it is taken before the trailer is appended. A CRC of
    // 0x0A84, for instance, goes out as 84 0A.
    const std::uint16_t crc = Crc16Modbus(body.data(), body.size());
    body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    return body;
}

// A read reply: address, command, 36 bytes of block, length byte, trailer = 41 bytes.
Bytes ReadReply()
{
    Bytes body = {0x01, 0xFD};
    // Counts 0x20 to 0x44, so none of these bytes falls in the 0xF8..0xFF range used as line noise
    // below. With the two leading bytes the body is 39 long, and the trailer makes 41.
    for (int i = 0; i < 37; ++i)
        body.push_back(static_cast<std::uint8_t>(0x20 + i));
    return Framed(body);
}

Bytes Concat(Bytes a, const Bytes& b)
{
    // The first argument is taken by value, so the caller's frame stays as it was and can be used
    // again as an expected value.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Generous: only a reply that never comes should ever get near it.
constexpr std::int64_t kMarginMs = 3000;

// The deadline is a fixed 756 ms plus the wire time of the expected bytes, with the fraction cut
// off. For 41 bytes of 10 bits at 600 baud, 410 / 600 s is 683.3 ms, which gives 1439. At high
// speeds the fixed part is nearly all of it: 5 bytes at 57600 baud add 0.87 ms, hence 756.
TEST(TransactDeadlineTest, FromExpectedLengthAndLineSpeed)
{
    struct Row {
        DWORD baud;
        std::int32_t read41, write5;
    };
    const Row rows[] = {
        {600, 1439, 839}, {1200, 1097, 797}, {2400, 926, 776}, {4800, 841, 766}, {9600, 798, 761},
        {19200, 777, 758}, {38400, 766, 757}, {57600, 763, 756}, {115200, 759, 756},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TransactDeadlineMs(10.0f, r.baud, 41), r.read41) << r.baud;
        EXPECT_EQ(TransactDeadlineMs(10.0f, r.baud, 5), r.write5) << r.baud;
    }
    // Parity and a second stop bit lengthen each character. At 11 bits, 41 bytes take 751.7 ms,
    // giving 1507; at 12 bits they take exactly 820 ms, giving 1576.
    EXPECT_EQ(TransactDeadlineMs(11.0f, 600, 41), 1507);
    EXPECT_EQ(TransactDeadlineMs(12.0f, 600, 41), 1576);
    EXPECT_EQ(TransactDeadlineMs(11.0f, 600, 5), 847);
    EXPECT_EQ(TransactDeadlineMs(12.0f, 600, 5), 856);
    // With no bytes expected only the fixed part is left.
    EXPECT_EQ(TransactDeadlineMs(10.0f, 9600, 0), 756);
}

// Holds one open port and its peer for a test, and records what the trace reports. The members
// keep their values between exchanges, so a test that loops over cases has to clear whatever is
// appended to or may be left unwritten.
class TransactTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenPort(port, peer.slavePath(), 115200, 0, 0));
        // Each frame replaces the last one of its kind, while the kinds pile up in order. A
        // Received frame is the fallback branch and lands in traceStored; a reply without bytes
        // still arrives here, as an empty frame, and so wipes the previous case's bytes.
        SetTransactTrace([this](FrameKind kind, const std::uint8_t* data, std::size_t n) {
            (kind == FrameKind::Sent ? traceSent : kind == FrameKind::Echo ? traceEcho : traceStored)
                .assign(data, data + n);
            traceKinds.push_back(kind);
        });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it must be gone before the fixture is destroyed.
        SetTransactTrace(nullptr);
        ClosePort(port);
    }

    // Runs one exchange of the 8-byte request; returns the result and times it.
    DWORD Exchange(DWORD expected, std::size_t responseSize = sizeof response)
    {
        const std::int64_t start = MonotonicMs();
        const DWORD result =
            Transact(port, request.data(), static_cast<DWORD>(request.size()), response, responseSize, expected, &accepted);
        // Taken from a monotonic clock, so a change of the system time can't distort the
        // measurement.
        elapsedMs = MonotonicMs() - start;
        return result;
    }

    PtyPeer peer;
    CSerialPort port;
    MessageRecorder messages;
    // The last two bytes are room for the trailer that Transact writes in place. Sealing again
    // gives the same bytes, since the CRC covers only the first six; the request can therefore be
    // reused for every case.
    Bytes request = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    std::uint8_t response[500] = {};
    // A value no test expects, so a first exchange that failed to write the count would show.
    DWORD accepted = 0xDEAD;
    std::int64_t elapsedMs = 0;
    Bytes traceSent, traceStored, traceEcho;
    std::vector<FrameKind> traceKinds;
};

TEST_F(TransactTest, SealsTheRequestAndSendsItOnce)
{
    // The shortest reply accepted here: 40 21 is the trailer over the two bytes 01 03.
    peer.Reply(8, {0x01, 0x03, 0x40, 0x21});
    EXPECT_EQ(Exchange(4), XFER_OK);
    const Bytes sealed = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    EXPECT_EQ(peer.Received(), sealed);
    EXPECT_EQ(request, sealed);  // the caller's buffer carries the trailer
    EXPECT_EQ(traceSent, sealed);
    EXPECT_EQ(traceStored, (Bytes{0x01, 0x03, 0x40, 0x21}));
}

// One scripted reply and everything the exchange should make of it. The accepted count and the
// stored bytes are separate, because bytes behind a valid reply are stored but not counted: 41
// accepted of 45 stored in one case below.
struct ReplyCase {
    const char* what;
    std::vector<PtyChunk> chunks;
    DWORD expected;
    DWORD result;
    const char* message;  // "" when none
    // Zero when no valid frame was found. An error reply from the gateway has a good trailer, so
    // it counts its 5 bytes although the result is a failure.
    DWORD accepted;
    Bytes stored;
    // True when fewer bytes than expected arrive, as only the deadline can then end the wait.
    bool waitsForDeadline;
};

TEST_F(TransactTest, RepliesAreStoredAndJudged)
{
    const Bytes read41 = ReadReply();
    // The values that are dropped while they come ahead of a reply. Once a first byte has been
    // kept they are ordinary data, which matters because 0xFD and 0xFE also serve as command
    // bytes.
    const Bytes noise = {0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
    // 0x11 and 0x13 are the software flow control characters; a terminal line with that control
    // switched on would swallow them instead of passing them on.
    const Bytes x11x13 = Framed({0x01, 0x03, 0x11, 0x13, 0x11, 0x13});
    const ReplyCase cases[] = {
        {"four valid bytes", {{0, {0x01, 0x03, 0x40, 0x21}}}, 4, XFER_OK, "", 4, {0x01, 0x03, 0x40, 0x21}, false},
        {"noise ahead is dropped", {{0, {0xFF, 0xFE, 0xF8, 0x01, 0x03, 0x40, 0x21}}}, 4, XFER_OK, "", 4,
         {0x01, 0x03, 0x40, 0x21}, false},
        {"noise in an earlier pass is dropped", {{0, {0xFF, 0xFE, 0xF8}}, {40, {0x01, 0x03, 0x40, 0x21}}}, 4,
         XFER_OK, "", 4, {0x01, 0x03, 0x40, 0x21}, false},
        {"0xFF after the first byte is data", {{0, Framed({0x01, 0xFF, 0xF8})}}, 5, XFER_OK, "", 5,
         Framed({0x01, 0xFF, 0xF8}), false},
        {"XON and XOFF bytes are data", {{0, x11x13}}, 8, XFER_OK, "", 8, x11x13, false},
        {"nothing but noise", {{0, noise}}, 5, XFER_NO_REPLY, "从机没有响应", 0, {}, true},
        {"silence", {}, 5, XFER_NO_REPLY, "从机没有响应", 0, {}, true},
        {"three bytes", {{0, {0x01, 0x03, 0x00}}}, 5, XFER_FAILED, "数据接收错误（小于4字节）！", 0,
         {0x01, 0x03, 0x00}, true},
        {"bad trailer", {{0, {0x01, 0x03, 0x40, 0x22}}}, 4, XFER_FAILED, "数据接收错误（CRC错误）！", 0,
         {0x01, 0x03, 0x40, 0x22}, false},
        {"garbage short of the length", {{0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}}}, 41, XFER_FAILED,
         "数据接收错误（CRC错误）！", 0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}, true},
        {"short reply and a noise byte", {{0, {0x01, 0xFE, 0x00, 0x60, 0x60, 0x55}}}, 41, XFER_OK, "", 5,
         {0x01, 0xFE, 0x00, 0x60, 0x60, 0x55}, true},
        {"read reply with four more in one pass", {{0, Concat(read41, {0x11, 0x22, 0x33, 0x44})}}, 41, XFER_OK,
         "", 41, Concat(read41, {0x11, 0x22, 0x33, 0x44}), false},
        {"read reply in three pieces",
         {{0, Bytes(read41.begin(), read41.begin() + 3)},
          {30, Bytes(read41.begin() + 3, read41.begin() + 20)},
          {30, Bytes(read41.begin() + 20, read41.end())}},
         41, XFER_OK, "", 41, read41, false},
        {"gateway got a bad CRC", {{0, {0x01, 0x81, 0x00, 0x40, 0x50}}}, 5, XFER_FAILED,
         "数据发送错误（从机收到的CRC错误）！", 5, {0x01, 0x81, 0x00, 0x40, 0x50}, false},
        {"bad parameter address", {{0, {0x01, 0xFE, 0x66, 0xE0, 0x4A}}}, 5, XFER_FAILED, "错误的参数地址！", 5,
         {0x01, 0xFE, 0x66, 0xE0, 0x4A}, false},
        {"parameter check failed", {{0, {0x01, 0xFE, 0x67, 0x21, 0x8A}}}, 5, XFER_FAILED, "参数检查错误！", 5,
         {0x01, 0xFE, 0x67, 0x21, 0x8A}, false},
        {"error reply followed by noise", {{0, {0x01, 0xFE, 0x66, 0xE0, 0x4A, 0xF8, 0xF9}}}, 41, XFER_FAILED,
         "错误的参数地址！", 5, {0x01, 0xFE, 0x66, 0xE0, 0x4A, 0xF8, 0xF9}, true},
        {"an unknown 0xFE code is no error", {{0, Framed({0x01, 0xFE, 0x68})}}, 5, XFER_OK, "", 5,
         Framed({0x01, 0xFE, 0x68}), false},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The script is set before the exchange starts, so the peer is ready when the eighth
        // request byte arrives.
        peer.Expect({request.size(), c.chunks, false});
        EXPECT_EQ(Exchange(c.expected), c.result);
        if (*c.message) {
            EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(messages.messages().empty());
        }
        for (const RecordedMessage& m : messages.messages())
            EXPECT_EQ(m.type, MB_ICONEXCLAMATION);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(traceStored, c.stored);
        // Only the stored length is compared, since the buffer still holds bytes from earlier
        // cases behind it.
        EXPECT_EQ(Bytes(response, response + c.stored.size()), c.stored);
        EXPECT_FALSE(port.m_bGone);  // a silent or garbled line is no pulled adapter

        const std::int32_t deadline = TransactDeadlineMs(10.0f, 115200, c.expected);
        // The lower bound is checked just for the cases that must wait: 756 ms for 5 expected
        // bytes, 759 ms for 41. The upper bound below holds for all.
        if (c.waitsForDeadline) {
            EXPECT_GT(elapsedMs, deadline);
        }
        EXPECT_LT(elapsedMs, deadline + kMarginMs);
        // The cases share one peer and one port, so this script has to be finished before the next
        // one is set.
        ASSERT_TRUE(peer.WaitAnswered());
    }
}

TEST_F(TransactTest, ExpectedLengthZeroSendsButReadsNothing)
{
    peer.Reply(8, {0x01, 0x03, 0x40, 0x21});
    EXPECT_EQ(Exchange(0), XFER_NO_REPLY);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"从机没有响应"});
    // The request still goes out in full, although the waiting reply is left unread and the result
    // is the same as for silence.
    EXPECT_TRUE(peer.WaitReceived(8));
    EXPECT_TRUE(traceStored.empty());
    EXPECT_EQ(accepted, 0u);
}

TEST_F(TransactTest, BytesLeftFromBeforeAreDiscarded)
{
    peer.Send({0x01, 0x02, 0x03});
    // The stale bytes must be in the input queue before the exchange begins, or they would count
    // as part of the reply. The wait gives up after 5000 rounds of 1 ms, and the assertion then
    // stops the test.
    for (int i = 0; i < 5000 && SerialBytesWaiting(port) < 3; ++i)
        SleepMs(1);
    ASSERT_EQ(SerialBytesWaiting(port), 3);
    peer.Reply(8, {0x01, 0x03, 0x40, 0x21});
    EXPECT_EQ(Exchange(4), XFER_OK);
    EXPECT_EQ(traceStored, (Bytes{0x01, 0x03, 0x40, 0x21}));
}

TEST_F(TransactTest, EndlessNoiseEndsAtTheDeadline)
{
    std::vector<PtyChunk> chunks;
    // Two noise bytes every 10 ms for about 3 s, far past the 759 ms deadline. Dropped bytes must
    // neither count as a reply nor keep the wait going.
    for (int i = 0; i < 300; ++i)
        chunks.push_back({10, {0xFF, 0xF8}});
    peer.Expect({8, chunks, false});
    EXPECT_EQ(Exchange(41), XFER_NO_REPLY);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"从机没有响应"});
    EXPECT_GT(elapsedMs, TransactDeadlineMs(10.0f, 115200, 41));
    EXPECT_LT(elapsedMs, TransactDeadlineMs(10.0f, 115200, 41) + kMarginMs);
}

double ThreadCpuMs()
{
    timespec t{};
    // Counts processor time of the calling thread alone, so sleeping and the work of other threads
    // add nothing.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

TEST_F(TransactTest, VanishedDeviceEndsByTheDeadlineWithoutSpinning)
{
    struct Case {
        const char* what;
        Bytes before;
        DWORD result;
    };
    // The exchange's usual result, shown as the device's disappearance.
    const Case cases[] = {
        {"gone before replying", {}, XFER_NO_REPLY},
        {"gone in mid-reply", {0x01, 0xFD}, XFER_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A device that has vanished can't be used again, so each case opens its own pair and
        // leaves the fixture's port alone.
        PtyPeer gone;
        CSerialPort line;
        ASSERT_TRUE(OpenPort(line, gone.slavePath(), 115200, 0, 0));
        messages.clear();
        // The pause lets the poll passes take the bytes: a hang-up discards what is still queued.
        gone.Expect({8, {{0, c.before}, {300, {}}}, true});
        const double cpuBefore = ThreadCpuMs();
        const std::int64_t start = MonotonicMs();
        const DWORD result = Transact(line, request.data(), 8, response, sizeof response, 41);
        const std::int64_t elapsed = MonotonicMs() - start;
        // The result still depends on what came before the hang-up: no bytes mean no reply, while
        // 01 FD is an incomplete reply and so a failure. Just the message changes, naming the lost
        // port in both cases.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"端口已断开：" + gone.slavePath()});
        EXPECT_TRUE(line.m_bGone);
        EXPECT_LT(elapsed, TransactDeadlineMs(10.0f, 115200, 41) + kMarginMs);
        // A spinning loop would burn the whole deadline; polling every 10 ms costs next to nothing.
        EXPECT_LT(ThreadCpuMs() - cpuBefore, elapsed / 2.0);
        EXPECT_TRUE(line.m_bOpen);  // the port command closes it as usual
        ClosePort(line);
        // Closing clears both flags; until then the port counts as open and gone at once.
        EXPECT_FALSE(line.m_bGone);
        EXPECT_FALSE(line.m_bOpen);
    }
}

// Some adapters hand the sent bytes back ahead of the reply. A complete copy is cut out and traced
// as Echo between Sent and Received, also with a stray zero byte in front; an incomplete copy
// stays in the reply and fails its CRC check.
TEST_F(TransactTest, AnEchoedRequestIsDroppedAndTracedOnItsOwn)
{
    struct Case {
        const char* what;
        std::vector<PtyChunk> chunks;
        DWORD result;
        const char* message;
        bool echo;
        Bytes stored;
    };
    const Bytes sealed = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    const Bytes reply = {0x01, 0x03, 0x40, 0x21};
    const Case cases[] = {
        {"echo then reply", {{0, sealed}, {20, reply}}, XFER_OK, "", true, reply},
        {"a zero byte before the echo", {{0, Concat({0x00}, sealed)}, {20, reply}}, XFER_OK, "", true, reply},
        {"echo, then silence", {{0, sealed}}, XFER_NO_REPLY, "从机没有响应", true, {}},
        {"half an echo is judged as a reply", {{0, Bytes(sealed.begin(), sealed.begin() + 4)}}, XFER_FAILED,
         "数据接收错误（CRC错误）！", false, Bytes(sealed.begin(), sealed.begin() + 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The kinds are appended and an echo is written only when one is found, so both would
        // otherwise carry over from the case before.
        traceKinds.clear();
        traceEcho.clear();
        peer.Expect({request.size(), c.chunks, false});
        EXPECT_EQ(Exchange(4), c.result);
        if (*c.message)
            EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(traceStored, c.stored);
        if (c.echo) {
            // Received is traced even when silence follows the echo, with no bytes in it.
            EXPECT_EQ(traceKinds, (std::vector<FrameKind>{FrameKind::Sent, FrameKind::Echo, FrameKind::Received}));
            EXPECT_EQ(traceEcho, sealed);
        } else {
            EXPECT_EQ(traceKinds, (std::vector<FrameKind>{FrameKind::Sent, FrameKind::Received}));
        }
        ASSERT_TRUE(peer.WaitAnswered());
        SleepMs(50);
    }
}

// At 600 baud a 49-byte request is 817 ms on the wire, longer than the whole
// deadline of a 5-byte reply (839 ms): a reply 1250 ms after an echo is in
// time, the same reply without an echo is not.
TEST(TransactEchoTest, AnEchoAddsTheRequestsWireTimeToTheDeadline)
{
    MessageRecorder messages;
    // 47 bytes of body and two of trailer. The same sealed copy serves as the echo, so it has to
    // match what Transact sends byte for byte.
    Bytes request(49, 0x00);
    request[0] = 0x01;
    request[1] = 0x10;
    Bytes sealed = request;
    SealCrcTrailer(sealed.data(), sealed.size());
    const Bytes reply = {0x01, 0x03, 0x40, 0x21};
    struct Case {
        const char* what;
        bool echo;
        DWORD result;
    };
    const Case cases[] = {{"with an echo", true, XFER_OK}, {"without an echo", false, XFER_NO_REPLY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPeer peer;
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, peer.slavePath(), 600, 0, 0));
        std::vector<PtyChunk> chunks;
        if (c.echo)
            chunks.push_back({0, sealed});
        // With the echo the limit moves to about 839 + 817 = 1656 ms, so 1250 ms is in time.
        // Without it the limit stays at 839 ms.
        chunks.push_back({1250, reply});
        peer.Expect({sealed.size(), chunks, false});
        std::uint8_t response[500] = {};
        Bytes sent = request;
        EXPECT_EQ(Transact(port, sent.data(), static_cast<DWORD>(sent.size()), response, sizeof response, 5),
                  c.result);
        ClosePort(port);
    }
}

// A copy that is still arriving when the reply's deadline comes: at 600 baud
// with even parity and 2 stop bits the 49-byte request takes 980 ms on the
// wire, the 5-byte reply's whole deadline is 856 ms. While its bytes come,
// the deadline runs from where the copy will end; a copy that stops coming
// half-way is judged by the deadline as before.
TEST(TransactEchoTest, AnEchoStillArrivingHoldsTheDeadlineOpen)
{
    MessageRecorder messages;
    Bytes request(49, 0x00);
    request[0] = 0x56;
    request[1] = 0xFE;
    Bytes sealed = request;
    SealCrcTrailer(sealed.data(), sealed.size());
    const Bytes reply = Framed({0x01, 0xFE, 0x00});
    // The copy as a slow line hands it over: 7 bytes every 140 ms.
    std::vector<PtyChunk> paced;
    // 49 bytes split evenly into seven chunks, so the end of a slice never passes the end of the
    // frame. The last one is due at about 980 ms, as on the real wire.
    for (std::size_t at = 0; at < sealed.size(); at += 7)
        paced.push_back({140, Bytes(sealed.begin() + static_cast<long>(at), sealed.begin() + static_cast<long>(at + 7))});
    std::vector<PtyChunk> pacedThenReply = paced;
    // Due at about 1080 ms: past the plain 856 ms deadline, but well within 980 + 856 = 1836 ms.
    pacedThenReply.push_back({100, reply});
    // Four chunks are 28 of the 49 bytes, the last due at about 560 ms.
    std::vector<PtyChunk> halfThenSilence(paced.begin(), paced.begin() + 4);
    struct Case {
        const char* what;
        std::vector<PtyChunk> chunks;
        DWORD result;
        std::size_t copies;
    };
    const Case cases[] = {
        {"a slow copy, then the reply", pacedThenReply, XFER_OK, 1},
        {"half a slow copy, then silence", halfThenSilence, XFER_FAILED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPeer peer;
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, peer.slavePath(), 600, 2, 1));
        std::size_t echoes = 0;
        // Counts echoes through a reference to a local variable, so the callback is removed below
        // before the assertion that could leave the loop body.
        SetTransactTrace([&](FrameKind kind, const std::uint8_t*, std::size_t) { echoes += kind == FrameKind::Echo; });
        peer.Expect({sealed.size(), c.chunks, false});
        std::uint8_t response[500] = {};
        Bytes sent = request;
        const std::int64_t start = MonotonicMs();
        EXPECT_EQ(Transact(port, sent.data(), static_cast<DWORD>(sent.size()), response, sizeof response, 5),
                  c.result);
        EXPECT_LT(MonotonicMs() - start, 980 + 856 + kMarginMs);
        EXPECT_EQ(echoes, c.copies);
        SetTransactTrace(nullptr);
        ASSERT_TRUE(peer.WaitAnswered());
        ClosePort(port);
    }
}

TEST_F(TransactTest, NeverStoresBeyondTheResponseBuffer)
{
    std::array<std::uint8_t, 64> buffer;
    // The fill pattern makes a write past the eighth byte visible.
    buffer.fill(0xAA);
    const Bytes read41 = ReadReply();
    peer.Reply(8, read41);
    // The buffer is announced as 8 bytes although 41 are expected. The part that fits has no valid
    // trailer, so the exchange fails instead of passing a cut reply as good.
    const DWORD result = Transact(port, request.data(), 8, buffer.data(), 8, 41, &accepted);
    EXPECT_EQ(result, XFER_FAILED);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), Bytes(read41.begin(), read41.begin() + 8));
    for (std::size_t i = 8; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xAA) << "byte " << i;
    EXPECT_EQ(traceStored.size(), 8u);
}

}  // namespace
