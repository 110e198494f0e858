/*
 * Turns an errno value into words for the user: English takes strerror's text, any other language
 * looks the number up in a small table.
 */
#include "protocol/params_text_reasons.h"

#include <cerrno>
#include <cstring>

namespace {
struct ReadErrorRow {
    int errorNumber;
    TextKey text;
};

constexpr ReadErrorRow READ_ERRORS[] = {
    {ENOENT, TextKey::ReadErrorNoFile},
    {EACCES, TextKey::ReadErrorNoAccess},
    {EPERM, TextKey::ReadErrorNoAccess},
    {EISDIR, TextKey::ReadErrorIsFolder},
    {ENOTDIR, TextKey::ReadErrorNotFolder},
    {ENAMETOOLONG, TextKey::ReadErrorNameTooLong},
    {ELOOP, TextKey::ReadErrorTooManyLinks},
    {EINVAL, TextKey::ReadErrorBadName},
    {EIO, TextKey::ReadErrorIo},
};
}  // namespace

// English readers get the system's own words, as every other tool on the
// machine gives them.
std::string ReadErrorText(int errorNumber, TextLanguage language)
{
    if (language == TextLanguage::English)
        return std::strerror(errorNumber);
    // EACCES and EPERM share one text. A number without a row, such as EMFILE, leaves the loop and
    // gets the general text, which carries the number itself.
    for (const ReadErrorRow& row : READ_ERRORS)
        if (row.errorNumber == errorNumber)
            return TextIn(row.text, language);
    return TextWithIn(TextKey::ReadErrorOther, language, {std::to_string(errorNumber)});
}
