#include "settings/config_file.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "settings/safe_replace.h"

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

// Reads the next run of non-blank bytes into token (at most CONFIG_MAX_TOKEN
// of them, terminated) and skips the blanks after it. A longer run keeps its
// first CONFIG_MAX_TOKEN bytes and the rest is passed over, so a huge run
// costs no memory and cannot turn into extra entries. False at end of file.
bool ReadToken(std::FILE* file, char (&token)[CONFIG_MAX_TOKEN + 1])
{
    int c = std::getc(file);
    while (c != EOF && IsBlank(c))
        c = std::getc(file);
    if (c == EOF)
        return false;
    size_t length = 0;
    while (c != EOF && !IsBlank(c)) {
        if (length < CONFIG_MAX_TOKEN)
            token[length++] = static_cast<char>(c);
        c = std::getc(file);
    }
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
    // A second Open would leak the first list and file.
    if (m_pFile || !path)
        return 0;
    // The write-back goes to m_szPath; a path cut to fit would send it to a
    // different file, so such a path is not opened at all.
    size_t pathLength = std::strlen(path);
    if (pathLength >= CONFIG_PATH_SIZE)
        return 0;
    std::memcpy(m_szPath, path, pathLength + 1);

    std::FILE* file = OpenFileForUpdate(path);
    if (!file)
        return 0;
    RemoveReplaceLeftovers(path, PROGRAM_START);
    char** keys = static_cast<char**>(std::calloc(CONFIG_MAX_ENTRIES, sizeof(char*)));
    char** values = static_cast<char**>(std::calloc(CONFIG_MAX_ENTRIES, sizeof(char*)));
    if (!keys || !values) {
        std::free(keys);
        std::free(values);
        std::fclose(file);
        return 0;
    }
    m_pFile = file;
    m_keys = keys;
    m_values = values;
    std::rewind(m_pFile);

    char token[CONFIG_MAX_TOKEN + 1];
    while (m_nCount < CONFIG_MAX_ENTRIES) {
        if (!ReadToken(m_pFile, token))
            return 2;
        // Keys and values are C strings: a NUL byte ends the token's text.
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

CConfigFile::~CConfigFile()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        std::string content;
        for (int i = 0; i < m_nCount; ++i) {
            content += m_keys[i];
            content += '=';
            content += m_values[i];
            content += TEXT_LINE_END;
        }
        // On failure the old file stays as it was; nobody is left to tell.
        ReplaceFileContent(m_szPath, content);
    }
    if (m_keys) {
        for (int i = 0; i < m_nCount; ++i) {
            std::free(m_keys[i]);
            std::free(m_values[i]);
        }
    }
    std::free(m_keys);
    std::free(m_values);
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
