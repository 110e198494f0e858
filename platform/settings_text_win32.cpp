/*
 * Converts settings text between UTF-8 and the ANSI code page by way of UTF-16, sizing each buffer
 * with a first call that only counts. Storing refuses whatever would not read back the same.
 */
#include "platform/settings_text.h"

#include <windows.h>

#include "platform/text_win32.h"

bool SettingsTextFromUtf8(const std::string& utf8, std::string& text)
{
    const std::wstring wide = WideFromUtf8(utf8);
    if (wide.empty() || GetACP() == CP_UTF8) {
        text = utf8;
        return true;
    }
    // No best-fit look-alikes and no default character: a folder named with
    // them would be another folder, or none, when read back.
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(), n,
                        nullptr, &usedDefault);
    // The whole round trip is compared, so text is assigned only when reading the stored bytes
    // gives utf8 again.
    if (usedDefault || Utf8FromSettingsText(ansi) != utf8)
        return false;
    text = ansi;
    return true;
}

std::string Utf8FromSettingsText(const std::string& text)
{
    // Empty text leaves here because MultiByteToWideChar treats a zero length as an error.
    if (text.empty() || GetACP() == CP_UTF8)
        return text;
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return Utf8FromWide(wide);
}
