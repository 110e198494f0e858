#include "link/port_list.h"

#include <cstdint>

#include "texts/utf8.h"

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

namespace {
// Unicode's format characters (category Cf) and the line and paragraph
// separators: invisible, yet they reorder a line (U+202E), join or break it.
struct CodeRange {
    char32_t first, last;
};
constexpr CodeRange UNSHOWN[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Control characters (C0, DEL, C1) and the ranges above.
bool Unshown(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    for (const CodeRange& r : UNSHOWN)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

}  // namespace

bool PortNameFitsALine(const std::string& name)
{
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = 0;
        const char32_t c = NextUtf8Character(name, at, length);
        if (length == 0 || Unshown(c))
            return false;
        at += length;
    }
    return true;
}

std::string CleanPortDescription(const std::string& text)
{
    // The words come from the device (USB string descriptors) or a driver:
    // nothing in them may break the list's line or kt5530ctl's tab-separated
    // one, or reorder what is shown around them.
    constexpr std::size_t MAX_BYTES = 80;
    static const std::string REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD for a byte that is no UTF-8
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = NextUtf8Character(text, at, length);
        if (length == 0) {
            out += REPLACEMENT;
            ++at;
            continue;
        }
        if (c == ' ' || Unshown(c)) {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
        } else {
            out.append(text, at, length);
        }
        at += length;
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
