// The judgement of a reply without a line: what Transact's tests show on a
// pseudo-terminal holds for the bytes alone, however they are split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/crc16.h"
#include "link/reply_judgement.h"
#include "protocol/device_commands.h"
#include "protocol/frames.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Adds two bytes of room and passes SealCrcTrailer the whole length, trailer included. {0x01,
// 0x81, 0x00} comes out five bytes long, which is why the verdicts on framed replies accept 5.
Bytes Framed(Bytes body)
{
    body.resize(body.size() + 2);
    SealCrcTrailer(body.data(), body.size());
    return body;
}
}  // namespace

// One ReplyStore takes all passes of a case, so whether the first real byte has come must carry
// over: after {0x01} in one pass, 0xF8 and 0xFF in the next are kept. In the row with room 2, 0xF8
// is dropped without using room, 0x01 and 0x02 are stored, and 0x03 and the later 0x04 are
// discarded.
TEST(ReplyJudgement, StoringDropsLeadingNoiseOnlyAndKeepsToTheRoom)
{
    struct Case {
        const char* what;
        std::vector<Bytes> passes;
        std::size_t room;
        Bytes stored;
    };
    const Case cases[] = {
        {"noise ahead", {{0xFF, 0xF8, 0x01, 0xFF}}, 500, {0x01, 0xFF}},
        {"noise over two passes", {{0xFE}, {0xF9}, {0x01, 0x03}}, 500, {0x01, 0x03}},
        {"after the first byte, noise is data", {{0x01}, {0xF8, 0xFF}}, 500, {0x01, 0xF8, 0xFF}},
        {"only noise", {{0xF8, 0xFF}, {0xFA}}, 500, {}},
        {"never past the room", {{0xF8, 0x01, 0x02, 0x03}, {0x04}}, 2, {0x01, 0x02}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> buffer(c.room);
        ReplyStore store{buffer.data(), c.room};
        for (const Bytes& p : c.passes)
            StoreReplyBytes(store, p.data(), p.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(store.count)), c.stored) << c.what;
    }
}

// accepted counts the bytes of the valid frame, not the bytes stored: six bytes with a good
// trailer at the fourth give 4. It is 0 when no valid frame was found, but 5 for a gateway error,
// because that frame's own CRC is right and only its content makes the result XFER_FAILED.
TEST(ReplyJudgement, VerdictOnTheStoredBytes)
{
    // The shortest valid reply: two bytes and their trailer 0x40, 0x21. With 0x22 as the last byte
    // the same reply fails the CRC check.
    const Bytes ok4 = {0x01, 0x03, 0x40, 0x21};
    struct Case {
        const char* what;
        Bytes stored;
        DWORD result;
        std::string message;
        DWORD accepted;
    };
    const Case cases[] = {
        {"nothing", {}, XFER_NO_REPLY, "从机没有响应", 0},
        {"three bytes", {0x01, 0x03, 0x00}, XFER_FAILED, "数据接收错误（小于4字节）！", 0},
        {"bad trailer", {0x01, 0x03, 0x40, 0x22}, XFER_FAILED, "数据接收错误（CRC错误）！", 0},
        {"four good bytes", ok4, XFER_OK, "", 4},
        {"surplus dropped", {0x01, 0x03, 0x40, 0x21, 0x99, 0x98}, XFER_OK, "", 4},
        {"gateway got a bad CRC", Framed({0x01, 0x81, 0x00}), XFER_FAILED, "数据发送错误（从机收到的CRC错误）！", 5},
        {"bad block address", Framed({0x01, 0xFE, 0x66}), XFER_FAILED, "错误的参数地址！", 5},
        {"block refused", Framed({0x01, 0xFE, 0x67}), XFER_FAILED, "参数检查错误！", 5},
        {"unknown 0xFE code", Framed({0x01, 0xFE, 0x68}), XFER_OK, "", 5},
    };
    for (const Case& c : cases) {
        const ReplyVerdict v = JudgeReply(c.stored.data(), c.stored.size());
        EXPECT_EQ(v.result, c.result) << c.what;
        // The message pointer may be null, and comparing a null pointer with a std::string would
        // be undefined, hence the empty text in its place.
        EXPECT_EQ(v.message ? v.message : "", c.message) << c.what;
        EXPECT_EQ(v.accepted, c.accepted) << c.what;
    }
}

TEST(ReplyJudgement, ReadTakesOnlyAWholeBlock)
{
    Bytes reply = {0x01, CMD_READ_PARAMS, 0x00};
    for (int i = 0; i < DEVICE_PARAMS_SIZE; ++i)
        reply.push_back(static_cast<std::uint8_t>(i + 1));
    reply = Framed(reply);
    // Header, block and trailer must add up to READ_REPLY_SIZE, since that length is passed on
    // below with this buffer.
    ASSERT_EQ(reply.size(), static_cast<std::size_t>(READ_REPLY_SIZE));
    for (DWORD accepted : {4u, 5u, 40u}) {
        DeviceParams block{};
        // A marker that must survive: a reply refused for its length leaves the caller's block as
        // it was.
        block.rs485Addr = 0x5A;
        EXPECT_STREQ(TakeReadReply(reply.data(), accepted, block), "数据接收错误（参数块不完整）！") << accepted;
        EXPECT_EQ(block.rs485Addr, 0x5A) << accepted;
    }
    DeviceParams block{};
    EXPECT_EQ(TakeReadReply(reply.data(), READ_REPLY_SIZE, block), nullptr);
    EXPECT_TRUE(block == DecodeDeviceParams(reply.data() + READ_REPLY_PAYLOAD_OFFSET));
}

// An echoing half-duplex adapter hands the request back first: only whole
// copies at the start are dropped, however many come (a copy is never the
// gateway's answer), each with the noise and zero bytes right before it;
// every near-copy is stored as it would be without the request (and so
// judged exactly as such).
TEST(ReplyJudgement, OnlyWholeCopiesOfTheRequestAtTheStartAreDropped)
{
    // Starts with 0x01, 0x03 like the reply below, so the first two bytes cannot tell a copy from
    // an answer; the third decides, 0x00 against 0x40.
    const Bytes request = Framed({0x01, 0x03, 0x00, 0x00, 0x00, 0x01});
    const Bytes reply = {0x01, 0x03, 0x40, 0x21};
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    auto head = [&](std::size_t n) { return Bytes(request.begin(), request.begin() + static_cast<long>(n)); };
    // Seven of the eight bytes still match, so the difference shows only at the very end of the
    // comparison.
    Bytes changedLast = request;
    changedLast.back() ^= 0x01;
    struct Case {
        const char* what;
        std::vector<Bytes> passes;
        std::size_t room;
        std::size_t copies;
        Bytes stored;
    };
    // In the row of two copies split over passes, the first pass brings bytes 1 to 4, the second
    // bytes 5 to 8, one noise byte and six bytes of the next copy, the third its last two and the
    // reply: two copies counted, four bytes stored. Matching therefore has to survive the end of a
    // pass.
    const Case cases[] = {
        {"copy then reply", {cat({request, reply})}, 500, 1, reply},
        {"copy split over passes", {head(3), cat({Bytes(request.begin() + 3, request.end()), reply})}, 500, 1,
         reply},
        {"noise before the copy and before the reply", {{0xF8}, cat({request, {0xFF, 0xFE}, reply})}, 500, 1,
         reply},
        {"the copy alone", {request}, 500, 1, {}},
        {"two copies and nothing else", {cat({request, request})}, 500, 2, {}},
        {"two copies split over passes, noise between", {head(4), cat({Bytes(request.begin() + 4, request.end()),
                                                                       {0xFF}, head(6)}),
                                                          cat({Bytes(request.begin() + 6, request.end()), reply})},
         500, 2, reply},
        {"three copies then reply", {cat({request, request, request, reply})}, 500, 3, reply},
        {"copy then a partial copy", {cat({request, head(5)})}, 500, 1, head(5)},
        {"copy then a reply that starts like the request", {cat({request, reply})}, 500, 1, reply},
        {"partial copy", {head(5)}, 500, 0, head(5)},
        {"partial copy then other bytes", {head(2), {0x40, 0x21}}, 500, 0, reply},
        {"reply that starts like the request", {reply}, 500, 0, reply},
        {"copy with its last byte changed", {cat({changedLast, reply})}, 500, 0, cat({changedLast, reply})},
        {"reply, then a copy: the copy is the reply's surplus", {cat({{0x02, 0x03, 0x40, 0x21}, request})}, 500, 0,
         cat({{0x02, 0x03, 0x40, 0x21}, request})},
        {"partial copy never past the room", {head(5)}, 3, 0, head(3)},
        // A zero byte, as an RS485 driver turning the line round delivers,
        // before a copy goes with the copy; anywhere else it is kept.
        {"a zero byte before the copy", {cat({{0x00}, request, reply})}, 500, 1, reply},
        {"noise, then zeros over two passes, then the copy", {{0xFF, 0x00}, cat({{0x00}, request, reply})}, 500, 1,
         reply},
        {"zeros before each of two copies", {cat({{0x00}, request, {0x00, 0x00}, request, reply})}, 500, 2, reply},
        {"a zero before the reply is the reply's", {cat({{0x00}, reply})}, 500, 0, cat({{0x00}, reply})},
        {"a zero after the copy is the reply's", {cat({request, {0x00}, reply})}, 500, 1, cat({{0x00}, reply})},
        {"zeros, then a partial copy", {cat({{0x00, 0x00}, head(5)})}, 500, 0, cat({{0x00, 0x00}, head(5)})},
        {"zeros alone", {{0x00, 0x00}}, 500, 0, {0x00, 0x00}},
        {"a zero, noise, then the copy", {cat({{0x00, 0xFF}, request})}, 500, 0, cat({{0x00, 0xFF}, request})},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> buffer(c.room);
        ReplyStore store{buffer.data(), c.room};
        // Both are set before the first byte is stored, as copies are dropped at the start of the
        // input only. The store is given a pointer into request, which has to outlive it.
        store.echoOf = request.data();
        store.echoLength = request.size();
        for (const Bytes& p : c.passes)
            StoreReplyBytes(store, p.data(), p.size());
        // After the last pass nothing more can complete a copy, so a beginning such as head(5) has
        // to count as reply bytes before store.count is read.
        EndReplyBytes(store);
        const Bytes stored(buffer.begin(), buffer.begin() + static_cast<long>(store.count));
        EXPECT_EQ(store.echoCopies, c.copies) << c.what;
        EXPECT_EQ(store.echoDropped, c.copies != 0) << c.what;
        EXPECT_EQ(stored, c.stored) << c.what;
        if (c.copies != 0)
            continue;
        // Not an echo: exactly what the store keeps without knowing the request.
        std::vector<std::uint8_t> plainBuffer(c.room);
        // This store is given no request; equal contents show that looking for copies changed
        // nothing when none was found.
        ReplyStore plain{plainBuffer.data(), c.room};
        for (const Bytes& p : c.passes)
            StoreReplyBytes(plain, p.data(), p.size());
        EXPECT_EQ(Bytes(plainBuffer.begin(), plainBuffer.begin() + static_cast<long>(plain.count)), stored)
            << c.what;
    }
}
