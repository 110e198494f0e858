/*
 * Builds and checks the MODBUS requests that read registers, and judges the bytes that come back.
 * A read is meant to pass CheckModbusRead first, because BuildModbusRead narrows its fields to
 * bytes without testing them. JudgeModbusReply then sets the received bytes against the same read
 * and gives an outcome, with the registers or the exception code, which ModbusOutcomeTextIn turns
 * into words. ParseModbusRead goes the other way, from a request's bytes to a read, and
 * ModbusFrameLength tells from the first bytes how long the reply to a read will be. Nothing here
 * touches the port, and the only state is a constant table.
 */
#include "modbus/modbus_frames.h"

#include <cstdio>

#include "link/crc16.h"
#include "link/serial_port.h"
#include "texts/texts.h"

namespace {
struct ExceptionName {
    std::uint8_t code;
    TextKey name;
};
// A code without a row here is still reported, by number alone, through ModbusExOther.
constexpr ExceptionName kExceptionNames[] = {
    {MODBUS_EX_ILLEGAL_FUNCTION, TextKey::ModbusExIllegalFunction},
    {MODBUS_EX_ILLEGAL_ADDRESS, TextKey::ModbusExIllegalAddress},
    {MODBUS_EX_ILLEGAL_VALUE, TextKey::ModbusExIllegalValue},
    {MODBUS_EX_DEVICE_FAILURE, TextKey::ModbusExDeviceFailure},
    {MODBUS_EX_BUSY, TextKey::ModbusExBusy},
    {MODBUS_EX_TARGET_NO_RESPONSE, TextKey::ModbusExTargetNoResponse},
};

std::string TwoHexDigits(std::uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The length a frame of this shape has by its own bytes (0 when they do not
// say yet): an exception is 5 bytes, a read reply 5 + its byte count.
std::size_t OwnLength(const std::uint8_t* bytes, std::size_t n)
{
    // Tested before the read functions, since with this bit set the third byte is an exception
    // code and not a byte count.
    if (n >= 2 && (bytes[1] & MODBUS_EXCEPTION_BIT))
        return MODBUS_EXCEPTION_SIZE;
    // The 5 are address, function, byte count and two CRC bytes: a reply with 10 registers has a
    // byte count of 20 and is 25 bytes long.
    if (n >= 3 && (bytes[1] == MODBUS_READ_HOLDING || bytes[1] == MODBUS_READ_INPUT))
        return 5 + static_cast<std::size_t>(bytes[2]);
    return 0;
}

// A whole frame is there: at its own length, or all the bytes stored.
bool HoldsWholeFrame(const std::uint8_t* bytes, std::size_t n)
{
    const std::size_t own = OwnLength(bytes, n);
    // Bytes after the frame's own end do not spoil it; own is 0 when the length is unknown, and
    // the lower bound keeps that out of the CRC test.
    if (own >= 4 && own <= n && CrcTrailerMatches(bytes, own))
        return true;
    // Covers functions whose length OwnLength cannot tell: the CRC must then fit at the very end
    // of what was stored.
    return n >= 4 && CrcTrailerMatches(bytes, n);
}
}  // namespace

// Reports only the first problem found, in the order address, function, count, end of range.
ModbusReadProblem CheckModbusRead(const ModbusRead& read)
{
    if (read.address < MODBUS_ADDRESS_MIN || read.address > MODBUS_ADDRESS_MAX)
        return ModbusReadProblem::Address;
    if (read.function != MODBUS_READ_HOLDING && read.function != MODBUS_READ_INPUT)
        return ModbusReadProblem::Function;
    if (read.count < 1 || read.count > MODBUS_COUNT_MAX)
        return ModbusReadProblem::Count;
    // Start and count are both bounded by the time they are added, so the sum cannot overflow; a
    // read that ends exactly at MODBUS_REGISTER_END is allowed.
    if (read.start < 0 || read.start >= MODBUS_REGISTER_END || read.start + read.count > MODBUS_REGISTER_END)
        return ModbusReadProblem::PastEnd;
    return ModbusReadProblem::None;
}

std::string ModbusReadProblemText(ModbusReadProblem problem)
{
    switch (problem) {
    case ModbusReadProblem::None:
        break;
    case ModbusReadProblem::Address:
        return Text(TextKey::ModbusBadAddress);
    case ModbusReadProblem::Function:
        return Text(TextKey::ModbusBadFunction);
    case ModbusReadProblem::Count:
        return Text(TextKey::ModbusBadCount);
    case ModbusReadProblem::PastEnd:
        return Text(TextKey::ModbusPastEnd);
    }
    return "";
}

// Precondition: CheckModbusRead gave None, as the casts would silently cut larger values. Start
// and count go high byte first: start 300 becomes 01 2C. The CRC goes in last because it covers
// the six bytes before it.
void BuildModbusRead(const ModbusRead& read, std::uint8_t out[MODBUS_READ_REQUEST_SIZE])
{
    out[0] = static_cast<std::uint8_t>(read.address);
    out[1] = static_cast<std::uint8_t>(read.function);
    out[2] = static_cast<std::uint8_t>(read.start >> 8);
    out[3] = static_cast<std::uint8_t>(read.start & 0xFF);
    out[4] = static_cast<std::uint8_t>(read.count >> 8);
    out[5] = static_cast<std::uint8_t>(read.count & 0xFF);
    SealCrcTrailer(out, MODBUS_READ_REQUEST_SIZE);
}

// Register numbers count from 0 on the wire and from 1 in this notation: holding register 0 gives
// 40001, 9998 gives 49999 and 9999 gives 410000; input register 0 gives 30001.
std::string ModbusRegisterNotation(long function, long reg)
{
    const long base = function == MODBUS_READ_INPUT ? 3 : 4;
    // Five digits hold registers 0..9998; past them masters count in six.
    if (reg >= 0 && reg <= 9998)
        return std::to_string(base * 10000 + 1 + reg);
    return std::to_string(base * 100000 + 1 + reg);
}

ModbusReply JudgeModbusReply(const ModbusRead& read, const std::uint8_t* bytes, std::size_t n)
{
    ModbusReply reply;
    if (n == 0) {
        reply.outcome = ModbusOutcome::NoReply;
        return reply;
    }
    const auto address = static_cast<std::uint8_t>(read.address);
    const auto function = static_cast<std::uint8_t>(read.function);
    // Address and function are compared before any CRC test, so a damaged byte in either makes the
    // reply CrcError below, while an intact frame from elsewhere becomes Stray.
    const bool ours = n >= 2 && bytes[0] == address &&
                      (bytes[1] == function || bytes[1] == (function | MODBUS_EXCEPTION_BIT));
    if (!ours) {
        // Another device's or another request's frame on the line, or bytes of no frame.
        reply.outcome = HoldsWholeFrame(bytes, n) ? ModbusOutcome::Stray : ModbusOutcome::CrcError;
        return reply;
    }
    if (bytes[1] & MODBUS_EXCEPTION_BIT) {
        // The length is tested first, so that neither the CRC test nor bytes[2] reads past what
        // was received.
        if (n < MODBUS_EXCEPTION_SIZE || !CrcTrailerMatches(bytes, MODBUS_EXCEPTION_SIZE)) {
            reply.outcome = ModbusOutcome::CrcError;
            return reply;
        }
        reply.outcome = ModbusOutcome::Exception;
        reply.exceptionCode = bytes[2];
        return reply;
    }
    const std::size_t own = OwnLength(bytes, n);
    // The frame is tried at its own length first, so extra bytes behind a good reply do no harm;
    // the test on all n bytes below only separates a wrong byte count from damage.
    const bool wholeAtOwn = own != 0 && own <= n && CrcTrailerMatches(bytes, own);
    if (!wholeAtOwn && !(n >= 4 && CrcTrailerMatches(bytes, n))) {
        reply.outcome = ModbusOutcome::CrcError;
        return reply;
    }
    // A whole frame: only the byte count the read asked for is an answer.
    if (!wholeAtOwn || bytes[2] != 2 * read.count) {
        // For example, a read of 2 registers needs a byte count of 4; an intact frame with 2 or 6
        // there ends here.
        reply.outcome = ModbusOutcome::ByteCount;
        return reply;
    }
    reply.outcome = ModbusOutcome::Answered;
    // The byte count equals 2 * count and the frame fits in n, so the loop stays inside the bytes.
    // Each register comes high byte first: 01 2C is 300.
    reply.registers.reserve(static_cast<std::size_t>(read.count));
    for (long i = 0; i < read.count; ++i)
        reply.registers.push_back(static_cast<std::uint16_t>(bytes[3 + 2 * i] << 8 | bytes[4 + 2 * i]));
    return reply;
}

std::string ModbusExceptionText(std::uint8_t code, TextLanguage language)
{
    for (const ExceptionName& e : kExceptionNames)
        if (e.code == code)
            return TextWithIn(TextKey::ModbusException, language, {TwoHexDigits(code), TextIn(e.name, language)});
    return TextWithIn(TextKey::ModbusExOther, language, {TwoHexDigits(code)});
}

std::string ModbusOutcomeText(const ModbusReply& reply, const std::string& portName)
{
    return ModbusOutcomeTextIn(reply, portName, ShownLanguage());
}

std::string ModbusOutcomeTextIn(const ModbusReply& reply, const std::string& portName, TextLanguage language)
{
    switch (reply.outcome) {
    // An answered read has nothing to report and gives the empty text.
    case ModbusOutcome::Answered:
        break;
    case ModbusOutcome::NoReply:
        return TextIn(TextKey::ModbusNoReply, language);
    case ModbusOutcome::CrcError:
        return TextIn(TextKey::ModbusCrcError, language);
    case ModbusOutcome::Stray:
        return TextIn(TextKey::ModbusStray, language);
    case ModbusOutcome::ByteCount:
        return TextIn(TextKey::ModbusByteCount, language);
    case ModbusOutcome::Exception:
        return ModbusExceptionText(reply.exceptionCode, language);
    case ModbusOutcome::PortGone:
        // The link's own message, as every other exchange on a vanished port shows it.
        return SerialGoneText(portName);
    }
    return "";
}

// The length test comes first and guards the reads of data[1]. On false, read is left as it was;
// on true, its address, start and count are as sent, not checked for range.
bool ParseModbusRead(const std::uint8_t* data, std::size_t n, ModbusRead& read)
{
    if (n != MODBUS_READ_REQUEST_SIZE || (data[1] != MODBUS_READ_HOLDING && data[1] != MODBUS_READ_INPUT) ||
        !CrcTrailerMatches(data, n))
        return false;
    read.address = data[0];
    read.function = data[1];
    read.start = data[2] << 8 | data[3];
    read.count = data[4] << 8 | data[5];
    return true;
}

// Gives 0 while the bytes are too few or do not begin a reply to this read. The length may exceed
// n, as the rest may still be on its way, and the CRC is not looked at.
std::size_t ModbusFrameLength(const ModbusRead& read, const std::uint8_t* bytes, std::size_t n)
{
    if (n < 2 || bytes[0] != static_cast<std::uint8_t>(read.address))
        return 0;
    const auto function = static_cast<std::uint8_t>(read.function);
    if (bytes[1] == (function | MODBUS_EXCEPTION_BIT))
        return MODBUS_EXCEPTION_SIZE;
    if (bytes[1] != function || n < 3)
        return 0;
    return 5 + static_cast<std::size_t>(bytes[2]);
}
