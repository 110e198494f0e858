#include "settings/language_setting.h"

#include <cstring>

#include "settings/settings_table.h"

namespace {
constexpr char VALUE_ENGLISH[] = "en";
constexpr char VALUE_CHINESE[] = "zh";
}  // namespace

TextLanguage LoadLanguage(const CConfigFile& file)
{
    const int entry = FindExactEntry(file, SETTINGS_KEY_LANGUAGE);
    return entry >= 0 && std::strcmp(file.m_values[entry], VALUE_ENGLISH) == 0 ? TextLanguage::English
                                                                                 : TextLanguage::Chinese;
}

bool StoreLanguage(CConfigFile& file, TextLanguage language)
{
    if (!file.m_keys)
        return false;
    const char* value = language == TextLanguage::English ? VALUE_ENGLISH : VALUE_CHINESE;
    // Chinese without an entry: the file says it already.
    if (language == TextLanguage::Chinese && FindExactEntry(file, SETTINGS_KEY_LANGUAGE) < 0)
        return true;
    return StoreTrailingEntry(file, SETTINGS_KEY_LANGUAGE, value);
}
