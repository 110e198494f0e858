#include "link/transact.h"

#include <algorithm>
#include <utility>

#include "link/crc16.h"
#include "link/reply_judgement.h"
#include "link/serial_io.h"
#include "platform/app_message_box.h"
#include "platform/clock.h"

namespace {

TransactTrace& Trace()
{
    static TransactTrace trace;
    return trace;
}

}  // namespace

std::int32_t TransactDeadlineMs(float bitsPerChar, DWORD baudRate, DWORD expectedLength)
{
    const double msPerChar = static_cast<double>(bitsPerChar) * 1000.0 / baudRate;
    const double wait = expectedLength * msPerChar + 256.0;
    // Saturate instead of overflowing: only an unusable rate (0) gets near the limit.
    const double limit = 2147483647.0 - 500.0;
    const std::int32_t base = wait >= limit || wait != wait ? static_cast<std::int32_t>(limit)
                                                            : static_cast<std::int32_t>(wait);
    return base + 500;
}

std::int32_t TransactWireTimeMs(float bitsPerChar, DWORD baudRate, DWORD length)
{
    // Only an unusable rate (0) gives no finite time; it adds nothing then.
    const double ms = length * static_cast<double>(bitsPerChar) * 1000.0 / baudRate;
    return ms >= 0.0 && ms < 2147483647.0 ? static_cast<std::int32_t>(ms + 0.999999) : 0;
}

std::string ExchangeFailureText(const CSerialPort& port, const char* message)
{
    if (port.m_bGone)
        return SerialGoneText(port.m_strName);
    return message ? message : "";
}

DWORD Transact(CSerialPort& port, std::uint8_t* request, DWORD requestLength, std::uint8_t* response,
               std::size_t responseSize, DWORD expectedLength, DWORD* acceptedLength)
{
    const char* message = nullptr;
    const DWORD result = TransactQuietly(port, request, requestLength, response, responseSize, expectedLength,
                                         acceptedLength, &message);
    // Shown after the port work of the exchange is over.
    if (result != XFER_OK)
        AppMessageBox(ExchangeFailureText(port, message), MB_ICONEXCLAMATION);
    return result;
}

DWORD TransactQuietly(CSerialPort& port, std::uint8_t* request, DWORD requestLength, std::uint8_t* response,
                      std::size_t responseSize, DWORD expectedLength, DWORD* acceptedLength,
                      const char** message)
{
    SleepMs(2);
    SerialPurge(port);
    SerialClearErrors(port);

    if (requestLength >= 2)
        SealCrcTrailer(request, requestLength);
    if (Trace())
        Trace()(FrameKind::Sent, request, requestLength);

    // A failed write is not reported on its own: it ends, like silence, in the deadline.
    SerialWriteAll(port, request, requestLength);
    SerialClearErrors(port);

    const std::int32_t deadline = TransactDeadlineMs(port.m_fBitsPerChar, port.m_dwBaudRate, expectedLength);
    // An echoing adapter's copy of the request takes its own time on the wire
    // before the reply begins.
    const std::int32_t echoTime = TransactWireTimeMs(port.m_fBitsPerChar, port.m_dwBaudRate, requestLength);
    // A copy may still be arriving when the deadline comes (49 bytes at 600
    // baud with a parity bit take longer than a 5-byte reply's deadline): while
    // bytes of it come, the reply's deadline is counted from where the copy
    // will end. Never past two copies' wire time twice over, so that a line
    // repeating the request without end cannot hold the exchange.
    std::int64_t echoLimit = 0;
    const std::int64_t echoLimitMax = std::int64_t{deadline} + 4 * std::int64_t{echoTime};
    const std::int64_t start = MonotonicMs();

    ReplyStore store{response, responseSize};
    store.echoOf = request;
    store.echoLength = requestLength;
    if (expectedLength != 0) {
        std::int32_t elapsed = 0;
        for (;;) {
            if (elapsed > std::max(std::int64_t{deadline} + (store.echoDropped ? echoTime : 0), echoLimit))
                break;
            std::uint8_t chunk[XFER_MAX_CHUNK];
            const std::size_t room = responseSize - store.count;
            const int want = static_cast<int>(
                std::min<std::size_t>({static_cast<std::size_t>(SerialBytesWaiting(port)),
                                       static_cast<std::size_t>(XFER_MAX_CHUNK), room}));
            const int got = SerialReadNow(port, chunk, want);
            const std::size_t heldBefore = store.echoHeld;
            const std::size_t copiesBefore = store.echoCopies;
            StoreReplyBytes(store, chunk, got > 0 ? static_cast<std::size_t>(got) : 0);
            // Nothing more will come from a device that is gone.
            if (port.m_bGone)
                break;
            SleepMs(10);
            elapsed = static_cast<std::int32_t>(MonotonicMs() - start);
            if (store.echoHeld > heldBefore || store.echoCopies > copiesBefore) {
                const DWORD toCome = static_cast<DWORD>(store.echoHeld == 0 ? 0 : requestLength - store.echoHeld);
                const std::int64_t limit = std::int64_t{elapsed} +
                                           TransactWireTimeMs(port.m_fBitsPerChar, port.m_dwBaudRate, toCome) +
                                           deadline;
                echoLimit = std::max(echoLimit, std::min(limit, echoLimitMax));
            }
            if (store.count >= expectedLength)
                break;
        }
    }
    EndReplyBytes(store);

    for (std::size_t k = 0; Trace() && k < store.echoCopies; ++k)
        Trace()(FrameKind::Echo, request, requestLength);
    if (Trace())
        Trace()(FrameKind::Received, response, store.count);

    const ReplyVerdict v = JudgeReply(response, store.count);
    if (acceptedLength)
        *acceptedLength = v.accepted;
    if (message)
        *message = v.message;
    return v.result;
}

void SetTransactTrace(TransactTrace trace) { Trace() = std::move(trace); }

void TraceFrame(FrameKind kind, const std::uint8_t* data, std::size_t n)
{
    if (Trace())
        Trace()(kind, data, n);
}
