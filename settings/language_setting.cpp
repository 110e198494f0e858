#include "settings/language_setting.h"

#include <cstring>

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
    const int entry = FindExactEntry(file, SETTINGS_KEY_LANGUAGE);
    if (entry >= 0) {
        file.ReplaceValue(entry, value);
        return true;
    }
    return language == TextLanguage::Chinese || file.Append(SETTINGS_KEY_LANGUAGE, value);
}
