#pragma once
// How the bytes of a settings file hold its text. The tool writes 8-bit text
// without a byte-order mark; Windows editors save the same file as "Unicode"
// (UTF-16LE with a byte-order mark) or as UTF-8 with one. Such a file is read
// as the text it holds and written back in its own encoding.
#include <string>

enum class SettingsEncoding {
    Plain,         // 8-bit text in the settings code page (platform/settings_text.h)
    Utf8WithBom,   // EF BB BF, then UTF-8
    Utf16WithBom,  // FF FE, then UTF-16 little-endian
};

// The text of a file's bytes: for a plain file the bytes themselves, for a
// file with a byte-order mark its text in UTF-8 without the mark. False when
// the bytes are not understood: a NUL byte in a plain file (a UTF-16 file
// without a byte-order mark, binary data), a UTF-16 big-endian mark, UTF-16
// or UTF-8 that is broken or holds a NUL character.
bool DecodeSettingsFile(const std::string& bytes, std::string& text, SettingsEncoding& encoding);

// The bytes that hold text (as DecodeSettingsFile returns it) in encoding. A
// byte of text that is no part of a UTF-8 character becomes U+FFFD in UTF-16;
// a plain text that would start with the bytes of a mark gets a line end
// before it, so that it reads back as it was.
std::string EncodeSettingsFile(const std::string& text, SettingsEncoding encoding);

