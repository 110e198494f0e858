/*
 * Turns one finished reply into the timed pieces that go out on the line. The steps build on each
 * other: the reply is cut and resealed, its trailer damaged, noise and surplus bytes put around
 * it, and the result split. Nothing is sent here; the caller gets the bytes with the pause due
 * before each piece.
 */
#include "sim_faults.h"

#include <algorithm>

#include "sim_frames.h"

namespace {
constexpr std::uint8_t NOISE_FIRST = 0xF8;  // the tool drops such bytes before a reply
constexpr std::uint8_t TRAILING_FIRST = 0x55;
}  // namespace

std::vector<ReplyPiece> ShapeReply(std::vector<std::uint8_t> reply, bool readReply,
                                   const SimFaults& faults)
{
    if (faults.silent || reply.empty())
        return {};

    // The count includes the new trailer: 10 keeps 8 bytes and appends 2. Below 3 there is no room
    // for data and a trailer, so the reply is simply cut.
    if (readReply && faults.shortRead > 0 &&
        static_cast<std::size_t>(faults.shortRead) < reply.size()) {
        std::size_t n = static_cast<std::size_t>(faults.shortRead);
        if (n >= 3) {
            reply.resize(n - 2);
            AppendTrailer(reply);
        } else {
            reply.resize(n);
        }
    }
    // Runs after the cut, which would otherwise replace the damaged trailer with a valid one.
    if (faults.badTrailer && reply.size() >= 2) {
        reply[reply.size() - 2] ^= 0xA5;
        reply[reply.size() - 1] ^= 0x5A;
    }

    std::vector<std::uint8_t> wire;
    for (int i = 0; i < faults.noise; ++i)
        wire.push_back(static_cast<std::uint8_t>(NOISE_FIRST + i % 8));
    std::size_t replyStart = wire.size();
    wire.insert(wire.end(), reply.begin(), reply.end());
    for (int i = 0; i < faults.trailing; ++i) {
        // Never let the surplus complete a longer frame with a valid trailer:
        // the reply must stay the longest valid one.
        std::uint8_t b = TRAILING_FIRST;
        // The probe starts at replyStart, leaving the noise out. At most one value of b can
        // complete a trailer, so one step, 0x55 to 0x56, is enough.
        for (;;) {
            std::vector<std::uint8_t> probe(wire.begin() + static_cast<std::ptrdiff_t>(replyStart),
                                            wire.end());
            probe.push_back(b);
            if (!TrailerMatches(probe))
                break;
            ++b;
        }
        wire.push_back(b);
    }

    // Capped at one piece per byte, so no piece is empty.
    std::size_t pieces = static_cast<std::size_t>(std::max(1, faults.split));
    pieces = std::min(pieces, wire.size());
    std::vector<ReplyPiece> out;
    std::size_t at = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        // Multiplying before dividing spreads the remainder and ends exactly at the last byte: 10
        // bytes in 3 pieces end at 3, 6 and 10.
        std::size_t end = wire.size() * (k + 1) / pieces;
        ReplyPiece piece;
        piece.bytes.assign(wire.begin() + static_cast<std::ptrdiff_t>(at),
                           wire.begin() + static_cast<std::ptrdiff_t>(end));
        piece.gapBeforeMs = k == 0 ? faults.replyDelayMs : faults.splitGapMs;
        out.push_back(std::move(piece));
        at = end;
    }
    return out;
}
