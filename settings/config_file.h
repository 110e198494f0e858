#pragma once
// The key=value settings file: read into two parallel lists of at most 36
// entries at start (room for the 34 settings of the table and, after them,
// the folder of the configuration files, settings/params_folder.h, and the
// window's language, settings/language_setting.h), changed
// in memory, and written back whole at the end (through a temporary file
// renamed over the old one, so an interrupted write-back never loses the
// file; such a write-back's leftover temporary files are removed at the next
// Open). The file is not held open in between: another copy of the tool may
// read it and replace it meanwhile.

constexpr int CONFIG_MAX_ENTRIES = 36;
constexpr int CONFIG_PATH_SIZE = 512;
constexpr int CONFIG_MAX_TOKEN = 199;
// Of a longer file only this much is read (36 entries of at most 199 bytes
// take some 7 KiB, though runs of any length between them are passed over).
constexpr unsigned CONFIG_FILE_MAX_BYTES = 16u << 20;

struct CConfigFile {
    char m_szPath[CONFIG_PATH_SIZE] = {};
    char** m_keys = nullptr;    // CONFIG_MAX_ENTRIES slots once opened
    char** m_values = nullptr;  // parallel to m_keys
    int m_nCount = 0;
    bool m_bWriteBack = false;  // Open succeeded and the list is not written back yet

    CConfigFile() = default;
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;
    ~CConfigFile();  // WriteBack() (its result unseen), then frees the list

    // 0 = the file could not be opened or created; 1 = stopped with a full
    // list; 2 = end of file reached. Call once. A symbolic link at path is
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

// Index of the entry whose key is exactly key (a longer key is someone
// else's); -1 when there is none or the list is not open.
int FindExactEntry(const CConfigFile& file, const char* key);
