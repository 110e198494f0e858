/*
 * Puts traced frames into words for a reader of the log. A sent frame is classified first as one
 * of our commands, then as a Modbus read, and the result is kept in the caller's FrameContext. A
 * received frame is explained against that stored request, so frames have to be passed in the
 * order they were traced, with the same context. The wording comes from a FrameMeaningTexts filled
 * beforehand for one language.
 */
#include "protocol/frame_meaning.h"

#include "link/reply_judgement.h"
#include "protocol/frames.h"

namespace {
// The command of a request of ours (tag, address, command), else 0.
std::uint8_t RequestCommand(const std::uint8_t* data, std::size_t n)
{
    // A nonzero result also tells the caller that the header's length was checked, which
    // RequestMeaning relies on when it reads data[7].
    if (n < FRAME_HEADER_SIZE)
        return 0;
    for (int i = 0; i < FRAME_TAG_SIZE; ++i)
        if (data[i] != static_cast<std::uint8_t>(FRAME_TAG[i]))
            return 0;
    const std::uint8_t command = data[8];
    return command == CMD_READ_PARAMS || command == CMD_WRITE_PARAMS ? command : 0;
}

std::string TwoHex(long value)
{
    // Only the low eight bits are shown: 0x2C gives "2C", and so does 0x12C.
    const char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

std::string ModbusRequestMeaning(const ModbusRead& read, const FrameMeaningTexts& texts)
{
    return std::string(texts.modbusRequest) + texts.comma + texts.address + std::to_string(read.address) +
           texts.comma + texts.modbusFunction + TwoHex(read.function) + texts.comma +
           TextWithIn(TextKey::FrameModbusRegisters, texts.language,
                      {ModbusRegisterNotation(read.function, read.start), std::to_string(read.count)});
}

std::string ModbusReplyMeaning(const ModbusRead& read, const std::uint8_t* data, std::size_t n,
                               const FrameMeaningTexts& texts)
{
    // The reply is judged together with the read that asked for it, so context.modbusRead must
    // still hold that request.
    const ModbusReply reply = JudgeModbusReply(read, data, n);
    switch (reply.outcome) {
    case ModbusOutcome::Answered:
        return std::string(texts.modbusReply) + texts.comma + texts.crcRight;
    case ModbusOutcome::Exception:
        return std::string(texts.modbusException) + ModbusExceptionText(reply.exceptionCode, texts.language);
    case ModbusOutcome::CrcError:
        return std::string(texts.modbusReply) + texts.comma + texts.crcWrong;
    // The remaining outcomes take their wording from ModbusOutcomeTextIn, so an outcome without a
    // case here still gets a text.
    default:
        return std::string(texts.modbusReply) + texts.comma + ModbusOutcomeTextIn(reply, "", texts.language);
    }
}

std::string RequestMeaning(FrameContext& context, const std::uint8_t* data, std::size_t n,
                           const FrameMeaningTexts& texts)
{
    // Each sent frame overwrites the stored command, so later replies are explained against the
    // latest request.
    context.requestCommand = RequestCommand(data, n);
    // Modbus is tried only when the frame is not one of our commands. modbusRead is meaningful
    // only while context.modbus is true.
    context.modbus = context.requestCommand == 0 && ParseModbusRead(data, n, context.modbusRead);
    if (context.modbus)
        return ModbusRequestMeaning(context.modbusRead, texts);
    if (context.requestCommand == 0)
        return texts.otherRequest;
    return std::string(context.requestCommand == CMD_READ_PARAMS ? texts.readRequest : texts.writeRequest) +
           texts.comma + texts.address + std::to_string(data[7]);
}

std::string ReplyMeaning(const FrameContext& context, const std::uint8_t* data, std::size_t n,
                         const FrameMeaningTexts& texts)
{
    // Tested before the protocols part, so silence reads the same after a Modbus request as after
    // one of ours.
    if (n == 0)
        return texts.noReply;
    if (context.modbus)
        return ModbusReplyMeaning(context.modbusRead, data, n, texts);
    const ReplyVerdict verdict = JudgeReply(data, n);
    // A frame that passed the CRC test and still failed is one of the gateway's error replies.
    if (verdict.result == XFER_FAILED && verdict.accepted != 0 && verdict.message)
        return std::string(texts.errorReply) + verdict.message;

    // With no known command stored, as after an unrecognised request or before any request, the
    // neutral reply text is used.
    std::string meaning = context.requestCommand == CMD_READ_PARAMS    ? texts.readReply
                          : context.requestCommand == CMD_WRITE_PARAMS ? texts.writeReply
                                                                       : texts.reply;
    meaning += texts.comma;
    // Tested before the CRC result, so a fragment of one to three bytes is called too short rather
    // than blamed on its CRC.
    if (n < 4)
        return meaning + texts.tooShort;
    if (verdict.accepted == 0)
        return meaning + texts.crcWrong;
    meaning += texts.crcRight;
    // accepted is the length of the valid frame; bytes beyond it are counted as surplus. With n =
    // 10 and accepted = 8, the line reports 2.
    if (verdict.accepted < n)
        meaning += std::string(texts.comma) + texts.surplus + std::to_string(n - verdict.accepted) + " " +
                   texts.line.bytes;
    return meaning;
}
}  // namespace

std::string FrameMeaning(FrameContext& context, FrameKind kind, const std::uint8_t* data, std::size_t n,
                         const FrameMeaningTexts& texts)
{
    // An echo returns without touching the context, so the reply that follows it is still matched
    // to the request that was sent.
    switch (kind) {
    case FrameKind::Sent:
        return RequestMeaning(context, data, n, texts);
    case FrameKind::Echo:
        return texts.echo;
    case FrameKind::Received:
        break;
    }
    return ReplyMeaning(context, data, n, texts);
}

std::string ExplainedFrameLine(FrameContext& context, FrameKind kind, std::chrono::system_clock::time_point when,
                               const std::uint8_t* data, std::size_t n, const FrameTraceWords& words,
                               const FrameMeaningTexts& texts)
{
    // This also updates the context when the frame was sent, so skipping a sent frame would leave
    // the next reply explained against an older request.
    return FrameTraceLine(kind, when, data, n, words) + "  " + FrameMeaning(context, kind, data, n, texts);
}

std::string ExplainedFrameLine(FrameContext& context, const TracedFrame& frame, const FrameTraceWords& words,
                               const FrameMeaningTexts& texts)
{
    return ExplainedFrameLine(context, frame.kind, frame.when, frame.bytes.data(), frame.bytes.size(), words, texts);
}

FrameMeaningTexts FrameMeaningTextsIn(TextLanguage language)
{
    const auto t = [language](TextKey key) { return TextIn(key, language); };
    // The values are matched to the members of FrameMeaningTexts by position alone, with the inner
    // braces filling the words for the trace line. All texts come from t with one type, so two
    // swapped entries would still compile and show the wrong wording; a new member needs its entry
    // at the same place here.
    return {
        {t(TextKey::FrameSent), t(TextKey::FrameReceived), t(TextKey::FrameEcho), t(TextKey::FrameBytes)},
        t(TextKey::FrameReadRequest),
        t(TextKey::FrameWriteRequest),
        t(TextKey::FrameOtherRequest),
        t(TextKey::FrameAddress),
        t(TextKey::FrameReadReply),
        t(TextKey::FrameWriteReply),
        t(TextKey::FrameReply),
        t(TextKey::FrameCrcRight),
        t(TextKey::FrameCrcWrong),
        t(TextKey::FrameTooShort),
        t(TextKey::FrameSurplus),
        t(TextKey::FrameErrorReply),
        t(TextKey::FrameEchoMeaning),
        t(TextKey::FrameNoReply),
        t(TextKey::FrameComma),
        t(TextKey::FrameModbusRequest),
        t(TextKey::FrameModbusFunction),
        t(TextKey::FrameModbusReply),
        t(TextKey::FrameModbusException),
        language,
    };
}
