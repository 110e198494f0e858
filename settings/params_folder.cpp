/*
 * Turns a folder path into a settings value without white space and back. Storing converts UTF-8
 * to the file's code page, then escapes the bytes. Loading must unescape before it converts, since
 * the escapes stand for code page bytes.
 */
#include "settings/params_folder.h"

#include "settings/settings_table.h"

namespace {

// Bytes from 0x80 up pass unescaped because c is unsigned. '%' itself is escaped so that a folder
// named %41, stored as %2541, does not come back as A.
bool NeedsEscape(unsigned char c) { return c <= ' ' || c == 0x7F || c == '%'; }

std::string Escaped(const std::string& text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A '%' not followed by two hex digits stands for itself.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In "50%2" i is 2 and the size 4, so the '%' is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string LoadParamsFolder(const CConfigFile& file)
{
    const int entry = FindExactEntry(file, SETTINGS_KEY_PARAMS_FOLDER);
    return entry < 0 ? std::string() : Utf8FromEntryText(file, Unescaped(file.m_values[entry]));
}

bool StoreParamsFolder(CConfigFile& file, const std::string& folder)
{
    std::string text;
    if (folder.empty() || !file.m_keys || !EntryTextFromUtf8(file, folder, text))
        return false;
    // Measured after escaping, as a space takes three bytes.
    const std::string value = Escaped(text);
    if (value.size() > PARAMS_FOLDER_VALUE_MAX)
        return false;
    return StoreTrailingEntry(file, SETTINGS_KEY_PARAMS_FOLDER, value.c_str());
}
