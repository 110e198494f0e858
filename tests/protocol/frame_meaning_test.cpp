// What the traffic view and kt5530ctl --trace say a frame is.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "link/crc16.h"
#include "protocol/frame_meaning.h"
#include "protocol/frames.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// These two are written out with their CRCs instead of being sealed, so they do not depend on the
// code that calculates one. They differ in the address byte and therefore in the trailer.
const Bytes READ_TO_1 = {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x01, 0xFD, 0x00, 0x24, 0xC8, 0x1B};
const Bytes READ_TO_0 = {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x00, 0xFD, 0x00, 0x24, 0xC9, 0xE7};

// body followed by its CRC trailer.
Bytes Sealed(Bytes body)
{
    body.resize(body.size() + 2);
    SealCrcTrailer(body.data(), body.size());
    return body;
}

// The frame has its full size from the start, so sealing fills in its last two bytes.
Bytes WriteTo(std::uint8_t address)
{
    Bytes frame(WRITE_REQUEST_SIZE);
    BuildWriteRequest(frame.data(), address, DeviceParams{});
    SealCrcTrailer(frame.data(), frame.size());
    return frame;
}

// A reply of 41 bytes. resize keeps the three header bytes and fills up to 39 with 0x5A, then
// Sealed adds the CRC. The filler is no sensible parameter block, and the meaning must not depend
// on it.
Bytes ReadReply()
{
    Bytes body = {0x01, CMD_READ_PARAMS, 0x00};
    body.resize(READ_REPLY_SIZE - 2, 0x5A);
    return Sealed(body);
}

// Spoils the CRC, provided that last differs from the byte already there. The frame is a copy, so
// the caller's stays intact.
Bytes WithLast(Bytes frame, std::uint8_t last)
{
    frame.back() = last;
    return frame;
}

// Puts bytes behind the finished frame, after its CRC, as surplus on the line would be.
Bytes Then(Bytes frame, const Bytes& more)
{
    frame.insert(frame.end(), more.begin(), more.end());
    return frame;
}

struct Case {
    const char* what;
    // Only points at the request, so that one must outlive the table. nullptr means that no
    // request was seen.
    const Bytes* before;  // the request sent before the frame, if any
    FrameKind kind;
    Bytes frame;
    std::string meaning;
};

TEST(FrameMeaning, SaysWhatEachFrameIsInTheLightOfTheRequestBefore)
{
    // Named variables because the table keeps pointers to writeTo7 and other; the address of a
    // temporary could not be stored there.
    const Bytes writeTo7 = WriteTo(7);
    const Bytes writeReply = Sealed({0x01, CMD_WRITE_PARAMS, 0x00});
    const Bytes other = Sealed({0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x01, 0x03, 0x00, 0x24});
    // A reply carries the name of the request before it, not of its own command byte: the same
    // writeReply is a plain 应答 after an unknown request. An error reply counts as one only if its
    // CRC fits, so changing 8A to 8B turns the refusal into a write reply with a wrong CRC.
    // Surplus is what goes beyond the expected length: 45 bytes after a read are 41 and 4 more.
    // MODBUS register 0 is shown as 40001.
    const Case cases[] = {
        {"read request", nullptr, FrameKind::Sent, READ_TO_1, "读请求，地址 1"},
        {"read request to broadcast", nullptr, FrameKind::Sent, READ_TO_0, "读请求，地址 0"},
        {"write request", nullptr, FrameKind::Sent, writeTo7, "写请求，地址 7"},
        {"unknown command", nullptr, FrameKind::Sent, other, "未知请求"},
        {"no tag", nullptr, FrameKind::Sent, Sealed({0x01, 0x06, 0x00, 0x00, 0x00, 0x01}), "未知请求"},
        {"a MODBUS read of the MODBUS check", nullptr, FrameKind::Sent, Sealed({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}),
         "MODBUS 读请求，地址 1，功能 03，寄存器 40001 起 1 个"},
        {"shorter than a header", nullptr, FrameKind::Sent, {0x56, 0x4F, 0x52}, "未知请求"},

        {"read reply", &READ_TO_1, FrameKind::Received, ReadReply(), "读应答，CRC 正确"},
        {"read reply, wrong CRC", &READ_TO_1, FrameKind::Received, WithLast(ReadReply(), 0x00), "读应答，CRC 错误"},
        {"read reply and surplus", &READ_TO_1, FrameKind::Received, Then(ReadReply(), {0x11, 0x22, 0x33, 0x44}),
         "读应答，CRC 正确，多余 4 字节"},
        {"write reply", &writeTo7, FrameKind::Received, writeReply, "写应答，CRC 正确"},
        {"write reply, wrong CRC", &writeTo7, FrameKind::Received, WithLast(writeReply, 0x00), "写应答，CRC 错误"},
        {"three bytes", &READ_TO_1, FrameKind::Received, {0x01, 0xFD, 0x00}, "读应答，不足4字节"},
        {"reply after an unknown request", &other, FrameKind::Received, writeReply, "应答，CRC 正确"},
        {"reply with no request before", nullptr, FrameKind::Received, writeReply, "应答，CRC 正确"},

        {"request with a wrong CRC", &READ_TO_1, FrameKind::Received, {0x01, 0x81, 0x00, 0x40, 0x50},
         "错误应答：数据发送错误（从机收到的CRC错误）！"},
        {"parameter address refused", &writeTo7, FrameKind::Received, {0x01, 0xFE, 0x66, 0xE0, 0x4A},
         "错误应答：错误的参数地址！"},
        {"parameter check failed", &writeTo7, FrameKind::Received, {0x01, 0xFE, 0x67, 0x21, 0x8A},
         "错误应答：参数检查错误！"},
        {"error reply with a wrong CRC", &writeTo7, FrameKind::Received, {0x01, 0xFE, 0x67, 0x21, 0x8B},
         "写应答，CRC 错误"},
        {"other status after FE", &writeTo7, FrameKind::Received, Sealed({0x01, 0xFE, 0x68}), "写应答，CRC 正确"},

        {"echo", &READ_TO_1, FrameKind::Echo, READ_TO_1, "适配器回送的请求，已从应答中去掉"},
        {"no answer", &READ_TO_1, FrameKind::Received, {}, "无应答"},
    };
    for (const Case& c : cases) {
        // New for each case, so that the request of one does not colour the reply of the next.
        FrameContext context;
        if (c.before)
            FrameMeaning(context, FrameKind::Sent, c.before->data(), c.before->size());
        EXPECT_EQ(FrameMeaning(context, c.kind, c.frame.data(), c.frame.size()), c.meaning) << c.what;
    }
}

TEST(FrameMeaning, AReplyIsMeantForTheLatestRequestAndAnEchoChangesNothing)
{
    const Bytes writeTo1 = WriteTo(1);
    const Bytes reply = Sealed({0x01, 0xFE, 0x00});
    FrameContext context;
    // Read, then write, then an echo of the read. If the first request were kept, or the echo
    // taken for a new one, the reply would be called 读应答.
    FrameMeaning(context, FrameKind::Sent, READ_TO_1.data(), READ_TO_1.size());
    FrameMeaning(context, FrameKind::Sent, writeTo1.data(), writeTo1.size());
    FrameMeaning(context, FrameKind::Echo, READ_TO_1.data(), READ_TO_1.size());
    EXPECT_EQ(FrameMeaning(context, FrameKind::Received, reply.data(), reply.size()), "写应答，CRC 正确");
    // The reply does not end the request's context: a second reply is still its.
    EXPECT_EQ(FrameMeaning(context, FrameKind::Received, reply.data(), reply.size()), "写应答，CRC 正确");
}

TEST(FrameMeaning, LineIsTheTraceLineInTheGivenWordsThenTheMeaning)
{
    const auto when = std::chrono::system_clock::now();
    const Bytes reply = ReadReply();
    // Two contexts because making a line also updates the context it is given. Each sees the same
    // frames in the same order, so the reply finds its read request in both.
    FrameContext zh;
    FrameContext en;
    struct Line {
        FrameKind kind;
        // A reference, so the frames in the table have to be named variables that live as long as
        // it does; that is why there is an empty none.
        const Bytes& frame;
        std::string zh;
        std::string en;
    };
    const Bytes none;
    // The patterns pin down the byte count as well: 2 bytes and 11 more make 13, 3 and 38 more
    // make 41. Only the words around the count change with the language, while the meaning is
    // Chinese in both. An empty frame leaves nothing between the colon and the two spaces before
    // the meaning.
    const Line lines[] = {
        {FrameKind::Sent, READ_TO_1, R"( 发送 13 字节: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1)",
         R"( sent 13 bytes: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1)"},
        {FrameKind::Echo, READ_TO_1, R"( 回波 13 字节: 56 4F( [0-9A-F]{2}){11}  适配器回送的请求，已从应答中去掉)",
         R"( echo 13 bytes: 56 4F( [0-9A-F]{2}){11}  适配器回送的请求，已从应答中去掉)"},
        {FrameKind::Received, reply, R"( 接收 41 字节: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 正确)",
         R"( received 41 bytes: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 正确)"},
        {FrameKind::Received, none, R"( 接收 0 字节:  无应答)", R"( received 0 bytes:  无应答)"},
    };
    // Any time is accepted here, since the clock is read when the test runs. The stamp is 12
    // characters long, which is the part compared between the two lines below.
    const std::string stamp = R"(\d\d:\d\d:\d\d\.\d\d\d)";
    for (const Line& l : lines) {
        const std::string chinese =
            ExplainedFrameLine(zh, TracedFrame{l.kind, when, l.frame}, FrameMeaningTextsIn(TextLanguage::Chinese).line);
        const std::string english =
            ExplainedFrameLine(en, l.kind, when, l.frame.data(), l.frame.size(), FRAME_TRACE_WORDS);
        // regex_match has to cover the whole line, so extra text at either end fails too.
        EXPECT_TRUE(std::regex_match(chinese, std::regex(stamp + l.zh))) << chinese;
        EXPECT_TRUE(std::regex_match(english, std::regex(stamp + l.en))) << english;
        EXPECT_EQ(chinese.substr(0, 12), english.substr(0, 12)) << "the same time stamp";
    }
}

}  // namespace
