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

std::string Quoted(const std::string& text)
{
    std::size_t at = 0;
    for (std::size_t chars = 0; at < text.size(); ++chars) {
        if (chars == QUOTE_MAX_CHARS)
            return "\"" + text.substr(0, at) + "…\"";
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        // Bytes the lead byte announces; a stray continuation byte counts alone.
        const std::size_t width = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        ++at;
        for (std::size_t k = 1; k < width && at < text.size() &&
                                (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
             ++k)
            ++at;
    }
    return "\"" + text + "\"";
}

std::string Refusal(int line, const std::string& reason, const std::string& text)
{
    return "line " + std::to_string(line) + ": " + reason + ": " + Quoted(text);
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
                           std::string& error)
{
    std::vector<ParamsTextSetting> parsed;
    int seenOnLine[PARAMS_TEXT_FIELD_COUNT] = {};
    std::size_t pos = 0;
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
        if (eq == std::string::npos) {
            settings.clear();
            error = Refusal(lineNo, "expected field=value", raw);
            return false;
        }
        std::string name = Trim(line.substr(0, eq));
        std::string valueText = Trim(line.substr(eq + 1));
        int field = FindParamsTextField(name);
        if (field < 0) {
            settings.clear();
            error = Refusal(lineNo, "unknown field " + Quoted(name), raw);
            return false;
        }
        if (seenOnLine[field] != 0) {
            settings.clear();
            error = Refusal(lineNo,
                            name + " was already given in line " +
                                std::to_string(seenOnLine[field]),
                            raw);
            return false;
        }
        std::uint64_t value = 0;
        if (!ParseDecimalDigits(valueText, value)) {
            settings.clear();
            error = Refusal(lineNo, Quoted(valueText) + " is not a decimal number", raw);
            return false;
        }
        if (value > FieldMax(field)) {
            settings.clear();
            error = Refusal(lineNo,
                            "value out of range for " + name + " (0.." +
                                std::to_string(FieldMax(field)) + ")",
                            raw);
            return false;
        }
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
