#pragma once
// The settings file holds 8-bit text in the system's code page (the ANSI code
// page on Windows; on POSIX the bytes as they are, UTF-8 on current systems).
// Inside the tool text is UTF-8; these convert at that boundary.
#include <string>

// False, with text untouched, when the code page cannot express utf8 (a
// character it lacks would be stored as '?' or a look-alike).
bool SettingsTextFromUtf8(const std::string& utf8, std::string& text);

std::string Utf8FromSettingsText(const std::string& text);
