/*
 * Builds the text line of a traced frame: time stamp, direction word and byte count first, then
 * the bytes in hex.
 */
#include "link/frame_trace.h"

#include <ctime>

std::string TraceTimeStamp(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    const std::time_t secs = system_clock::to_time_t(when);
    const long ms = static_cast<long>(duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000);
    // Starts empty, so that a failed time conversion still leaves a terminated string and the
    // result is just ".007".
    char stamp[32] = "";
    // localtime's buffer is shared, but everything here runs on one thread.
    if (const std::tm* local = std::localtime(&secs))
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", local);
    // Pads the milliseconds to three digits: 7 gives "007", 45 gives "045".
    return std::string(stamp) + "." + (ms < 100 ? (ms < 10 ? "00" : "0") : "") + std::to_string(ms);
}

std::string FrameTraceLine(FrameKind kind, std::chrono::system_clock::time_point when, const std::uint8_t* data,
                           std::size_t n, const FrameTraceWords& words)
{
    const char* direction = kind == FrameKind::Sent ? words.sent : kind == FrameKind::Echo ? words.echo : words.received;
    std::string line = TraceTimeStamp(when) + " " + direction + " " + std::to_string(n) + " " + words.bytes + ":";
    static const char HEX[] = "0123456789ABCDEF";
    // Each byte adds three characters, a space and two digits: 13 bytes need 39 more.
    line.reserve(line.size() + 3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        line += ' ';
        line += HEX[data[i] >> 4];
        line += HEX[data[i] & 0x0F];
    }
    return line;
}

std::string FrameTraceLine(const TracedFrame& frame, const FrameTraceWords& words)
{
    // An empty frame skips the hex loop, so its line ends at the colon.
    return FrameTraceLine(frame.kind, frame.when, frame.bytes.data(), frame.bytes.size(), words);
}
