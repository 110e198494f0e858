// Arbitrary bytes as what the line delivers after a request: stored pass by
// pass as the exchange stores them, judged, and taken as a read reply.
// Input: byte 0 the expected length (low 6 bits; bit 7: a read request was
// sent, whose echo may come first), byte 1 the buffer's room, then passes,
// each a length byte and that many bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/crc16.h"
#include "link/reply_judgement.h"
#include "link/transact.h"
#include "protocol/device_commands.h"
#include "protocol/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t expected = data[0] % 64;
    // Mostly the read's own buffer; sometimes a tiny one, to test the bound.
    const std::size_t room = data[1] < 32 ? data[1] : REPLY_BUFFER_SIZE;
    // Exactly room bytes on the heap: a store past it is an AddressSanitizer report.
    std::vector<std::uint8_t> response(room);
    ReplyStore store{response.data(), room};
    std::uint8_t request[READ_REQUEST_SIZE];
    BuildReadRequest(request, 1);
    SealCrcTrailer(request, READ_REQUEST_SIZE);
    const bool echoable = (data[0] & 0x80) != 0;
    if (echoable) {
        store.echoOf = request;
        store.echoLength = READ_REQUEST_SIZE;
    }
    std::vector<std::uint8_t> fed;

    std::size_t at = 2;
    while (at < size && store.count < expected) {
        std::size_t pass = data[at++];
        pass = std::min<std::size_t>({pass, size - at, static_cast<std::size_t>(XFER_MAX_CHUNK),
                                      room - store.count});
        StoreReplyBytes(store, data + at, pass);
        fed.insert(fed.end(), data + at, data + at + pass);
        at += pass;
        if (room == store.count)
            break;
    }
    EndReplyBytes(store);
    Check(store.count <= room, "never more than the room");
    Check(store.count == 0 || response[0] < XFER_NOISE_MIN, "a stored reply never starts with noise");

    // How the bytes were split into passes changes nothing.
    std::vector<std::uint8_t> once(room);
    ReplyStore whole{once.data(), room};
    whole.echoOf = store.echoOf;
    whole.echoLength = store.echoLength;
    StoreReplyBytes(whole, fed.data(), fed.size());
    EndReplyBytes(whole);
    Check(whole.count == store.count && once == response, "passes store as one piece does");
    Check(whole.echoDropped == store.echoDropped, "passes find the echo as one piece does");

    // Only whole copies of the request at the start are dropped, each after
    // the noise and zero bytes before it; what follows the last is stored
    // exactly as without the request, so a copy is never taken for the reply.
    if (echoable) {
        std::size_t after = 0;
        for (std::size_t k = 0; k < store.echoCopies; ++k) {
            while (after < fed.size() && (fed[after] >= XFER_NOISE_MIN || fed[after] == 0x00))
                ++after;
            Check(fed.size() - after >= READ_REQUEST_SIZE &&
                      std::equal(request, request + READ_REQUEST_SIZE, fed.begin() + static_cast<long>(after)),
                  "each dropped echo is the whole request");
            after += READ_REQUEST_SIZE;
        }
        Check(store.echoDropped == (store.echoCopies != 0), "dropped exactly when a copy was");
        std::vector<std::uint8_t> plainBytes(room);
        ReplyStore plain{plainBytes.data(), room};
        StoreReplyBytes(plain, fed.data() + after, fed.size() - after);
        Check(plain.count == store.count && plainBytes == response, "after the copies, no change");
        Check(store.count < READ_REQUEST_SIZE || !std::equal(request, request + READ_REQUEST_SIZE, response.begin()),
              "a whole copy of the request is never the reply");
    }

    const ReplyVerdict v = JudgeReply(response.data(), store.count);
    Check(v.result == XFER_OK || v.result == XFER_FAILED || v.result == XFER_NO_REPLY, "known result");
    Check((v.result == XFER_NO_REPLY) == (store.count == 0), "no reply exactly when nothing was stored");
    Check((v.message == nullptr) == (v.result == XFER_OK), "a message exactly for a failure");
    Check(v.accepted <= store.count, "accepted frame lies within the stored bytes");
    Check(v.accepted == 0 || v.accepted >= 4, "an accepted frame has at least 4 bytes");
    if (v.accepted != 0) {
        Check(CrcTrailerMatches(response.data(), v.accepted), "accepted frame has a valid trailer");
        for (std::size_t len = v.accepted + 1; len <= store.count; ++len)
            Check(!CrcTrailerMatches(response.data(), len), "the longest valid frame is accepted");
    }
    if (v.result != XFER_OK)
        return 0;
    Check(v.accepted >= 4, "a passed reply has a frame");

    DeviceParams block{};
    block.rs485Addr = 0x5A;
    const DeviceParams before = block;
    const char* refusal = TakeReadReply(response.data(), v.accepted, block);
    if (v.accepted < static_cast<DWORD>(READ_REPLY_SIZE)) {
        Check(refusal != nullptr, "a short frame is no block");
        Check(block == before, "a refused reply leaves the block alone");
    } else {
        Check(refusal == nullptr, "a whole frame is a block");
        Check(block == DecodeDeviceParams(response.data() + READ_REPLY_PAYLOAD_OFFSET), "block from the frame");
    }
    return 0;
}
