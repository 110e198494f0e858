#pragma once
// What the exchange makes of the bytes that arrive for a reply: which it
// keeps and what it concludes. No port here, so it can be tested and fuzzed
// on bytes alone; Transact does the line's part around it.
#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

constexpr DWORD XFER_NO_REPLY = 0x10;
constexpr DWORD XFER_FAILED = 0x20;
constexpr DWORD XFER_OK = 0x30;

// Bytes 0xF8..0xFF are what an idle RS485 line tends to deliver while the
// driver turns round; none of them can start a reply (the address comes first).
constexpr std::uint8_t XFER_NOISE_MIN = 0xF8;

// The reply as it is being stored.
struct ReplyStore {
    std::uint8_t* response;     // the caller's buffer
    std::size_t size;           // its room
    std::size_t count = 0;      // bytes stored so far
    bool synchronised = false;  // a byte that can start a reply has come
    // An echoing half-duplex adapter hands the request back before the reply.
    // With echoOf set, every whole copy of it at the start is dropped (a
    // faulty adapter or line may hand it back twice: a copy is never the
    // gateway's answer); a partial copy, or a reply that only starts like the
    // request, is stored as it came.
    const std::uint8_t* echoOf = nullptr;
    std::size_t echoLength = 0;
    std::size_t echoHeld = 0;   // bytes matching the request so far, held back
    std::size_t echoZeros = 0;  // zero bytes held back right before those
    std::size_t echoCopies = 0; // whole copies dropped so far
    bool echoDropped = false;   // at least one whole copy came first and was dropped
    bool echoRuledOut = false;  // the bytes are no copy; nothing more is held back
};

// Stores the bytes of one read pass: noise before the first byte that can
// start a reply is dropped, everything after it is kept as it came (whole
// copies of echoOf at the start excepted, each with the noise and the zero
// bytes right before it, and the noise after the last). Never stores more
// than store.size bytes (the rest of bytes is dropped).
void StoreReplyBytes(ReplyStore& store, const std::uint8_t* bytes, std::size_t n);

// Ends the storing: a partial copy of the request still held back is stored
// as the start of the reply, as it would have been without echoOf.
void EndReplyBytes(ReplyStore& store);

struct ReplyVerdict {
    DWORD result;         // XFER_OK, XFER_FAILED or XFER_NO_REPLY
    const char* message;  // what to show; nullptr when there is nothing to tell
    DWORD accepted;       // length of the frame that passed the CRC test; 0 when none did
};

// Judges the stored reply: nothing is no reply, under 4 bytes or no prefix
// with a valid trailer is a failure; surplus bytes after the longest valid
// frame are dropped; the gateway's error replies (bad request CRC, refused
// block) are failures with their messages.
ReplyVerdict JudgeReply(const std::uint8_t* response, std::size_t count);
