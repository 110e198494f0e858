#include "platform/settings_text.h"

// Paths and the settings file are bytes here; what goes in comes out.
bool SettingsTextFromUtf8(const std::string& utf8, std::string& text)
{
    text = utf8;
    return true;
}

std::string Utf8FromSettingsText(const std::string& text) { return text; }
