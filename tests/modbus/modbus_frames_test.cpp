// A MODBUS read and the judging of its reply, on bytes alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/crc16.h"
#include "modbus/modbus_frames.h"
#include "protocol/frame_meaning.h"
#include "texts/texts.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

Bytes Sealed(Bytes body)
{
    // Makes room for the trailer first, because SealCrcTrailer is given the whole frame length and
    // fills its last two bytes.
    body.resize(body.size() + 2);
    SealCrcTrailer(body.data(), body.size());
    return body;
}

// A reply of address 1, function 3 with count registers 0x0100 + i.
Bytes HoldingReply(int count)
{
    // The byte count must fit in one byte, which holds up to 127 registers. The largest reply used
    // here has 125, so a count of 250 and 255 bytes in all.
    Bytes body = {0x01, 0x03, static_cast<std::uint8_t>(2 * count)};
    for (int i = 0; i < count; ++i) {
        body.push_back(0x01);
        // The index is the low byte, so each register has its own value and a shifted or swapped
        // one would show.
        body.push_back(static_cast<std::uint8_t>(i));
    }
    return Sealed(body);
}

// Matches the replies built above: address 1, function 3, starting at register 0.
ModbusRead Holding(long count) { return {1, MODBUS_READ_HOLDING, 0, count}; }
}  // namespace

TEST(ModbusFrames, ReadRequestsAreTheBytesMastersSend)
{
    // Frames as MODBUS masters' documentation prints them, CRC included.
    std::uint8_t frame[MODBUS_READ_REQUEST_SIZE];
    // Start and count go high byte first, the CRC low byte first.
    BuildModbusRead({1, 3, 0, 10}, frame);
    EXPECT_EQ(Bytes(frame, frame + 8), (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}));
    BuildModbusRead({0x11, 3, 0x6B, 3}, frame);
    EXPECT_EQ(Bytes(frame, frame + 8), (Bytes{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}));
    // The highest allowed address, function 4 and the last full block: 65411 is 0xFF83, and 125
    // registers from there end at 65535. The trailer is checked by calculation instead of against
    // printed bytes.
    BuildModbusRead({247, 4, 65411, 125}, frame);
    EXPECT_EQ(Bytes(frame, frame + 6), (Bytes{0xF7, 0x04, 0xFF, 0x83, 0x00, 0x7D}));
    EXPECT_TRUE(CrcTrailerMatches(frame, 8));

    // Parsing the built frame must give back the four values it was built from.
    ModbusRead back;
    ASSERT_TRUE(ParseModbusRead(frame, 8, back));
    EXPECT_EQ(back.address, 247);
    EXPECT_EQ(back.function, 4);
    EXPECT_EQ(back.start, 65411);
    EXPECT_EQ(back.count, 125);
    // One flipped bit in the trailer is enough for the frame to be refused as a read.
    frame[7] ^= 1;
    EXPECT_FALSE(ParseModbusRead(frame, 8, back));
}

// Checks each limit from both sides. The end rule is that start plus count may reach 65536 but not
// pass it: 65411 + 125 is exactly that, 65412 + 125 is one too many. Negative values are refused
// too, so a bad entry is caught before it could be cut down to a 16-bit field.
TEST(ModbusFrames, BadReadsAreToldBeforeAnythingIsSent)
{
    struct Case {
        ModbusRead read;
        ModbusReadProblem problem;
    };
    using P = ModbusReadProblem;
    // The last row breaks all four rules at once and must report the address, which fixes the
    // order of the checks for that case.
    const Case cases[] = {
        {{1, 3, 0, 1}, P::None},
        {{247, 4, 0, 125}, P::None},
        {{0, 3, 0, 1}, P::Address},       // broadcast: no reply to read
        {{248, 3, 0, 1}, P::Address},
        {{-1, 3, 0, 1}, P::Address},
        {{1, 2, 0, 1}, P::Function},
        {{1, 5, 0, 1}, P::Function},
        {{1, 0x83, 0, 1}, P::Function},
        {{1, 3, 0, 0}, P::Count},
        {{1, 3, 0, 126}, P::Count},
        {{1, 3, 0, -1}, P::Count},
        {{1, 3, 65535, 1}, P::None},
        {{1, 3, 65411, 125}, P::None},    // up to register 65535
        {{1, 3, 65412, 125}, P::PastEnd},
        {{1, 3, 65535, 2}, P::PastEnd},
        {{1, 3, 65536, 1}, P::PastEnd},
        {{1, 3, -1, 1}, P::PastEnd},
        {{0, 5, 65535, 126}, P::Address}, // the first problem is told
    };
    for (const Case& c : cases) {
        const ModbusRead& r = c.read;
        EXPECT_EQ(CheckModbusRead(r), c.problem) << r.address << " " << r.function << " " << r.start << " " << r.count;
    }
    EXPECT_EQ(ModbusReadProblemText(P::None), "");
    EXPECT_EQ(ModbusReadProblemText(P::Address), "MODBUS 地址应为 1..247");
    EXPECT_EQ(ModbusReadProblemText(P::Count), "寄存器数量应为 1..125");
    // The shown language is shared by the whole program. It is set back to Chinese at the end,
    // because the other texts here are expected in Chinese without setting it first.
    SetShownLanguage(TextLanguage::English);
    EXPECT_EQ(ModbusReadProblemText(P::PastEnd), "The first register plus the count goes past register 65535");
    EXPECT_EQ(ModbusReadProblemText(P::Function), "The function must be 3 or 4");
    SetShownLanguage(TextLanguage::Chinese);
}

// The leading digit tells the register kind, 4 for function 3 and 3 for function 4. Behind it
// stands the register number counted from one, padded to four digits: register 0 gives 40001,
// register 9998 gives 49999. From 9999 on the number needs five digits, so the whole grows to six,
// as in 410000.
TEST(ModbusFrames, RegisterNotationIsTheNumberMastersUse)
{
    struct Case {
        long function, reg;
        const char* shown;
    };
    const Case cases[] = {
        {3, 0, "40001"},      {3, 9998, "49999"},   {3, 9999, "410000"},  {3, 65535, "465536"},
        {4, 0, "30001"},      {4, 1, "30002"},      {4, 9999, "310000"},  {4, 65535, "365536"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModbusRegisterNotation(c.function, c.reg), c.shown) << c.function << " " << c.reg;
}

// Fixes which outcome wins when several could apply. A frame has to pass its CRC before its
// address, function or byte count mean anything: random bytes are a CRC error although their first
// byte is another address, and only a frame with a good trailer can be a stray.
TEST(ModbusFrames, RepliesAreJudgedByAddressFunctionByteCountAndCrc)
{
    using O = ModbusOutcome;
    const Bytes one = HoldingReply(1);
    const Bytes all = HoldingReply(125);
    const Bytes badCrc = {0x01, 0x03, 0x02, 0x01, 0x00, 0xB9, 0xD5};  // the right trailer is B9 D4
    Bytes surplus = one;
    // Nine bytes in all, with the valid frame in the first seven. The reply is judged over its own
    // length, so what follows doesn't spoil its CRC.
    surplus.insert(surplus.end(), {0x00, 0x55});
    struct Case {
        const char* what;
        long count;
        Bytes bytes;
        O outcome;
        std::uint8_t code;
    };
    // A byte count mismatch needs a valid frame as well: one register in answer to a read of two
    // is sound in itself but doesn't fit the request. The row with count byte 4 carries just two
    // data bytes, yet its trailer is right over what was sent, so it is told as a wrong count and
    // not as a CRC error.
    const Case cases[] = {
        {"one register", 1, one, O::Answered, 0},
        {"125 registers", 125, all, O::Answered, 0},
        {"bytes after a whole reply", 1, surplus, O::Answered, 0},
        {"illegal function", 1, Sealed({0x01, 0x83, 0x01}), O::Exception, 0x01},
        {"illegal data address", 1, Sealed({0x01, 0x83, 0x02}), O::Exception, 0x02},
        {"illegal data value", 1, Sealed({0x01, 0x83, 0x03}), O::Exception, 0x03},
        {"device failure", 1, Sealed({0x01, 0x83, 0x04}), O::Exception, 0x04},
        {"busy", 1, Sealed({0x01, 0x83, 0x06}), O::Exception, 0x06},
        {"gateway target", 1, Sealed({0x01, 0x83, 0x0B}), O::Exception, 0x0B},
        {"code without a name", 1, Sealed({0x01, 0x83, 0x07}), O::Exception, 0x07},
        {"exception with a wrong CRC", 1, {0x01, 0x83, 0x02, 0x00, 0x00}, O::CrcError, 0},
        {"partial exception", 1, {0x01, 0x83, 0x02}, O::CrcError, 0},
        {"another address", 1, Sealed({0x02, 0x03, 0x02, 0x01, 0x00}), O::Stray, 0},
        {"another function", 1, Sealed({0x01, 0x04, 0x02, 0x01, 0x00}), O::Stray, 0},
        {"another function's exception", 1, Sealed({0x01, 0x84, 0x02}), O::Stray, 0},
        {"another address's exception", 1, Sealed({0x05, 0x83, 0x02}), O::Stray, 0},
        {"one register for two", 2, one, O::ByteCount, 0},
        {"two registers for one", 1, HoldingReply(2), O::ByteCount, 0},
        {"count byte off, CRC over all", 1, Sealed({0x01, 0x03, 0x04, 0x01, 0x00}), O::ByteCount, 0},
        {"wrong CRC", 1, badCrc, O::CrcError, 0},
        {"partial reply", 125, Bytes(all.begin(), all.begin() + 100), O::CrcError, 0},
        {"address alone", 1, {0x01}, O::CrcError, 0},
        {"garbage", 1, {0x55, 0xAA, 0x13, 0x00, 0x7E, 0x11}, O::CrcError, 0},
        {"nothing", 1, {}, O::NoReply, 0},
    };
    for (const Case& c : cases) {
        const ModbusRead read = Holding(c.count);
        const ModbusReply reply = JudgeModbusReply(read, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reply.outcome, c.outcome) << c.what;
        // The code is filled in for a valid exception alone; one with a wrong or absent trailer
        // leaves it at 0.
        EXPECT_EQ(reply.exceptionCode, c.code) << c.what;
        // Registers are handed out just for an answered read, so a caller never sees values from a
        // reply that was turned down.
        EXPECT_EQ(reply.registers.size(), c.outcome == O::Answered ? static_cast<std::size_t>(c.count) : 0u)
            << c.what;
    }
    const ModbusReply r = JudgeModbusReply(Holding(125), all.data(), all.size());
    ASSERT_EQ(r.registers.size(), 125u);
    // Registers are put together high byte first. The last index is 124, or 0x7C, hence 0x017C.
    EXPECT_EQ(r.registers.front(), 0x0100);
    EXPECT_EQ(r.registers.back(), 0x017C);
}

// An exception carries the requested function with its top bit set, so a read with function 4 is
// answered by 0x84. The same frame with 0x83 belongs to a function 3 read and is a stray here,
// although address and CRC are right.
TEST(ModbusFrames, InputRegistersAreJudgedForFunction4)
{
    const ModbusRead read{9, MODBUS_READ_INPUT, 100, 1};
    const Bytes reply = Sealed({0x09, 0x04, 0x02, 0xFF, 0xFE});
    const ModbusReply r = JudgeModbusReply(read, reply.data(), reply.size());
    ASSERT_EQ(r.outcome, ModbusOutcome::Answered);
    // Values are unsigned: FF FE is 65534 and not -2.
    EXPECT_EQ(r.registers, std::vector<std::uint16_t>{0xFFFE});
    const Bytes exception = Sealed({0x09, 0x84, 0x02});
    EXPECT_EQ(JudgeModbusReply(read, exception.data(), exception.size()).outcome, ModbusOutcome::Exception);
    const Bytes holding = Sealed({0x09, 0x83, 0x02});
    EXPECT_EQ(JudgeModbusReply(read, holding.data(), holding.size()).outcome, ModbusOutcome::Stray);
}

// An exception shows its code as two hex digits, followed by a name where the table has one; 05
// and FF stand alone. The port name passed in appears just in the text for a lost port.
TEST(ModbusFrames, OutcomesReadInBothLanguages)
{
    using O = ModbusOutcome;
    struct Case {
        ModbusReply reply;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {{O::Answered, 0, {}}, "", ""},
        {{O::NoReply, 0, {}}, "MODBUS 从站没有响应", "The MODBUS slave did not answer"},
        {{O::CrcError, 0, {}}, "MODBUS 应答错误（CRC 错误或不完整）", "MODBUS reply error (CRC error or incomplete)"},
        {{O::Stray, 0, {}}, "收到其他地址或其他功能的帧，不是本次读取的应答",
         "A frame from another address or for another function, not the reply to this read"},
        {{O::ByteCount, 0, {}}, "MODBUS 应答的字节数与读取的寄存器数不符",
         "The MODBUS reply's byte count does not match the registers read"},
        {{O::Exception, 0x01, {}}, "异常 01：非法功能", "Exception 01: illegal function"},
        {{O::Exception, 0x02, {}}, "异常 02：非法数据地址", "Exception 02: illegal data address"},
        {{O::Exception, 0x03, {}}, "异常 03：非法数据值", "Exception 03: illegal data value"},
        {{O::Exception, 0x04, {}}, "异常 04：从站设备故障", "Exception 04: slave device failure"},
        {{O::Exception, 0x06, {}}, "异常 06：从站设备忙", "Exception 06: slave device busy"},
        {{O::Exception, 0x0B, {}}, "异常 0B：网关目标设备无响应", "Exception 0B: gateway target device failed to respond"},
        {{O::Exception, 0x05, {}}, "异常 05", "Exception 05"},
        {{O::Exception, 0xFF, {}}, "异常 FF", "Exception FF"},
        {{O::PortGone, 0, {}}, "端口已断开：ttyUSB0", "Port disconnected: ttyUSB0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModbusOutcomeText(c.reply, "ttyUSB0"), c.chinese);
        // Switched for one call and set back at once, so the next case starts in Chinese again.
        SetShownLanguage(TextLanguage::English);
        EXPECT_EQ(ModbusOutcomeText(c.reply, "ttyUSB0"), c.english);
        SetShownLanguage(TextLanguage::Chinese);
    }
}

TEST(ModbusFrames, TrafficLinesExplainReadsRepliesAndExceptions)
{
    std::uint8_t request[MODBUS_READ_REQUEST_SIZE];
    BuildModbusRead({1, 3, 0, 1}, request);
    const Bytes one = HoldingReply(1);
    const Bytes exception = Sealed({0x01, 0x83, 0x02});
    // The right trailer for these five bytes is B9 D4, so the zeros make it a CRC error.
    const Bytes wrong = {0x01, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00};
    const Bytes stray = Sealed({0x07, 0x03, 0x02, 0x01, 0x00});
    struct Case {
        FrameKind kind;
        Bytes bytes;
        const char* chinese;
        const char* english;
    };
    // The order matters: the read request comes first, and it is what makes the received frames
    // after it count as MODBUS replies. The echo in between doesn't end that.
    const Case cases[] = {
        {FrameKind::Sent, Bytes(request, request + 8), "MODBUS 读请求，地址 1，功能 03，寄存器 40001 起 1 个",
         "MODBUS read request, address 1, function 03, registers from 40001, count 1"},
        {FrameKind::Echo, Bytes(request, request + 8), "适配器回送的请求，已从应答中去掉",
         "the request echoed by the adapter, taken out of the reply"},
        {FrameKind::Received, one, "MODBUS 应答，CRC 正确", "MODBUS reply, CRC right"},
        {FrameKind::Received, exception, "MODBUS 异常应答：异常 02：非法数据地址",
         "MODBUS exception reply: Exception 02: illegal data address"},
        {FrameKind::Received, wrong, "MODBUS 应答，CRC 错误", "MODBUS reply, CRC wrong"},
        {FrameKind::Received, stray, "MODBUS 应答，收到其他地址或其他功能的帧，不是本次读取的应答",
         "MODBUS reply, A frame from another address or for another function, not the reply to this read"},
        {FrameKind::Received, {}, "无应答", "no reply"},
    };
    // The context remembers the last request sent. Each language has its own, so both see the same
    // run of frames from the start.
    FrameContext zh;
    FrameContext en;
    // These texts are passed in directly, so the English lines need no change of the shown
    // language, and the calls without them use Chinese.
    const FrameMeaningTexts english = FrameMeaningTextsIn(TextLanguage::English);
    for (const Case& c : cases) {
        EXPECT_EQ(FrameMeaning(zh, c.kind, c.bytes.data(), c.bytes.size()), c.chinese);
        EXPECT_EQ(FrameMeaning(en, c.kind, c.bytes.data(), c.bytes.size(), english), c.english);
    }
    // A request of the gateway's own after it is its own again.
    const Bytes gatewayRead = {0x56, 0x4F, 0x52, 0x44, 0x41, 0x4E, 0x45, 0x01, 0xFD, 0x00, 0x24, 0xC8, 0x1B};
    EXPECT_EQ(FrameMeaning(zh, FrameKind::Sent, gatewayRead.data(), gatewayRead.size()), "读请求，地址 1");
    // The same bytes that were a MODBUS exception above are now an ordinary read reply, because
    // the last request sent was the gateway's own. A received frame is explained by the request
    // before it and not by its content alone.
    EXPECT_EQ(FrameMeaning(zh, FrameKind::Received, exception.data(), exception.size()), "读应答，CRC 正确");
}
