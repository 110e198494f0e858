#include "link/reply_judgement.h"

#include "link/crc16.h"
#include "texts/texts.h"

namespace {
// Gateway error replies: byte 1, and for 0xFE the code in byte 2.
constexpr std::uint8_t XFER_REPLY_BAD_CRC = 0x81;
constexpr std::uint8_t XFER_REPLY_ERROR = 0xFE;
struct GatewayError {
    std::uint8_t code;
    TextKey message;
};
constexpr GatewayError kGatewayErrors[] = {
    {0x66, TextKey::MsgWrongParamAddress},
    {0x67, TextKey::MsgParamCheckFailed},
};
}  // namespace

namespace {
void Keep(ReplyStore& store, std::uint8_t b)
{
    if (store.count < store.size)
        store.response[store.count++] = b;
}

// The held-back start was no copy after all: it is the reply's start.
void ReleaseHeld(ReplyStore& store)
{
    store.echoRuledOut = true;
    for (std::size_t k = 0; k < store.echoZeros; ++k)
        Keep(store, 0x00);
    for (std::size_t k = 0; k < store.echoHeld; ++k)
        Keep(store, store.echoOf[k]);
    store.echoZeros = 0;
    store.echoHeld = 0;
}

bool EchoPossible(const ReplyStore& store)
{
    return store.echoOf && store.echoLength != 0 && !store.echoRuledOut;
}

// An RS485 driver turning its line round often delivers a zero byte; before
// a copy of the request it is held back with the copy and dropped with it.
// Only there: the gateway's own address (1..247) never is 0, but a zero that
// is not followed by a copy is still stored, as it would be without echoOf.
bool HeldAsLineNoise(const ReplyStore& store, std::uint8_t b)
{
    return b == 0x00 && store.echoHeld == 0 && store.echoOf[0] != 0x00;
}
}  // namespace

void StoreReplyBytes(ReplyStore& store, const std::uint8_t* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        if (!store.synchronised && b >= XFER_NOISE_MIN)
            continue;
        store.synchronised = true;
        if (EchoPossible(store)) {
            if (HeldAsLineNoise(store, b)) {
                ++store.echoZeros;
                continue;
            }
            if (b == store.echoOf[store.echoHeld]) {
                if (++store.echoHeld == store.echoLength) {
                    // The whole request came back: the reply starts afresh after
                    // it, and may be yet another copy.
                    store.echoDropped = true;
                    ++store.echoCopies;
                    store.echoHeld = 0;
                    store.echoZeros = 0;
                    store.synchronised = false;
                }
                continue;
            }
            ReleaseHeld(store);
        }
        Keep(store, b);
    }
}

void EndReplyBytes(ReplyStore& store)
{
    if (EchoPossible(store) && (store.echoHeld != 0 || store.echoZeros != 0))
        ReleaseHeld(store);
}

ReplyVerdict JudgeReply(const std::uint8_t* response, std::size_t count)
{
    if (count == 0)
        return {XFER_NO_REPLY, Text(TextKey::MsgNoReply), 0};
    if (count < 4)
        return {XFER_FAILED, Text(TextKey::MsgReplyTooShort), 0};

    // Surplus bytes after a frame (a pass that overshot, noise after a short
    // error reply) are dropped: the longest prefix with a valid trailer wins.
    std::size_t len = count;
    while (len >= 4 && !CrcTrailerMatches(response, len))
        --len;
    if (len < 4)
        return {XFER_FAILED, Text(TextKey::MsgReplyCrc), 0};
    const DWORD accepted = static_cast<DWORD>(len);

    if (response[1] == XFER_REPLY_BAD_CRC)
        return {XFER_FAILED, Text(TextKey::MsgRequestCrc), accepted};
    if (response[1] == XFER_REPLY_ERROR) {
        for (const GatewayError& e : kGatewayErrors)
            if (response[2] == e.code)
                return {XFER_FAILED, Text(e.message), accepted};
    }
    return {XFER_OK, nullptr, accepted};
}
