#include "link/port_list.h"

#include <cstdint>

int PortNumber(const std::string& name)
{
    std::size_t i = 0;
    while (i < name.size() && !(name[i] >= '0' && name[i] <= '9'))
        ++i;
    std::int64_t value = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + (name[i] - '0');
        // A run of digits too long for 32 bits stays at the largest value.
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int>(value);
}

std::vector<std::string> OrderPortNames(const std::vector<std::string>& systemOrder)
{
    std::vector<std::string> list;
    for (const std::string& name : systemOrder) {
        const int number = PortNumber(name);
        auto at = list.begin();
        while (at != list.end() && PortNumber(*at) < number)
            ++at;
        list.insert(at, name);
    }
    return list;
}

std::string CleanPortDescription(const std::string& text)
{
    // The words come from the device (USB string descriptors) or a driver:
    // nothing in them may break the list's line or kt5530ctl's tab-separated one.
    constexpr std::size_t MAX_BYTES = 80;
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool space = u < 0x20 || u == 0x7F || c == ' ';
        if (space) {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.size() > MAX_BYTES) {
        std::size_t keep = MAX_BYTES;
        while (keep > 0 && (static_cast<unsigned char>(out[keep]) & 0xC0) == 0x80)
            --keep;
        out.resize(keep);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    return out;
}
