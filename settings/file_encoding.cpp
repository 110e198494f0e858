/*
 * Turns the bytes of a settings file into text and back, choosing the encoding by the mark at the
 * start. UTF-16LE is converted to UTF-8, and other accepted content keeps its bytes apart from a
 * removed UTF-8 mark. The encoding reported on decoding is to be handed back on encoding, so that
 * the file keeps its form. A refused file leaves both output arguments untouched.
 */
#include "settings/file_encoding.h"

#include <cstdint>

#include "platform/paths.h"
#include "texts/utf8.h"

namespace {

constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";
constexpr char UTF16LE_BOM[] = "\xFF\xFE";
constexpr char UTF16BE_BOM[] = "\xFE\xFF";

// Input shorter than the prefix, even empty, simply compares unequal.
bool StartsWith(const std::string& bytes, const char* prefix)
{
    return bytes.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Expects a code point up to 0x10FFFF that is no surrogate. For example, 0x4E2D takes the
// three-byte branch and gives E4 B8 AD.
void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16Le(std::string& out, std::uint32_t c)
{
    const auto unit = [&](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        // For 0x1F600 this leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00,
        // stored as 3D D8 00 DE.
        c -= 0x10000;
        unit(0xD800 | (c >> 10));
        unit(0xDC00 | (c & 0x3FF));
    }
}

// UTF-16LE bytes (after the mark) as UTF-8; false when broken or holding U+0000.
bool Utf8FromUtf16Le(const std::string& bytes, std::size_t start, std::string& text)
{
    // An even count also keeps the second byte read by unitAt within the string.
    if ((bytes.size() - start) % 2 != 0)
        return false;
    const auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    };
    std::string out;
    for (std::size_t i = start; i < bytes.size(); i += 2) {
        std::uint32_t c = unitAt(i);
        // A low surrogate is only valid right after a high one, which is consumed below.
        if (c == 0 || (c >= 0xDC00 && c <= 0xDFFF))
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return false;
            const std::uint32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, c);
    }
    text = std::move(out);
    return true;
}

}  // namespace

bool DecodeSettingsFile(const std::string& bytes, std::string& text, SettingsEncoding& encoding)
{
    if (StartsWith(bytes, UTF16LE_BOM)) {
        if (!Utf8FromUtf16Le(bytes, 2, text))
            return false;
        encoding = SettingsEncoding::Utf16WithBom;
        return true;
    }
    if (StartsWith(bytes, UTF16BE_BOM))
        return false;
    const bool withBom = StartsWith(bytes, UTF8_BOM);
    // Left in place, the mark would become part of the first key, which an exact search would then
    // miss.
    std::string body = withBom ? bytes.substr(3) : bytes;
    // Entries are handled as C strings, so a zero byte would cut one short and the write-back
    // would lose the rest. Plain bytes are not checked as UTF-8, since they are in the settings
    // code page.
    if (body.find('\0') != std::string::npos || (withBom && !IsWholeUtf8(body)))
        return false;
    text = std::move(body);
    encoding = withBom ? SettingsEncoding::Utf8WithBom : SettingsEncoding::Plain;
    return true;
}

std::string EncodeSettingsFile(const std::string& text, SettingsEncoding encoding)
{
    switch (encoding) {
    case SettingsEncoding::Plain:
        // A first entry starting with the bytes of a mark would be taken for
        // one at the next start; a line end before it is only white space.
        if (StartsWith(text, UTF8_BOM) || StartsWith(text, UTF16LE_BOM) || StartsWith(text, UTF16BE_BOM))
            return TEXT_LINE_END + text;
        return text;
    case SettingsEncoding::Utf8WithBom: return UTF8_BOM + text;
    case SettingsEncoding::Utf16WithBom: break;
    }
    std::string out = UTF16LE_BOM;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const std::uint32_t c = NextUtf8Character(text, i, length);
        // With length 0 the loop would stay at i forever, so one byte is passed over and U+FFFD
        // written for it.
        if (length == 0) {
            length = 1;
            AppendUtf16Le(out, 0xFFFD);
        } else {
            AppendUtf16Le(out, c);
        }
    }
    return out;
}
