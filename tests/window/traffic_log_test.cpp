// The traffic view's history on its own: the cap, what a view that mirrors
// it must do, Clear and the saved text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/traffic_log.h"

namespace {

std::vector<std::string> Numbered(int from, int count)
{
    std::vector<std::string> lines;
    for (int i = from; i < from + count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(TrafficLog, KeepsTheNewestLinesUpToTheCapAndTellsAMirrorWhatChanged)
{
    struct Case {
        const char* what;
        int before;  // lines 0..before-1 already in a log of cap 5
        int added;   // lines before..before+added-1 arriving at once
        std::size_t dropped;
        int firstKept;
    };
    const Case cases[] = {
        {"room for all", 2, 2, 0, 0},
        {"exactly full", 3, 2, 0, 0},
        {"one over", 4, 2, 1, 1},
        {"full log, one more", 5, 1, 1, 1},
        {"more than the cap at once into an empty log", 0, 8, 0, 3},
        {"more than the cap at once into a full log", 5, 7, 5, 7},
        {"nothing", 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TrafficLog log;
        log.cap = 5;
        std::vector<std::string> mirror;  // what a view shows
        // The starting batch is never larger than the cap of 5, so nothing is dropped here and its
        // added lines are the whole mirror.
        const TrafficLogChange first = AppendTrafficLines(log, Numbered(0, c.before));
        mirror = first.added;
        const TrafficLogChange change = AppendTrafficLines(log, Numbered(c.before, c.added));
        EXPECT_EQ(change.dropped, c.dropped) << c.what;
        mirror.erase(mirror.begin(), mirror.begin() + static_cast<std::ptrdiff_t>(change.dropped));
        mirror.insert(mirror.end(), change.added.begin(), change.added.end());

        const int total = c.before + c.added;
        EXPECT_EQ(TrafficLogLines(log), Numbered(c.firstKept, total - c.firstKept)) << c.what;
        EXPECT_EQ(mirror, TrafficLogLines(log)) << c.what;
    }
}

TEST(TrafficLog, DefaultCapIsAFewThousandLines)
{
    TrafficLog log;
    EXPECT_EQ(log.cap, TRAFFIC_LOG_MAX_LINES);
    for (int i = 0; i < 3; ++i)
        AppendTrafficLines(log, Numbered(i * 2000, 2000));
    // Stops the test here on a wrong size, because front() and back() on an empty container would
    // be undefined.
    ASSERT_EQ(log.lines.size(), TRAFFIC_LOG_MAX_LINES);
    EXPECT_EQ(log.lines.front(), "line " + std::to_string(6000 - TRAFFIC_LOG_MAX_LINES));
    EXPECT_EQ(log.lines.back(), "line 5999");
}

TEST(TrafficLog, ClearEmptiesItAndTheTextEndsEveryLine)
{
    TrafficLog log;
    EXPECT_EQ(TrafficLogText(log, "\n"), "");
    AppendTrafficLines(log, {"a", "b c"});
    EXPECT_EQ(TrafficLogText(log, "\n"), "a\nb c\n");
    EXPECT_EQ(TrafficLogText(log, "\r\n"), "a\r\nb c\r\n");
    // Clearing returns how many lines it removed, so a second call on the emptied log gives 0.
    EXPECT_EQ(ClearTrafficLog(log), 2u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(ClearTrafficLog(log), 0u);
}

}  // namespace
