#include "protocol/params_text.h"

#include <utility>

namespace {
constexpr const char* BLANKS = " \t\r\f\v";

std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(BLANKS);
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(BLANKS);
    return s.substr(b, e - b + 1);
}

std::uint64_t FieldMax(int field)
{
    return (std::uint64_t{1} << (8 * PARAMS_TEXT_FIELDS[field].width)) - 1;
}

// A refused line may be anything, a whole file on one line included: quote
// only its start, cut before a character, never inside one.
constexpr std::size_t QUOTE_MAX_CHARS = 80;

// The bytes of the well-formed UTF-8 character at text[at]; 0 when the bytes
// there are none (a stray or missing continuation, an overlong form, a
// surrogate, past U+10FFFF).
std::size_t CharacterBytes(const std::string& text, std::size_t at, std::uint32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t width = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        width = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        width = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        width = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + width > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    code = lead & (0x7F >> width);
    for (std::size_t k = 1; k < width; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    return width;
}

// Characters that would vanish or act in a message: controls (C0, DEL, C1) and
// the byte-order mark, which shows nothing yet is part of a name.
bool Invisible(std::uint32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xFEFF;
}

std::string Escaped(unsigned char c)
{
    if (c == '\t')
        return "\\t";
    if (c == '\r')
        return "\\r";
    constexpr char HEX[] = "0123456789ABCDEF";
    return std::string("\\x") + HEX[c >> 4] + HEX[c & 0x0F];
}

// text in quotes as it can be read in a message: controls, NUL, bytes that
// are no UTF-8 and a byte-order mark written as \x00, \r, \xEF\xBB\xBF. At most
// QUOTE_MAX_CHARS characters are shown (an escape counts as the characters it
// shows), then "…".
std::string Quoted(const std::string& text)
{
    std::string shown;
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        const std::size_t width = CharacterBytes(text, at, code);
        std::string piece;
        std::size_t pieceChars = 1;
        if (width == 0) {
            piece = Escaped(static_cast<unsigned char>(text[at]));
        } else if (Invisible(code)) {
            for (std::size_t k = 0; k < width; ++k)
                piece += Escaped(static_cast<unsigned char>(text[at + k]));
        } else {
            piece = text.substr(at, width);
        }
        if (width == 0 || Invisible(code))
            pieceChars = piece.size();
        if (chars + pieceChars > QUOTE_MAX_CHARS)
            return "\"" + shown + "…\"";
        shown += piece;
        chars += pieceChars;
        at += width == 0 ? 1 : width;
    }
    return "\"" + shown + "\"";
}

std::string Refusal(TextLanguage language, int line, const std::string& reason, const std::string& text)
{
    return TextWithIn(TextKey::ReasonAtLine, language, {std::to_string(line), reason, Quoted(text)});
}
}  // namespace

bool ParseDecimalDigits(const std::string& s, std::uint64_t& value)
{
    if (s.empty())
        return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        // Stop growing once past 32 bits: every caller's limit lies below.
        if (value <= 0xFFFFFFFFull)
            value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

int FindParamsTextField(const std::string& name)
{
    for (int i = 0; i < PARAMS_TEXT_FIELD_COUNT; ++i)
        if (name == PARAMS_TEXT_FIELDS[i].name)
            return i;
    return -1;
}

std::uint32_t GetParamsTextField(const DeviceParams& block, int field)
{
    const ParamsTextField& f = PARAMS_TEXT_FIELDS[field];
    std::uint8_t bytes[DEVICE_PARAMS_SIZE];
    EncodeDeviceParams(block, bytes);
    std::uint32_t v = 0;
    for (int i = 0; i < f.width; ++i) {
        int at = f.highByteFirst ? f.offset + i : f.offset + f.width - 1 - i;
        v = (v << 8) | bytes[at];
    }
    return v;
}

void SetParamsTextField(DeviceParams& block, int field, std::uint32_t value)
{
    const ParamsTextField& f = PARAMS_TEXT_FIELDS[field];
    std::uint8_t bytes[DEVICE_PARAMS_SIZE];
    EncodeDeviceParams(block, bytes);
    for (int i = 0; i < f.width; ++i) {
        int at = f.highByteFirst ? f.offset + f.width - 1 - i : f.offset + i;
        bytes[at] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
    block = DecodeDeviceParams(bytes);
}

std::string FormatDeviceParamsText(const DeviceParams& block)
{
    std::string out;
    for (int i = 0; i < PARAMS_TEXT_FIELD_COUNT; ++i)
        out += std::string(PARAMS_TEXT_FIELDS[i].name) + "=" +
               std::to_string(GetParamsTextField(block, i)) + "\n";
    return out;
}

bool ParseDeviceParamsText(const std::string& text, std::vector<ParamsTextSetting>& settings,
                           std::string& error, TextLanguage language)
{
    settings.clear();
    // Its byte-order mark cannot be read past: refused as a whole, not as a line of junk.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
        error = TextIn(TextKey::ReasonUtf16, language);
        return false;
    }
    const auto refuse = [&](int line, TextKey reason, const std::vector<std::string>& details,
                            const std::string& raw) {
        error = Refusal(language, line, TextWithIn(reason, language, details), raw);
        return false;
    };
    std::vector<ParamsTextSetting> parsed;
    int seenOnLine[PARAMS_TEXT_FIELD_COUNT] = {};
    // Editors on Windows start a UTF-8 file with a byte-order mark.
    std::size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            return refuse(lineNo, TextKey::ReasonNoEquals, {}, raw);
        std::string name = Trim(line.substr(0, eq));
        std::string valueText = Trim(line.substr(eq + 1));
        int field = FindParamsTextField(name);
        if (field < 0)
            return refuse(lineNo, TextKey::ReasonUnknownField, {Quoted(name)}, raw);
        if (seenOnLine[field] != 0)
            return refuse(lineNo, TextKey::ReasonGivenTwice, {name, std::to_string(seenOnLine[field])}, raw);
        std::uint64_t value = 0;
        if (!ParseDecimalDigits(valueText, value))
            return refuse(lineNo, TextKey::ReasonNotDecimal, {Quoted(valueText)}, raw);
        if (value > FieldMax(field))
            return refuse(lineNo, TextKey::ReasonOutOfRange, {name, std::to_string(FieldMax(field))}, raw);
        seenOnLine[field] = lineNo;
        parsed.push_back({field, static_cast<std::uint32_t>(value), lineNo});
    }
    settings = std::move(parsed);
    error.clear();
    return true;
}

void ApplyDeviceParamsText(const std::vector<ParamsTextSetting>& settings, DeviceParams& block)
{
    for (const ParamsTextSetting& s : settings)
        SetParamsTextField(block, s.field, s.value);
}
