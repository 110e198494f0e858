/*
 * Decides what the simulated gateway replies to one whole request and keeps the block it holds.
 * HandleRequest expects a frame as RequestAssembler::Next hands it out, passes the 8-byte ones to
 * HandleModbusRequest, and checks the others in a fixed order: address, trailer, length bytes,
 * command. An accepted write replaces gateway.block, which later reads then return. Sending is
 * left to the caller, which gets the reply and a note for the log.
 */
#include "sim_gateway.h"

#include <cctype>

#include "protocol/frames.h"
#include "sim_block_check.h"
#include "sim_frames.h"

namespace {
// Five bytes in all once the trailer is on.
std::vector<std::uint8_t> StatusReply(std::uint8_t address, std::uint8_t code, std::uint8_t status)
{
    std::vector<std::uint8_t> r = {address, code, status};
    AppendTrailer(r);
    return r;
}
}  // namespace

DeviceParams ExampleDeviceParams()
{
    DeviceParams p;
    p.rs485Baud = 9600;
    p.rs485StopBits = 1;
    p.rs485Addr = 1;
    p.rs232Baud = 9600;
    p.rs232StopBits = 1;
    p.rs232Addr = 1;
    p.hartAddr[0] = 0;
    for (int i = 1; i < DEVICE_HART_CHANNELS; ++i)
        p.hartAddr[i] = 0xFF;
    p.hartInterval = 25;
    p.hartDataSel = 0x0001;
    p.hartPreambles = 5;
    p.extendedModes = 1;
    // Sealed last, because a field changed afterwards would no longer agree with the block's CRC.
    SealDeviceParams(p);
    return p;
}

// The fixed indexes below are not checked against the frame's size; they rely on the assembler's
// 13 or 49 bytes.
SimAnswer HandleRequest(SimGateway& gateway, const std::vector<std::uint8_t>& frame)
{
    if (IsModbusRequest(frame))
        return HandleModbusRequest(gateway, frame);
    SimAnswer a;
    std::uint8_t to = frame[7];
    // Address 0 is answered too, and replies carry the gateway's own address: a gateway at 5
    // answers a request to 0 with 5 as first byte.
    if (to != gateway.address && to != 0) {
        a.note = "for address " + std::to_string(to) + ", not answered";
        return a;
    }
    // Comes after the address check, so a damaged request for another address stays unanswered.
    if (!TrailerMatches(frame)) {
        a.note = "request trailer wrong";
        a.reply = StatusReply(gateway.address, SIM_REPLY_CRC_ERROR, 0x00);
        return a;
    }
    // This refusal carries the write command's code even when the request was a read.
    if (frame[9] != 0x00 || frame[10] != DEVICE_PARAMS_SIZE) {
        a.note = "block address/length bytes not 00 24";
        a.reply = StatusReply(gateway.address, CMD_WRITE_PARAMS, SIM_STATUS_BAD_ADDRESS);
        return a;
    }
    if (frame[8] == CMD_READ_PARAMS) {
        a.reply = {gateway.address, CMD_READ_PARAMS, SIM_STATUS_OK};
        a.reply.resize(READ_REPLY_PAYLOAD_OFFSET + DEVICE_PARAMS_SIZE);
        EncodeDeviceParams(gateway.block, a.reply.data() + READ_REPLY_PAYLOAD_OFFSET);
        AppendTrailer(a.reply);
        a.readReply = true;
        a.note = "read";
        return a;
    }
    // The assembler lets only two commands through, so what is not a read is a write. The check
    // needs the old block for comparison, so gateway.block is replaced only after it passes.
    DeviceParams written = DecodeDeviceParams(frame.data() + FRAME_HEADER_SIZE);
    std::string refusal = CheckWrittenBlock(written, gateway.block);
    if (!refusal.empty()) {
        a.note = "block refused: " + refusal;
        a.reply = StatusReply(gateway.address, CMD_WRITE_PARAMS, SIM_STATUS_BAD_PARAMS);
        return a;
    }
    gateway.block = written;
    a.stored = true;
    a.note = "block stored";
    a.reply = StatusReply(gateway.address, CMD_WRITE_PARAMS, SIM_STATUS_OK);
    return a;
}

// Digits gather in a local array, so block changes only when all 72 are there.
bool ParseBlockHex(const std::string& text, DeviceParams& block, std::string& error)
{
    std::uint8_t bytes[DEVICE_PARAMS_SIZE] = {};
    int digits = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ':' || c == ',')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            error = std::string("not a hex digit: '") + c + "'";
            return false;
        }
        // Checked before storing, which keeps digits / 2 inside the array.
        if (digits >= 2 * DEVICE_PARAMS_SIZE) {
            error = "more than 36 bytes";
            return false;
        }
        int v = std::isdigit(static_cast<unsigned char>(c))
                    ? c - '0'
                    : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        // The first digit of a pair moves up when the second arrives: 1 then F gives 0x01, then
        // 0x1F. Separators do not count, so they may even stand inside a pair.
        bytes[digits / 2] = static_cast<std::uint8_t>((bytes[digits / 2] << 4) | v);
        ++digits;
    }
    if (digits != 2 * DEVICE_PARAMS_SIZE) {
        error = "expected 36 bytes (72 hex digits), got " + std::to_string(digits) + " digits";
        return false;
    }
    block = DecodeDeviceParams(bytes);
    return true;
}
