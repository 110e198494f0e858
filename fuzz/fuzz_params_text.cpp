// Arbitrary bytes as a block text file, read as kt5530ctl write and the
// simulator read one: a refusal names its line in a short message and
// applies nothing; an accepted text sets only real fields within their range
// and survives a print and re-read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "protocol/params_text.h"
#include "protocol/params_text_file.h"

namespace {
// True when s is well-formed UTF-8 (no check for overlong forms or surrogates;
// a cut inside a character is what this is for).
bool WholeCharacters(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

std::uint64_t FieldMax(int field) { return (std::uint64_t{1} << (8 * PARAMS_TEXT_FIELDS[field].width)) - 1; }

// Three quotes of at most 80 characters (a four-byte one, or an escape's four
// shown), and the fixed words around them.
constexpr std::size_t ERROR_MAX = 3 * (2 + 80 * 4 + 3) + 200;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text;
    {
        std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        if (!in)
            return 0;  // fmemopen refuses an empty buffer on some C libraries
        std::string reason;
        const ParamsTextRead r = ReadParamsTextStream(in, text, reason);
        std::fclose(in);
        Check(r == (size > PARAMS_TEXT_FILE_MAX ? ParamsTextRead::TooLarge : ParamsTextRead::Read), "read");
        if (r != ParamsTextRead::Read)
            return 0;
        Check(text == std::string(reinterpret_cast<const char*>(data), size), "read as it is");
    }

    std::vector<ParamsTextSetting> settings = {{0, 1, 1}};
    std::string error = "stale";
    if (!ParseDeviceParamsText(text, settings, error)) {
        Check(settings.empty(), "a refusal applies nothing");
        const bool utf16 = text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0;
        Check(utf16 || error.compare(0, 5, "line ") == 0, "a refusal names its line");
        Check(WholeCharacters(error), "a refusal is UTF-8 whatever the text");
        for (char c : error)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control byte reaches a message");
        Check(error.size() <= ERROR_MAX, "a refusal quotes only the start of a line");
        return 0;
    }
    Check(error.empty(), "no error on success");
    std::vector<bool> seen(PARAMS_TEXT_FIELD_COUNT, false);
    int lastLine = 0;
    for (const ParamsTextSetting& s : settings) {
        Check(s.field >= 0 && s.field < PARAMS_TEXT_FIELD_COUNT, "a real field");
        Check(!seen[static_cast<std::size_t>(s.field)], "each field once");
        seen[static_cast<std::size_t>(s.field)] = true;
        Check(s.value <= FieldMax(s.field), "the value fits its field");
        Check(s.line > lastLine, "lines in order");
        lastLine = s.line;
    }

    DeviceParams block{};
    ApplyDeviceParamsText(settings, block);
    for (const ParamsTextSetting& s : settings)
        Check(GetParamsTextField(block, s.field) == s.value, "applied as given");
    // What read would print of it reads back as the same block.
    const std::string printed = FormatDeviceParamsText(block);
    std::vector<ParamsTextSetting> again;
    Check(ParseDeviceParamsText(printed, again, error), "printed text is accepted");
    DeviceParams back{};
    ApplyDeviceParamsText(again, back);
    Check(FormatDeviceParamsText(back) == printed, "printed text rebuilds the block");
    return 0;
}
