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
