#include "settings/config_file.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/settings_text.h"
#include "settings/safe_replace.h"
#include "texts/utf8.h"

namespace {

// Temporary files of a write-back older than this were left by an earlier run
// that was interrupted; newer ones may belong to another copy running now.
const std::chrono::system_clock::time_point PROGRAM_START = std::chrono::system_clock::now();

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char* CopyText(const char* text, size_t length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// Reads the next run of non-blank bytes of text from at into token (at most
// CONFIG_MAX_TOKEN of them, terminated) and skips the blanks after it. A
// longer run keeps its first CONFIG_MAX_TOKEN bytes and the rest is passed
// over, so a huge run cannot turn into extra entries; in a UTF-8 text it is
// cut between characters, so that what is written back reads back. False at
// the end.
bool ReadToken(const std::string& text, bool utf8, size_t& at, char (&token)[CONFIG_MAX_TOKEN + 1])
{
    while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == text.size())
        return false;
    size_t length = 0;
    bool cut = false;
    while (at < text.size() && !IsBlank(static_cast<unsigned char>(text[at]))) {
        if (length < CONFIG_MAX_TOKEN)
            token[length++] = text[at];
        else
            cut = true;
        ++at;
    }
    // Only the last character can be broken: the text was whole.
    while (cut && utf8 && length > 0 && !IsWholeUtf8(std::string(token, length)))
        --length;
    token[length] = '\0';
    return true;
}

// Appends copies of the two texts; false (nothing stored) when the list is
// full, not open, or memory ran out.
bool AppendCopy(CConfigFile& file, const char* key, size_t keyLength, const char* value,
                size_t valueLength)
{
    if (!file.m_keys || file.m_nCount >= CONFIG_MAX_ENTRIES)
        return false;
    char* keyCopy = CopyText(key, keyLength);
    char* valueCopy = CopyText(value, valueLength);
    if (!keyCopy || !valueCopy) {
        std::free(keyCopy);
        std::free(valueCopy);
        return false;
    }
    file.m_keys[file.m_nCount] = keyCopy;
    file.m_values[file.m_nCount] = valueCopy;
    ++file.m_nCount;
    return true;
}

}  // namespace

int CConfigFile::Open(const char* path)
{
    // A second Open would leak the first list.
    if (m_keys || !path)
        return 0;
    // The write-back goes to m_szPath; a path cut to fit would send it to a
    // different file, so such a path is not opened at all.
    size_t pathLength = std::strlen(path);
    if (pathLength >= CONFIG_PATH_SIZE)
        return 0;
    std::memcpy(m_szPath, path, pathLength + 1);

    // Read at once and closed: a file held open until the write-back would
    // keep another copy of the tool from replacing it.
    std::string bytes;
    if (!ReadFileForUpdate(path, CONFIG_FILE_MAX_BYTES, bytes))
        return 0;
    RemoveReplaceLeftovers(path, PROGRAM_START);
    // Written back, a file read wrongly would lose what it held.
    std::string text;
    if (bytes.size() > CONFIG_FILE_MAX_BYTES || !DecodeSettingsFile(bytes, text, m_encoding)) {
        m_bNotUnderstood = true;
        return 0;
    }
    char** keys = static_cast<char**>(std::calloc(CONFIG_MAX_ENTRIES, sizeof(char*)));
    char** values = static_cast<char**>(std::calloc(CONFIG_MAX_ENTRIES, sizeof(char*)));
    if (!keys || !values) {
        std::free(keys);
        std::free(values);
        return 0;
    }
    m_keys = keys;
    m_values = values;
    m_bWriteBack = true;

    char token[CONFIG_MAX_TOKEN + 1];
    size_t at = 0;
    while (m_nCount < CONFIG_MAX_ENTRIES) {
        if (!ReadToken(text, m_encoding != SettingsEncoding::Plain, at, token))
            return 2;
        const char* equals = std::strchr(token, '=');
        if (!equals)
            continue;
        const char* value = equals + 1;
        if (!AppendCopy(*this, token, static_cast<size_t>(equals - token), value, std::strlen(value)))
            return 1;  // out of memory: keep what was read
    }
    return 1;
}

bool CConfigFile::Append(const char* key, const char* value)
{
    if (!key || !value)
        return false;
    return AppendCopy(*this, key, std::strlen(key), value, std::strlen(value));
}

void CConfigFile::ReplaceValue(int i, const char* value)
{
    if (!m_values || i < 0 || i >= m_nCount || !value)
        return;
    char* copy = CopyText(value, std::strlen(value));
    if (!copy)
        return;  // the old value stays rather than none
    std::free(m_values[i]);
    m_values[i] = copy;
}

bool CConfigFile::WriteBack()
{
    if (!m_bWriteBack)
        return true;
    m_bWriteBack = false;
    std::string content;
    for (int i = 0; i < m_nCount; ++i) {
        content += m_keys[i];
        content += '=';
        content += m_values[i];
        content += TEXT_LINE_END;
    }
    return ReplaceFileContent(m_szPath, EncodeSettingsFile(content, m_encoding));
}

CConfigFile::~CConfigFile()
{
    // Whoever wants to tell a failure calls WriteBack first.
    WriteBack();
    if (m_keys) {
        for (int i = 0; i < m_nCount; ++i) {
            std::free(m_keys[i]);
            std::free(m_values[i]);
        }
    }
    std::free(m_keys);
    std::free(m_values);
}

bool EntryTextFromUtf8(const CConfigFile& file, const std::string& utf8, std::string& text)
{
    if (file.m_encoding == SettingsEncoding::Plain)
        return SettingsTextFromUtf8(utf8, text);
    if (!IsWholeUtf8(utf8))
        return false;
    text = utf8;
    return true;
}

std::string Utf8FromEntryText(const CConfigFile& file, const std::string& text)
{
    return file.m_encoding == SettingsEncoding::Plain ? Utf8FromSettingsText(text) : text;
}

int FindExactEntry(const CConfigFile& file, const char* key)
{
    if (!file.m_keys)
        return -1;
    for (int i = 0; i < file.m_nCount; ++i)
        if (std::strcmp(file.m_keys[i], key) == 0)
            return i;
    return -1;
}
