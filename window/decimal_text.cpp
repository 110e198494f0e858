#include "window/decimal_text.h"

#include <limits>

namespace {
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Bytes of text that make up its first `units` UTF-16 units.
std::size_t PrefixOfUtf16Units(const std::string& text, std::size_t units)
{
    std::size_t i = 0;
    while (i < text.size() && units > 0) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A character beyond the basic plane takes two units; half of it still
        // ends the digits, so it is kept whole.
        units -= (length == 4 && units >= 2) ? 2 : 1;
        i += length;
    }
    return i < text.size() ? i : text.size();
}
}  // namespace

bool ParseLeadingInt(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude is kept one step past the 32-bit range so that the sign
    // can be applied before saturating.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    if (i == firstDigit)
        return false;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    else
        value = static_cast<std::int32_t>(signedValue);
    return true;
}

bool ReadEditInt(const std::string& text, std::int32_t& value)
{
    return ParseLeadingInt(text.substr(0, PrefixOfUtf16Units(text, 63)), value);
}

std::int32_t LeadingIntOrZero(const std::string& text)
{
    std::int32_t value = 0;
    return ParseLeadingInt(text, value) ? value : 0;
}

std::size_t Utf16Length(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}
