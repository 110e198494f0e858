#include "settings/language_setting.h"

#include <cctype>
#include <string>

#include "settings/settings_table.h"

namespace {
constexpr char VALUE_ENGLISH[] = "en";
constexpr char VALUE_CHINESE[] = "zh";

// "en" in any letter case, also in double or single quotes, as a file edited
// by hand may say it.
bool SaysEnglish(const char* value)
{
    std::string text(value);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text.size() == 2 && std::tolower(static_cast<unsigned char>(text[0])) == VALUE_ENGLISH[0] &&
           std::tolower(static_cast<unsigned char>(text[1])) == VALUE_ENGLISH[1];
}
}  // namespace

TextLanguage LoadLanguage(const CConfigFile& file)
{
    const int entry = FindExactEntry(file, SETTINGS_KEY_LANGUAGE);
    return entry >= 0 && SaysEnglish(file.m_values[entry]) ? TextLanguage::English : TextLanguage::Chinese;
}

bool StoreLanguage(CConfigFile& file, TextLanguage language)
{
    if (!file.m_keys)
        return false;
    const char* value = language == TextLanguage::English ? VALUE_ENGLISH : VALUE_CHINESE;
    if (FindExactEntry(file, SETTINGS_KEY_LANGUAGE) < 0) {
        // Chinese without an entry: the file says it already.
        if (language == TextLanguage::Chinese)
            return true;
        // The user's choice outranks an entry the tool does not know.
        if (file.m_nCount >= CONFIG_MAX_ENTRIES)
            DropEntryOfNoRow(file);
    }
    return StoreTrailingEntry(file, SETTINGS_KEY_LANGUAGE, value);
}
