// The one way a frame is written down, for kt5530ctl --trace and the
// window's traffic view alike.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "link/frame_trace.h"

namespace {

// 16 December 2026, hh:mm:ss and ms of local time, whatever the time zone.
std::chrono::system_clock::time_point LocalTime(int hour, int minute, int second, int ms)
{
    // Zeroed first, then filled by the rules of tm: years count from 1900 and months from 0, so 11
    // is December.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 16;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime find out whether daylight saving applies; a fixed value could shift the hour in
    // some zones.
    t.tm_isdst = -1;
    // mktime gives whole seconds only, so the milliseconds are added afterwards.
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

TEST(FrameTrace, LineHasTheLocalTimeToTheMillisecondTheDirectionTheCountAndUpperCaseHex)
{
    struct Case {
        FrameKind kind;
        int ms;
        std::vector<std::uint8_t> bytes;
        std::string line;
    };
    // 7 and 42 check the zero padding of the milliseconds. An empty frame ends at the colon
    // without a trailing space, and a single byte still reads "1 bytes".
    const Case cases[] = {
        {FrameKind::Sent, 7, {0x56, 0x4F, 0x00, 0xFD, 0x0A}, "09:05:03.007 sent 5 bytes: 56 4F 00 FD 0A"},
        {FrameKind::Received, 42, {0x01, 0xFE, 0x67, 0x21, 0x8A}, "09:05:03.042 received 5 bytes: 01 FE 67 21 8A"},
        {FrameKind::Received, 999, {}, "09:05:03.999 received 0 bytes:"},
        {FrameKind::Sent, 0, {0xFF}, "09:05:03.000 sent 1 bytes: FF"},
        {FrameKind::Echo, 120, {0xAB, 0xCD}, "09:05:03.120 echo 2 bytes: AB CD"},
    };
    for (const Case& c : cases) {
        const auto when = LocalTime(9, 5, 3, c.ms);
        EXPECT_EQ(FrameTraceLine(c.kind, when, c.bytes.data(), c.bytes.size()), c.line);
        EXPECT_EQ(FrameTraceLine(TracedFrame{c.kind, when, c.bytes}), c.line);
    }
}

TEST(FrameTrace, AWholeReadReplyIsOneLine)
{
    const std::vector<std::uint8_t> reply(41, 0x5A);
    const std::string line = FrameTraceLine(FrameKind::Received, LocalTime(23, 59, 59, 500), reply.data(), reply.size());
    EXPECT_EQ(line.rfind("23:59:59.500 received 41 bytes: 5A 5A ", 0), 0u) << line;
    // A space and two digits for each byte: 31 characters of heading plus 123 make 154, with
    // nothing cut off or appended.
    EXPECT_EQ(line.size(), std::string("23:59:59.500 received 41 bytes:").size() + 41 * 3);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
