/*
 * Keeps a capped log of text lines and reports each append as a change, so a view can follow
 * without reloading everything.
 */
#include "window/traffic_log.h"

#include <iterator>

TrafficLogChange AppendTrafficLines(TrafficLog& log, std::vector<std::string> lines)
{
    TrafficLogChange change;
    if (lines.size() > log.cap)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(log.cap));
    // The new lines now number at most cap, so dropped cannot exceed the lines already held. With
    // a cap of 5000, 4990 held and 30 new, the oldest 20 go.
    const std::size_t total = log.lines.size() + lines.size();
    change.dropped = total > log.cap ? total - log.cap : 0;
    log.lines.erase(log.lines.begin(), log.lines.begin() + static_cast<std::ptrdiff_t>(change.dropped));
    log.lines.insert(log.lines.end(), lines.begin(), lines.end());
    change.added = std::move(lines);
    return change;
}

std::size_t ClearTrafficLog(TrafficLog& log)
{
    const std::size_t count = log.lines.size();
    log.lines.clear();
    return count;
}

std::vector<std::string> TrafficLogLines(const TrafficLog& log) { return {log.lines.begin(), log.lines.end()}; }

std::string TrafficLogText(const TrafficLog& log, const std::string& lineEnd)
{
    std::string text;
    for (const std::string& line : log.lines)
        text += line + lineEnd;
    return text;
}
