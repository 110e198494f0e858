#pragma once
// Misbehaviour on purpose, so that the tool's error paths can be exercised
// over a real line.
#include <cstdint>
#include <vector>

struct SimFaults {
    int noise = 0;          // bytes of 0xF8..0xFF before the reply
    int trailing = 0;       // bytes after the reply
    bool silent = false;    // no reply at all
    bool badTrailer = false;
    int split = 0;          // send the reply in this many writes
    int splitGapMs = 30;    // pause between those writes
    int shortRead = 0;      // a read reply cut to this many bytes, trailer made valid again
    int replyDelayMs = 0;   // pause before the reply
    int echoes = 0;         // copies of the request handed back before the reply (0: as --echo says)
};

struct ReplyPiece {
    std::vector<std::uint8_t> bytes;
    int gapBeforeMs = 0;
};

// The reply as it will go out under the faults; empty when nothing is sent.
// readReply tells whether reply is a successful read reply (the only one
// that shortRead cuts).
std::vector<ReplyPiece> ShapeReply(std::vector<std::uint8_t> reply, bool readReply,
                                   const SimFaults& faults);
