/*
 * Turns a device block into text that people can read and ParseDeviceParamsText can load again.
 * FormatParamsRecord writes the head notes, then walks PARAMS_TEXT_FIELDS in order, pairing the
 * note from ParamsFieldNote with the value from GetParamsTextField. The field's name selects its
 * note, and coded values go through helpers that show an unknown code by its number, so a block
 * with odd values can still be recorded.
 */
#include "protocol/params_record.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "protocol/gateway_facts.h"
#include "protocol/params_text.h"

namespace {
using K = TextKey;

// A place in the window: a group box's caption, then a label.
std::string Place(TextLanguage language, std::initializer_list<K> keys)
{
    std::string out;
    for (K key : keys)
        out += (out.empty() ? "" : "/") + std::string(TextIn(key, language));
    return out;
}

std::string NotListed(std::uint32_t value, TextLanguage language)
{
    return TextWithIn(K::RecordNotListed, language, {std::to_string(value)});
}

// The code is unsigned so that one comparison covers both ends: an index of -1 cast by the caller
// becomes 4294967295 and lands in NotListed instead of before the array.
template <std::size_t N>
std::string Word(const char* const (&names)[N], std::uint32_t code, TextLanguage language)
{
    return code < N ? names[code] : NotListed(code, language);
}

template <std::size_t N>
std::string Word(const TextKey (&items)[N], std::uint32_t code, TextLanguage language)
{
    return code < N ? TextIn(items[code], language) : NotListed(code, language);
}

// As the window shows a block: a gateway with extendedModes offers the four
// modes by code, one without only the first and "transparent" for any other.
std::string WorkModeWord(const DeviceParams& block, TextLanguage language)
{
    // The same code can read differently: workMode 1 is RS232 to RS485 with extendedModes set, but
    // transparent without it. Code 4 is not listed in the first case and transparent in the
    // second.
    if (block.extendedModes != 0)
        return Word(WORK_MODES_EXTENDED, block.workMode, language);
    return TextIn(WORK_MODES_BASIC[block.workMode != 0 ? 1 : 0], language);
}

std::string DataSelWords(const DeviceParams& block, TextLanguage language)
{
    std::string out;
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i) {
        if (i > 0)
            out += TextIn(K::FrameComma, language);
        // Relies on the channel keys following Channel1 without a gap in TextKey.
        out += TextIn(static_cast<K>(static_cast<int>(K::Channel1) + i), language);
        out += " ";
        // Bit i belongs to channel i + 1, so 0x0005 gives all variables for channels 1 and 3 and
        // PV only for the others.
        out += TextIn(HART_DATA_SEL_ITEMS[(block.hartDataSel >> i) & 1], language);
    }
    return out;
}

std::string HartAddrWord(std::uint8_t addr, TextLanguage language)
{
    // Tested before the range, or a disabled channel would be reported as the unlisted value 255.
    if (addr == HART_CHANNEL_DISABLED)
        return TextIn(K::ItemChannelOff, language);
    // The list offers the HART polling addresses 0..15.
    return addr <= 15 ? std::to_string(addr) : NotListed(addr, language);
}

std::string Meaning(TextLanguage language, const std::string& place, const std::string& word)
{
    return TextWithIn(K::RecordFieldMeaning, language, {place, word});
}
}  // namespace

std::string RecordTimeText(std::time_t when)
{
    // Stays empty when localtime cannot convert the time; the format needs 19 characters and the
    // terminator for a four-digit year.
    char text[32] = "";
    // localtime's buffer is shared, but records are written on one thread.
    if (const std::tm* local = std::localtime(&when))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

std::string ParamsFieldNote(const DeviceParams& block, int field, TextLanguage language)
{
    // field must be a valid index of PARAMS_TEXT_FIELDS, as it is used without a range check.
    const std::string name = PARAMS_TEXT_FIELDS[field].name;
    const std::uint32_t value = GetParamsTextField(block, field);
    const auto is = [&](const char* n) { return name == n; };
    const auto lang = language;
    // Both ports have the same four settings, so one pass per name prefix serves them; only the
    // group caption differs.
    for (int port = 0; port < 2; ++port) {
        const K group = port == 0 ? K::Rs485Group : K::Rs232Group;
        const std::string prefix = port == 0 ? "rs485" : "rs232";
        if (name == prefix + "Baud")
            return Place(lang, {group, K::BaudLabel});
        if (name == prefix + "Parity")
            return Meaning(lang, Place(lang, {group, K::ParityLabel}), Word(PARITY_NAMES, value, lang));
        // Stop-bit codes start at 1, so code 2 takes index 1, "2bits". Code 0 is caught first
        // because 0 - 1 would wrap and the note would show 4294967295 instead of 0.
        if (name == prefix + "StopBits")
            return Meaning(lang, Place(lang, {group, K::StopBitsLabel}),
                           value >= 1 ? Word(STOPBIT_NAMES, value - 1, lang) : NotListed(value, lang));
        if (name == prefix + "Addr")
            return Place(lang, {group, K::ModbusAddrLabel});
    }
    if (name.rfind("hartAddr", 0) == 0) {
        // The last digit of the name picks the channel: hartAddr3 gives 2, used both for
        // hartAddr[2] and for the third channel's caption.
        const int channel = name.back() - '1';
        return Meaning(lang, Place(lang, {K::HartChannelsGroup, static_cast<K>(static_cast<int>(K::Channel1) + channel), K::HartAddrLabel}),
                       HartAddrWord(block.hartAddr[channel], lang));
    }
    // Takes the whole block, not just value, because the mode's wording also depends on
    // extendedModes.
    if (is("workMode"))
        return Meaning(lang, Place(lang, {K::WorkModeLabel}), WorkModeWord(block, lang));
    if (is("hartInterval"))
        return Place(lang, {K::HartGeneralGroup, K::HartIntervalLabel}) + " " + TextIn(K::HartIntervalUnit, lang);
    if (is("hartDataSel"))
        return Meaning(lang, Place(lang, {K::HartChannelsGroup, K::DataSelLabel}), DataSelWords(block, lang));
    if (is("hartMaster"))
        return Meaning(lang, Place(lang, {K::HartGeneralGroup, K::HartMasterLabel}), Word(HART_MASTER_ITEMS, value, lang));
    if (is("hartPreambles"))
        return Place(lang, {K::HartGeneralGroup, K::PreamblesLabel});
    if (is("floatFormat"))
        return Meaning(lang, Place(lang, {K::ModbusGroup, K::FloatFormatLabel}), Word(FLOAT_FORMAT_ITEMS, value, lang));
    if (is("hartErrorMode"))
        return Meaning(lang, Place(lang, {K::ModbusGroup, K::HartErrorLabel}), Word(HART_ERROR_ITEMS, value, lang));
    if (is("blockCrc"))
        return TextIn(K::RecordBlockCrc, lang);
    // highBaudRelay, extendedModes: not in the window.
    return TextIn(K::RecordGatewayOwn, lang);
}

std::string FormatParamsRecord(const DeviceParams& block, const ParamsRecordLine& line, const std::string& savedAt,
                               TextLanguage language)
{
    // The text must stay on one line: anything after a line break would lack the '#' and be parsed
    // as a setting.
    const auto note = [](const std::string& text) { return "# " + text + "\n"; };
    std::string out = note(TextIn(K::RecordTitle, language));
    out += note(TextWithIn(K::RecordTime, language, {savedAt}));
    out += note(TextWithIn(K::RecordVersion, language, {KT5530_VERSION}));
    // Here stopBits is already a list index, 0 or 1, so nothing is subtracted as it is for the
    // block's own codes.
    out += note(TextWithIn(K::RecordPcPort, language,
                           {line.port, std::to_string(line.baud), Word(PARITY_NAMES, static_cast<std::uint32_t>(line.parity), language),
                            Word(STOPBIT_NAMES, static_cast<std::uint32_t>(line.stopBits), language)}));
    out += note(TextWithIn(K::RecordGatewayAddr, language, {std::to_string(line.address)}));
    out += "\n";
    for (int i = 0; i < PARAMS_TEXT_FIELD_COUNT; ++i) {
        out += note(ParamsFieldNote(block, i, language));
        // The value stands alone after '=' as a plain decimal number, the only form
        // ParseDecimalDigits accepts.
        out += std::string(PARAMS_TEXT_FIELDS[i].name) + "=" + std::to_string(GetParamsTextField(block, i)) + "\n";
    }
    return out;
}
