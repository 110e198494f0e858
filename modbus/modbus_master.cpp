#include "modbus/modbus_master.h"

#include <algorithm>
#include <cmath>

#include "link/reply_judgement.h"
#include "link/serial_io.h"
#include "link/transact.h"
#include "platform/clock.h"

namespace {
// Room for the longest reply and a stray frame of the same size after it:
// whatever comes beyond is judged as it stands.
constexpr std::size_t kReplyRoom = 2 * ModbusReplySize(MODBUS_COUNT_MAX);

// Bounds of a pause between two looks at the line.
constexpr std::int64_t kShortestNapUs = 250;
constexpr std::int64_t kLongestNapUs = 20000;

// When the last read on a port ended, so that the next request keeps the
// silence of 3.5 characters a MODBUS device needs between frames. One port at
// a time does MODBUS reads in a program of ours.
struct LastRead {
    SerialHandle handle = SERIAL_NO_HANDLE;
    std::int64_t endMs = 0;
};
LastRead& LastReadOnLine()
{
    static LastRead last;
    return last;
}

// The bytes may still become the reply to read: its address, then its
// function or its exception.
bool CouldBeTheReply(const ModbusRead& read, const std::uint8_t* bytes, std::size_t n)
{
    if (n == 0 || bytes[0] != static_cast<std::uint8_t>(read.address))
        return false;
    const auto function = static_cast<std::uint8_t>(read.function);
    return n < 2 || bytes[1] == function || bytes[1] == (function | MODBUS_EXCEPTION_BIT);
}
}  // namespace

std::int32_t ModbusDeadlineMs(float bitsPerChar, std::uint32_t baudRate, long count)
{
    return TransactDeadlineMs(bitsPerChar, baudRate, static_cast<DWORD>(ModbusReplySize(count)));
}

std::int32_t ModbusSilenceMs(float bitsPerChar, std::uint32_t baudRate)
{
    const double ms = 3.5 * static_cast<double>(bitsPerChar) * 1000.0 / baudRate;
    // Only an unusable rate (0) gives no finite time.
    if (!(ms < 60000.0))
        return 60000;
    return std::max(static_cast<std::int32_t>(std::ceil(ms)), std::int32_t{2});
}

ModbusReply ModbusReadRegisters(CSerialPort& port, const ModbusRead& read)
{
    std::uint8_t request[MODBUS_READ_REQUEST_SIZE];
    BuildModbusRead(read, request);

    const std::int32_t silence = ModbusSilenceMs(port.m_fBitsPerChar, port.m_dwBaudRate);
    // Right after the last read's reply, a device would take the request for
    // more of that frame.
    LastRead& last = LastReadOnLine();
    if (last.handle == port.m_hCom) {
        const std::int64_t quiet = MonotonicMs() - last.endMs;
        if (quiet >= 0 && quiet < silence)
            SleepMs(static_cast<int>(silence - quiet));
    }

    SerialPurge(port);
    SerialClearErrors(port);
    TraceFrame(FrameKind::Sent, request, sizeof request);
    // A failed write is not reported on its own: it ends, like silence, in the deadline.
    SerialWriteAll(port, request, sizeof request);
    SerialClearErrors(port);

    const float bits = port.m_fBitsPerChar;
    const DWORD baud = port.m_dwBaudRate;
    const std::int32_t deadline = ModbusDeadlineMs(bits, baud, read.count);
    // An echoing adapter's copy of the request takes its own wire time before
    // the reply; while a copy is arriving the deadline runs from its end, never
    // past four copies' time beyond the deadline (the gateway exchange's rule).
    const std::int32_t echoTime = TransactWireTimeMs(bits, baud, MODBUS_READ_REQUEST_SIZE);
    const std::int64_t echoLimitMax = std::int64_t{deadline} + 4 * std::int64_t{echoTime};
    std::int64_t echoLimit = 0;

    std::uint8_t response[kReplyRoom];
    ReplyStore store{response, sizeof response};
    store.echoOf = request;
    store.echoLength = MODBUS_READ_REQUEST_SIZE;

    const std::int64_t start = MonotonicMs();
    std::int64_t lastBytes = start;
    for (;;) {
        std::uint8_t chunk[XFER_MAX_CHUNK];
        const std::size_t room = store.size - store.count;
        const int want = static_cast<int>(std::min<std::size_t>(
            {static_cast<std::size_t>(SerialBytesWaiting(port)), static_cast<std::size_t>(XFER_MAX_CHUNK), room}));
        const int got = SerialReadNow(port, chunk, want);
        const std::size_t heldBefore = store.echoHeld;
        const std::size_t copiesBefore = store.echoCopies;
        StoreReplyBytes(store, chunk, got > 0 ? static_cast<std::size_t>(got) : 0);
        // Nothing more will come from a device that is gone.
        if (port.m_bGone)
            break;
        const std::int64_t now = MonotonicMs();
        const std::int64_t elapsed = now - start;
        if (got > 0)
            lastBytes = now;
        if (store.echoHeld > heldBefore || store.echoCopies > copiesBefore) {
            const DWORD toCome =
                static_cast<DWORD>(store.echoHeld == 0 ? 0 : MODBUS_READ_REQUEST_SIZE - store.echoHeld);
            const std::int64_t limit = elapsed + TransactWireTimeMs(bits, baud, toCome) + deadline;
            echoLimit = std::max(echoLimit, std::min(limit, echoLimitMax));
        }

        // The frame's end by its own length.
        const std::size_t frameEnd = ModbusFrameLength(read, response, store.count);
        if ((frameEnd != 0 && store.count >= frameEnd) || store.count >= store.size)
            break;
        // By silence after bytes: only bytes that cannot become the reply end
        // there. A USB adapter hands a frame over in chunks a few ms apart,
        // longer than 3.5 characters at high rates; the reply's own bytes wait
        // for their length or the deadline.
        if (store.count > 0 && now - lastBytes >= silence && !CouldBeTheReply(read, response, store.count))
            break;
        const std::int64_t limit = std::max(std::int64_t{deadline} + (store.echoDropped ? echoTime : 0), echoLimit);
        if (elapsed > limit)
            break;

        // Asleep between looks, never spinning: for the wire time of what is
        // still to come (so that the end is seen soon after it comes, with few
        // looks on the way), at most 20 ms; after bytes that cannot be the
        // reply, for the silence that ends them.
        const std::size_t expected = frameEnd != 0 ? frameEnd : ModbusReplySize(read.count);
        const std::size_t toCome = expected > store.count ? expected - store.count : 1;
        const double toComeUs = baud != 0 ? static_cast<double>(toCome) * bits * 1e6 / baud : kLongestNapUs;
        std::int64_t napUs = static_cast<std::int64_t>(std::min(toComeUs, double{kLongestNapUs}));
        if (store.count > 0 && !CouldBeTheReply(read, response, store.count))
            napUs = std::int64_t{silence} * 1000 - (now - lastBytes) * 1000;
        napUs = std::clamp<std::int64_t>(napUs, kShortestNapUs, kLongestNapUs);
        napUs = std::min(napUs, std::max<std::int64_t>((limit - elapsed + 1) * 1000, kShortestNapUs));
        SleepUs(napUs);
    }
    EndReplyBytes(store);
    last = {port.m_hCom, MonotonicMs()};

    for (std::size_t k = 0; k < store.echoCopies; ++k)
        TraceFrame(FrameKind::Echo, request, sizeof request);
    TraceFrame(FrameKind::Received, response, store.count);

    if (port.m_bGone) {
        ModbusReply gone;
        gone.outcome = ModbusOutcome::PortGone;
        return gone;
    }
    return JudgeModbusReply(read, response, store.count);
}
