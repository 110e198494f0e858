#pragma once
// The key=value settings file: read into two parallel lists of at most 36
// entries at start (room for the 34 settings of the table and, after them,
// the folder of the configuration files, settings/params_folder.h, and the
// window's language, settings/language_setting.h), changed
// in memory, and written back whole at the end (through a temporary file
// renamed over the old one, so an interrupted write-back never loses the
// file; such a write-back's leftover temporary files are removed at the next
// Open). A file saved with a byte-order mark (UTF-8, or UTF-16LE as Windows
// editors save "Unicode") is read as the text it holds, its entries in UTF-8,
// and written back in its own encoding; a file that is not understood is
// neither read nor written. The file is not held open in between: another copy of the tool may
// read it and replace it meanwhile.

#include <string>

#include "settings/file_encoding.h"

constexpr int CONFIG_MAX_ENTRIES = 36;
constexpr int CONFIG_PATH_SIZE = 512;
constexpr int CONFIG_MAX_TOKEN = 199;
// A longer file is nobody's settings file (36 entries of at most 199 bytes
// take some 7 KiB, though runs of any length between them are passed over):
// it is not read, and so never replaced.
constexpr unsigned CONFIG_FILE_MAX_BYTES = 16u << 20;

struct CConfigFile {
    char m_szPath[CONFIG_PATH_SIZE] = {};
    char** m_keys = nullptr;    // CONFIG_MAX_ENTRIES slots once opened
    char** m_values = nullptr;  // parallel to m_keys
    int m_nCount = 0;
    bool m_bWriteBack = false;  // Open succeeded and the list is not written back yet
    SettingsEncoding m_encoding = SettingsEncoding::Plain;  // as read; the write-back keeps it
    bool m_bNotUnderstood = false;  // Open returned 0 for the file's content, not for the path

    CConfigFile() = default;
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;
    ~CConfigFile();  // WriteBack() (its result unseen), then frees the list

    // 0 = the file could not be opened or created, or its content is not
    // understood (m_bNotUnderstood: over CONFIG_FILE_MAX_BYTES, or bytes that
    // DecodeSettingsFile refuses); 1 = stopped with a full list; 2 = end of
    // file reached. Call once. A symbolic link at path is
    // read and written back through; one that leads nowhere counts as a
    // missing file at the link's own place.
    int Open(const char* path);

    // Writes the list back once, if Open succeeded: the file's content is
    // replaced by the list. False when that failed (the file stays as it was);
    // true when written, or when there is nothing to write.
    bool WriteBack();

    // Replaces the value of entry i with a copy of value.
    void ReplaceValue(int i, const char* value);
    // Appends key=value; FALSE (nothing stored) when the list is full or not open.
    bool Append(const char* key, const char* value);
};

// The entries' text of a UTF-8 text, and back: for a plain file the settings
// code page (platform/settings_text.h), for a file with a byte-order mark
// UTF-8 itself. False, text untouched, when the file cannot hold utf8 (a
// character its code page lacks; broken UTF-8).
bool EntryTextFromUtf8(const CConfigFile& file, const std::string& utf8, std::string& text);
std::string Utf8FromEntryText(const CConfigFile& file, const std::string& text);

// Index of the entry whose key is exactly key (a longer key is someone
// else's); -1 when there is none or the list is not open.
int FindExactEntry(const CConfigFile& file, const char* key);
