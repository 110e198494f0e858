#pragma once
// The tool's 34 settings: keys, defaults and their exchange with the file's
// entry list.
#include <iterator>
#include <string>

#include "platform/win_types.h"
#include "settings/config_file.h"
#include "settings/language_setting.h"
#include "settings/params_folder.h"
#include "settings/settings_location.h"

constexpr int SETTINGS_COUNT = 34;
constexpr int SETTINGS_VALUE_SIZE = 30;  // bytes per buffer, terminator included
constexpr char SETTINGS_FILE_NAME[] = "KT_5530.ini";

struct SettingRow {
    const char* key;
    const char* defaultValue;
};

// In file order. "HARTPremables" is spelled so in every file already written.
extern const SettingRow SETTINGS_TABLE[SETTINGS_COUNT];

// Entries the tool keeps after the 34 rows, by exact key, in the order they
// stand there. They never take one of the rows' places: a missing row is
// restored whatever of them the file holds, and at load they are moved behind
// the rows, where a reader of only 34 entries drops them and nothing else.
// The order matters to the version before the language was kept: it reads 35
// entries, so the folder must come first to reach it.
inline constexpr const char* SETTINGS_TRAILING_KEYS[] = {SETTINGS_KEY_PARAMS_FOLDER, SETTINGS_KEY_LANGUAGE};
static_assert(CONFIG_MAX_ENTRIES >= SETTINGS_COUNT + static_cast<int>(std::size(SETTINGS_TRAILING_KEYS)),
              "the list has room for every row and every entry after them");

using IniValues = char[SETTINGS_COUNT][SETTINGS_VALUE_SIZE];

// Row indexes used by the window.
enum SettingIndex {
    INI_PC_COM = 0, INI_PC_BAUD, INI_PC_PARITY, INI_PC_STOPBITS, INI_PC_ADDR,
    INI_RS485_BAUD, INI_RS485_PARITY, INI_RS485_STOPBITS, INI_RS485_ADDR,
    INI_RS232_BAUD, INI_RS232_PARITY, INI_RS232_STOPBITS, INI_RS232_ADDR,
    INI_HART_ADDR1,                     // ... INI_HART_ADDR1 + 7
    INI_HART_DATASEL1 = INI_HART_ADDR1 + 8,  // ... INI_HART_DATASEL1 + 7
    INI_HART_INTERVAL = INI_HART_DATASEL1 + 8,
    INI_HART_MASTER, INI_HART_PREAMBLES, INI_DATA_ON_HART_ERROR, INI_FLOAT_FORMAT,
};
static_assert(INI_FLOAT_FORMAT == SETTINGS_COUNT - 1, "settings table has 34 rows");

// Index of the first entry whose key contains key (case-sensitive); -1 if none.
int FindSettingEntry(const CConfigFile& file, const char* key);

// Load (bLoad TRUE): opens the file at path, fills values with the stored
// value or the default of each row, adding missing rows to the list before
// the entries kept after the rows (SETTINGS_TRAILING_KEYS); shows
// the two information boxes and returns FALSE when the file cannot be opened;
// when its content is not understood (CConfigFile::m_bNotUnderstood) fills
// values with the defaults, shows one box naming the file and returns FALSE.
// Store (bLoad FALSE): copies every buffer into the value of its row's entry.
// The buffers hold UTF-8, the file the settings code page
// (platform/settings_text.h); a value that code page cannot express is not
// stored, and its entry keeps the value it had.
BOOL ExchangeSettings(CConfigFile& file, IniValues& values, BOOL bLoad, const std::string& path);

// Stores value in the entry of exactly key, one of SETTINGS_TRAILING_KEYS:
// replaced where the list holds one, else added behind the rows at its key's
// place in SETTINGS_TRAILING_KEYS (the folder before the language, whichever
// was stored first). False, nothing stored, when the list is not open or full.
bool StoreTrailingEntry(CConfigFile& file, const char* key, const char* value);

// Removes the last entry that serves no row and is none of the entries kept
// after the rows: a key of no row, or a row's second entry (a row is served
// by the first entry its key finds). False, nothing removed, when there is none.
bool DropEntryOfNoRow(CConfigFile& file);

// Copies text into a settings buffer, never beyond its room.
void SetIniValue(char (&buffer)[SETTINGS_VALUE_SIZE], const std::string& text);
