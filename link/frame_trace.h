#pragma once
// How a frame on the line is written down: one text line with the local time
// to the millisecond, the direction, the byte count and the bytes in hex.
// kt5530ctl --trace prints these lines and the window's traffic view lists
// them, so both read the same.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A frame as the exchange saw it: taken during the exchange, written down after it.
struct TracedFrame {
    bool sent = false;  // true: the sealed request; false: the bytes stored as its reply
    std::chrono::system_clock::time_point when;
    std::vector<std::uint8_t> bytes;
};

// "12:34:56.007 sent 13 bytes: 56 4F ... 1B"; a reply of nothing reads
// "... received 0 bytes:". No line end.
std::string FrameTraceLine(bool sent, std::chrono::system_clock::time_point when, const std::uint8_t* data,
                           std::size_t n);
std::string FrameTraceLine(const TracedFrame& frame);
