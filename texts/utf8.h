#pragma once
// Reading UTF-8 one character at a time, for the places that check or clean
// text that came from outside (a settings file, a device's own words).
#include <cstddef>
#include <string>

// The character of the UTF-8 sequence at text[at] and its length in bytes;
// length 0 when no whole character starts there (a stray continuation byte, a
// sequence cut short, an over-long form, a surrogate, past U+10FFFF).
char32_t NextUtf8Character(const std::string& text, std::size_t at, std::size_t& length);

// Whether text is whole UTF-8: no broken or over-long sequence, no surrogate.
bool IsWholeUtf8(const std::string& text);
