#pragma once
// How the window reads numbers out of texts. All three rules skip leading
// white space, take an optional sign and then decimal digits up to the first
// other character; a value beyond the 32-bit range saturates.
#include <QString>
#include <cstdint>

// TRUE when at least one digit was read; value then holds the number.
bool ParseLeadingInt(QStringView text, std::int32_t& value);

// An edit field's number: only its first 63 characters count, and a text
// without a readable integer fails (the form shows its message).
bool ReadEditInt(const QString& text, std::int32_t& value);

// A number or 0 when the text holds none (baud texts, stored settings).
std::int32_t LeadingIntOrZero(QStringView text);
std::int32_t LeadingIntOrZero(const char* text8);
