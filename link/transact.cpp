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

DWORD Transact(CSerialPort& port, std::uint8_t* request, DWORD requestLength, std::uint8_t* response,
               std::size_t responseSize, DWORD expectedLength, DWORD* acceptedLength)
{
    const char* message = nullptr;
    const DWORD result = TransactQuietly(port, request, requestLength, response, responseSize, expectedLength,
                                         acceptedLength, &message);
    // Shown after the port work of the exchange is over.
    if (message)
        AppMessageBox(message, MB_ICONEXCLAMATION);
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
    const std::int64_t start = MonotonicMs();

    ReplyStore store{response, responseSize};
    if (expectedLength != 0) {
        std::int32_t elapsed = 0;
        for (;;) {
            if (elapsed > deadline)
                break;
            std::uint8_t chunk[XFER_MAX_CHUNK];
            const std::size_t room = responseSize - store.count;
            const int want = static_cast<int>(
                std::min<std::size_t>({static_cast<std::size_t>(SerialBytesWaiting(port)),
                                       static_cast<std::size_t>(XFER_MAX_CHUNK), room}));
            const int got = SerialReadNow(port, chunk, want);
            StoreReplyBytes(store, chunk, got > 0 ? static_cast<std::size_t>(got) : 0);
            SleepMs(10);
            elapsed = static_cast<std::int32_t>(MonotonicMs() - start);
            if (store.count >= expectedLength)
                break;
        }
    }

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
