#include "link/transact.h"

#include <algorithm>
#include <utility>

#include "link/crc16.h"
#include "link/serial_io.h"
#include "platform/app_message_box.h"
#include "platform/clock.h"

namespace {

TransactTrace& Trace()
{
    static TransactTrace trace;
    return trace;
}

// Bytes 0xF8..0xFF are what an idle RS485 line tends to deliver while the
// driver turns round; none of them can start a reply (the address comes first).
constexpr std::uint8_t XFER_NOISE_MIN = 0xF8;

// Gateway error replies: byte 1, and for 0xFE the code in byte 2.
constexpr std::uint8_t XFER_REPLY_BAD_CRC = 0x81;
constexpr std::uint8_t XFER_REPLY_ERROR = 0xFE;
struct GatewayError {
    std::uint8_t code;
    const char* message;
};
constexpr GatewayError kGatewayErrors[] = {
    {0x66, "错误的参数地址！"},
    {0x67, "参数检查错误！"},
};

struct Verdict {
    DWORD result;
    const char* message;  // nullptr when there is nothing to tell
};

Verdict Validate(const std::uint8_t* response, std::size_t count, DWORD* accepted)
{
    if (count == 0)
        return {XFER_NO_REPLY, "从机没有响应"};
    if (count < 4)
        return {XFER_FAILED, "数据接收错误（小于4字节）！"};

    // Surplus bytes after a frame (a pass that overshot, noise after a short
    // error reply) are dropped: the longest prefix with a valid trailer wins.
    std::size_t len = count;
    while (len >= 4 && !CrcTrailerMatches(response, len))
        --len;
    if (len < 4)
        return {XFER_FAILED, "数据接收错误（CRC错误）！"};
    *accepted = static_cast<DWORD>(len);

    if (response[1] == XFER_REPLY_BAD_CRC)
        return {XFER_FAILED, "数据发送错误（从机收到的CRC错误）！"};
    if (response[1] == XFER_REPLY_ERROR) {
        for (const GatewayError& e : kGatewayErrors)
            if (response[2] == e.code)
                return {XFER_FAILED, e.message};
    }
    return {XFER_OK, nullptr};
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
    DWORD accepted = 0;

    SleepMs(2);
    SerialPurge(port);
    SerialClearErrors(port);

    if (requestLength >= 2)
        SealCrcTrailer(request, requestLength);
    if (Trace())
        Trace()(true, request, requestLength);

    // A failed write is not reported on its own: it ends, like silence, in the deadline.
    SerialWriteAll(port, request, requestLength);
    SerialClearErrors(port);

    const std::int32_t deadline = TransactDeadlineMs(port.m_fBitsPerChar, port.m_dwBaudRate, expectedLength);
    const std::int64_t start = MonotonicMs();

    std::size_t count = 0;
    if (expectedLength != 0) {
        bool synchronised = false;
        std::int32_t elapsed = 0;
        for (;;) {
            if (elapsed > deadline)
                break;
            std::uint8_t chunk[XFER_MAX_CHUNK];
            const std::size_t room = responseSize - count;
            const int want = static_cast<int>(
                std::min<std::size_t>({static_cast<std::size_t>(SerialBytesWaiting(port)),
                                       static_cast<std::size_t>(XFER_MAX_CHUNK), room}));
            const int got = SerialReadNow(port, chunk, want);
            for (int i = 0; i < got; ++i) {
                if (!synchronised && chunk[i] >= XFER_NOISE_MIN)
                    continue;
                synchronised = true;
                response[count++] = chunk[i];
            }
            SleepMs(10);
            elapsed = static_cast<std::int32_t>(MonotonicMs() - start);
            if (count >= expectedLength)
                break;
        }
    }

    if (Trace())
        Trace()(false, response, count);

    const Verdict v = Validate(response, count, &accepted);
    if (acceptedLength)
        *acceptedLength = accepted;
    if (v.message)
        AppMessageBox(v.message, MB_ICONEXCLAMATION);
    return v.result;
}

void SetTransactTrace(TransactTrace trace) { Trace() = std::move(trace); }
