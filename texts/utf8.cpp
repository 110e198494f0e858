/*
 * Decodes UTF-8 strictly, one sequence at a time: NextUtf8Character reports a failed decode
 * through a length of 0, and IsWholeUtf8 walks the text by those lengths until its end or the
 * first 0.
 */
#include "texts/utf8.h"

char32_t NextUtf8Character(const std::string& text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    length = 0;
    std::size_t count;
    char32_t c;
    if (lead < 0x80)
        count = 1, c = lead;
    else if (lead >= 0xC2 && lead <= 0xDF)
        count = 2, c = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF)
        count = 3, c = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4)
        count = 4, c = lead & 0x07u;
    else
        return 0;
    // Here at must lie inside text, as the subtraction is unsigned.
    if (text.size() - at < count)
        return 0;
    for (std::size_t k = 1; k < count; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        // Six bits join per continuation byte: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        c = (c << 6) | (byte(at + k) & 0x3Fu);
    }
    // Over-long forms, surrogates and what lies beyond U+10FFFF are no characters.
    const bool overLong = (count == 3 && c < 0x800) || (count == 4 && c < 0x10000);
    if (overLong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    length = count;
    return c;
}

bool IsWholeUtf8(const std::string& text)
{
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        NextUtf8Character(text, at, length);
        // Tested before the step: a length of 0 would never move at forward.
        if (length == 0)
            return false;
    }
    return true;
}
