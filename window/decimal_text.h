#pragma once
// How the window reads numbers out of texts (UTF-8), by the C rules the
// original platform's atol and wcstol follow: skip leading C white space
// (space, \t, \n, \v, \f, \r and nothing else: no other Unicode space), take
// an optional sign and then decimal digits up to the first other character;
// a value beyond the 32-bit range saturates.
#include <cstddef>
#include <cstdint>
#include <string>

// TRUE when at least one digit was read; value then holds the number.
bool ParseLeadingInt(const std::string& text, std::int32_t& value);

// An edit field's number: only its first 63 characters (UTF-16 units, the
// buffer the text is taken through) count, and a text without a readable
// integer fails (the form shows its message).
bool ReadEditInt(const std::string& text, std::int32_t& value);

// A number or 0 when the text holds none (baud texts, stored settings).
std::int32_t LeadingIntOrZero(const std::string& text);

// Length of a UTF-8 text in UTF-16 units, the way the original platform
// counts a text's characters.
std::size_t Utf16Length(const std::string& text);
