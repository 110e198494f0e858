#pragma once
// The parameter block as text: one "field=value" line per field, in offset
// order, every value decimal. kt5530ctl prints and reads it; the simulator
// keeps its block in it. Reserved bytes are not part of the text.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/device_params.h"
#include "protocol/params_text_reasons.h"

struct ParamsTextField {
    const char* name;
    int offset;          // in the encoded block
    int width;           // bytes
    bool highByteFirst;  // only the block's own CRC
};

constexpr ParamsTextField PARAMS_TEXT_FIELDS[] = {
    {"rs485Baud", 0, 4, false},      {"rs485Parity", 4, 1, false},
    {"rs485StopBits", 5, 1, false},  {"rs485Addr", 6, 1, false},
    {"rs232Baud", 8, 4, false},      {"rs232Parity", 12, 1, false},
    {"rs232StopBits", 13, 1, false}, {"rs232Addr", 14, 1, false},
    {"hartAddr1", 16, 1, false},     {"hartAddr2", 17, 1, false},
    {"hartAddr3", 18, 1, false},     {"hartAddr4", 19, 1, false},
    {"hartAddr5", 20, 1, false},     {"hartAddr6", 21, 1, false},
    {"hartAddr7", 22, 1, false},     {"hartAddr8", 23, 1, false},
    {"workMode", 24, 1, false},      {"hartInterval", 25, 1, false},
    {"hartDataSel", 26, 2, false},   {"hartMaster", 28, 1, false},
    {"highBaudRelay", 29, 1, false}, {"hartPreambles", 30, 1, false},
    {"floatFormat", 31, 1, false},   {"hartErrorMode", 32, 1, false},
    {"extendedModes", 33, 1, false}, {"blockCrc", 34, 2, true},
};
constexpr int PARAMS_TEXT_FIELD_COUNT =
    static_cast<int>(sizeof PARAMS_TEXT_FIELDS / sizeof PARAMS_TEXT_FIELDS[0]);

// One accepted line: which field, its value, and the line it came from (1-based).
struct ParamsTextSetting {
    int field;
    std::uint32_t value;
    int line;
};

// Reads a text of decimal digits only (no sign, blank or base prefix). Values
// past 32 bits come out as some number above 0xFFFFFFFF, so a caller's range
// check refuses them. False for an empty text or any other character.
bool ParseDecimalDigits(const std::string& text, std::uint64_t& value);

// Index into PARAMS_TEXT_FIELDS, or -1 when no field has that exact name.
int FindParamsTextField(const std::string& name);

std::uint32_t GetParamsTextField(const DeviceParams& block, int field);
void SetParamsTextField(DeviceParams& block, int field, std::uint32_t value);

// Every field as "name=value\n", in table order.
std::string FormatDeviceParamsText(const DeviceParams& block);

// Parses field=value lines. Blank lines and lines starting with '#' are
// skipped; blanks around names and values are allowed; a UTF-8 byte-order
// mark at the start is skipped. Refuses a text starting with a UTF-16
// byte-order mark, an unknown name, a field given twice, a value that is not
// a decimal number or does not fit the field, and a line without '='. On
// refusal returns false with error, in language, naming the line number and
// quoting the line (its first 80 characters and "…" when it is longer;
// controls, bytes that are no UTF-8 and a byte-order mark written as \x00,
// \r, \xEF\xBB\xBF); settings is then left empty.
bool ParseDeviceParamsText(const std::string& text, std::vector<ParamsTextSetting>& settings,
                           std::string& error, TextLanguage language = TextLanguage::English);

void ApplyDeviceParamsText(const std::vector<ParamsTextSetting>& settings, DeviceParams& block);
