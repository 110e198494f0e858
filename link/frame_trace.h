#pragma once
// How a frame on the line is written down: one text line with the local time
// to the millisecond, the direction, the byte count and the bytes in hex.
// kt5530ctl --trace prints these lines and the window's traffic view lists
// them (in its own direction words), each followed by what the frame is
// (protocol/frame_meaning.h), so both read the same.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a traced frame is: the sealed request, the bytes stored as its reply,
// or a copy of the request that an echoing half-duplex adapter handed back
// before the reply (dropped from the reply, traced on its own).
enum class FrameKind : std::uint8_t { Sent, Received, Echo };

// A frame as the exchange saw it: taken during the exchange, written down after it.
struct TracedFrame {
    FrameKind kind = FrameKind::Received;
    std::chrono::system_clock::time_point when;
    std::vector<std::uint8_t> bytes;
};

// The words of a trace line: its direction by kind, and the unit of its count.
// kt5530ctl keeps these; the window writes its lines in its own language.
struct FrameTraceWords {
    const char* sent;
    const char* received;
    const char* echo;
    const char* bytes;
};
constexpr FrameTraceWords FRAME_TRACE_WORDS = {"sent", "received", "echo", "bytes"};

// The local time a line starts with, to the millisecond: "12:34:56.007".
std::string TraceTimeStamp(std::chrono::system_clock::time_point when);

// "12:34:56.007 sent 13 bytes: 56 4F ... 1B"; a reply of nothing reads
// "... received 0 bytes:"; an echo "... echo 13 bytes: ...". No line end.
std::string FrameTraceLine(FrameKind kind, std::chrono::system_clock::time_point when, const std::uint8_t* data,
                           std::size_t n, const FrameTraceWords& words = FRAME_TRACE_WORDS);
std::string FrameTraceLine(const TracedFrame& frame, const FrameTraceWords& words = FRAME_TRACE_WORDS);
