#pragma once
// The traffic view's history: one text line per frame, oldest first, never
// more than a cap, so a long session cannot grow it without end.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Lines kept; past it the oldest go. A few thousand lines are a long
// afternoon of reads and writes, and a list of that size stays quick.
constexpr std::size_t TRAFFIC_LOG_MAX_LINES = 5000;

struct TrafficLog {
    std::deque<std::string> lines;
    std::size_t cap = TRAFFIC_LOG_MAX_LINES;
};

// What an append did to the log, for a view that mirrors it: drop `dropped`
// lines at its start, then append `added` (the new lines that were kept).
struct TrafficLogChange {
    std::size_t dropped = 0;
    std::vector<std::string> added;
};

// Appends lines, dropping the oldest past the cap (new lines too, when more
// than the cap arrive at once).
TrafficLogChange AppendTrafficLines(TrafficLog& log, std::vector<std::string> lines);

// Removes every line; returns how many there were.
std::size_t ClearTrafficLog(TrafficLog& log);

// The lines as they are shown, oldest first.
std::vector<std::string> TrafficLogLines(const TrafficLog& log);

// The text a saved log holds: every line followed by lineEnd.
std::string TrafficLogText(const TrafficLog& log, const std::string& lineEnd);
