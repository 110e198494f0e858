#pragma once
// The settings file's text as key -> value, for checking what a window wrote.
#include <map>
#include <string>

// First entry of each key; lines without '=' are skipped.
inline std::map<std::string, std::string> ParseIni(const std::string& text)
{
    std::map<std::string, std::string> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            entries.emplace(line.substr(0, equals), line.substr(equals + 1));
        start = end + 1;
    }
    return entries;
}
