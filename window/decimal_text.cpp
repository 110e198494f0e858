#include "window/decimal_text.h"

#include <limits>

bool ParseLeadingInt(QStringView text, std::int32_t& value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The magnitude is kept one step past the 32-bit range so that the sign
    // can be applied before saturating.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    const qsizetype firstDigit = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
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

bool ReadEditInt(const QString& text, std::int32_t& value)
{
    // The edit's text is taken through a 64-character buffer.
    return ParseLeadingInt(QStringView(text).left(63), value);
}

std::int32_t LeadingIntOrZero(QStringView text)
{
    std::int32_t value = 0;
    return ParseLeadingInt(text, value) ? value : 0;
}

std::int32_t LeadingIntOrZero(const char* text8)
{
    return LeadingIntOrZero(QString::fromLocal8Bit(text8));
}
