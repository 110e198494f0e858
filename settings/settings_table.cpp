#include "settings/settings_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/app_message_box.h"
#include "texts/texts.h"

const SettingRow SETTINGS_TABLE[SETTINGS_COUNT] = {
    {"PCCom", "COM1"},
    {"PCBaud", "9600"},
    {"PCParity", "None"},
    {"PCStopBits", "1bit"},
    {"PCAddr", "1"},
    {"RS485Baud", "9600"},
    {"RS485Parity", "None"},
    {"RS485StopBits", "1bit"},
    {"RS485Addr", "1"},
    {"RS232Baud", "9600"},
    {"RS232Parity", "None"},
    {"RS232StopBits", "1bit"},
    {"RS232Addr", "1"},
    {"HARTAddr1", "1"},
    {"HARTAddr2", "255"},
    {"HARTAddr3", "255"},
    {"HARTAddr4", "255"},
    {"HARTAddr5", "255"},
    {"HARTAddr6", "255"},
    {"HARTAddr7", "255"},
    {"HARTAddr8", "255"},
    {"HARTDataSel1", "0"},
    {"HARTDataSel2", "0"},
    {"HARTDataSel3", "0"},
    {"HARTDataSel4", "0"},
    {"HARTDataSel5", "0"},
    {"HARTDataSel6", "0"},
    {"HARTDataSel7", "0"},
    {"HARTDataSel8", "0"},
    {"HARTInterval", "25"},
    {"HARTMaster", "1"},
    {"HARTPremables", "5"},
    {"DataOnHARTError", "1"},
    {"FloatFormat", "0"},
};

namespace {

// A value from the file fills at most this many characters of a buffer.
constexpr size_t LOADED_VALUE_MAX = SETTINGS_VALUE_SIZE - 2;

// Copies at most limit bytes of text and terminates; the rest of the buffer is cleared.
void CopyIntoBuffer(char (&buffer)[SETTINGS_VALUE_SIZE], const char* text, size_t length, size_t limit)
{
    if (length > limit)
        length = limit;
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, text, length);
}

size_t BoundedLength(const char* text, size_t limit)
{
    const void* nul = std::memchr(text, '\0', limit);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : limit;
}

// Place of key in SETTINGS_TRAILING_KEYS; -1 for any other key.
int TrailingRank(const char* key)
{
    for (size_t i = 0; i < std::size(SETTINGS_TRAILING_KEYS); ++i)
        if (std::strcmp(key, SETTINGS_TRAILING_KEYS[i]) == 0)
            return static_cast<int>(i);
    return -1;
}

bool IsTrailingKey(const char* key) { return TrailingRank(key) >= 0; }

// Moves the entries kept after the rows behind all others, in the order of
// SETTINGS_TRAILING_KEYS whatever order they came in; of a key given twice
// only the first (the one its reader finds) stays.
// Returns how many entries now stand after the rows' part of the list.
int GatherTrailingEntries(CConfigFile& file)
{
    std::vector<int> order, trailing;
    for (int i = 0; i < file.m_nCount; ++i) {
        if (!IsTrailingKey(file.m_keys[i])) {
            order.push_back(i);
            continue;
        }
        const bool repeated = std::any_of(trailing.begin(), trailing.end(), [&](int t) {
            return std::strcmp(file.m_keys[t], file.m_keys[i]) == 0;
        });
        if (repeated) {
            std::free(file.m_keys[i]);
            std::free(file.m_values[i]);
            file.m_keys[i] = file.m_values[i] = nullptr;
        } else {
            trailing.push_back(i);
        }
    }
    std::stable_sort(trailing.begin(), trailing.end(),
                     [&](int a, int b) { return TrailingRank(file.m_keys[a]) < TrailingRank(file.m_keys[b]); });
    order.insert(order.end(), trailing.begin(), trailing.end());
    std::vector<char*> keys, values;
    for (int i : order) {
        keys.push_back(file.m_keys[i]);
        values.push_back(file.m_values[i]);
    }
    std::copy(keys.begin(), keys.end(), file.m_keys);
    std::copy(values.begin(), values.end(), file.m_values);
    file.m_nCount = static_cast<int>(order.size());
    return static_cast<int>(trailing.size());
}

// Moves the last entry to place, those from place on one further.
void MoveLastEntryTo(CConfigFile& file, int place)
{
    std::rotate(file.m_keys + place, file.m_keys + file.m_nCount - 1, file.m_keys + file.m_nCount);
    std::rotate(file.m_values + place, file.m_values + file.m_nCount - 1, file.m_values + file.m_nCount);
}

// Appends a row's entry and moves it before the trailing entries.
void InsertRowEntry(CConfigFile& file, const SettingRow& row, int trailing)
{
    if (file.Append(row.key, row.defaultValue))
        MoveLastEntryTo(file, file.m_nCount - 1 - trailing);
}

}  // namespace

int FindSettingEntry(const CConfigFile& file, const char* key)
{
    if (!file.m_keys)
        return -1;
    for (int i = 0; i < file.m_nCount; ++i) {
        if (std::strstr(file.m_keys[i], key))
            return i;
    }
    return -1;
}

BOOL ExchangeSettings(CConfigFile& file, IniValues& values, BOOL bLoad, const std::string& path)
{
    if (!bLoad) {
        for (int i = 0; i < SETTINGS_COUNT; ++i) {
            int entry = FindSettingEntry(file, SETTINGS_TABLE[i].key);
            if (entry < 0)
                continue;
            // The buffer is terminated by whoever filled it; never read past it anyway.
            const std::string utf8(values[i], BoundedLength(values[i], SETTINGS_VALUE_SIZE - 1));
            // The whole file is in one code page. A value it cannot express
            // is not stored: the entry keeps what it held.
            std::string text;
            if (EntryTextFromUtf8(file, utf8, text))
                file.ReplaceValue(entry, text.c_str());
        }
        return TRUE;
    }

    if (file.Open(path.c_str()) == 0) {
        // Either way nothing is written back: the file stays as it is. One
        // that holds something else runs the window on the defaults, which
        // pass every check, so that its box is the only one.
        if (file.m_bNotUnderstood) {
            for (int i = 0; i < SETTINGS_COUNT; ++i)
                CopyIntoBuffer(values[i], SETTINGS_TABLE[i].defaultValue, std::strlen(SETTINGS_TABLE[i].defaultValue),
                               LOADED_VALUE_MAX);
            AppMessageBox(TextWith(TextKey::MsgSettingsFileNotUnderstood, {path}), MB_ICONINFORMATION);
        } else {
            AppMessageBox(path, MB_ICONINFORMATION);
            AppMessageBox(Text(TextKey::MsgSettingsFileError), MB_ICONINFORMATION);
        }
        return FALSE;
    }
    const int trailing = GatherTrailingEntries(file);
    for (int i = 0; i < SETTINGS_COUNT; ++i) {
        const SettingRow& row = SETTINGS_TABLE[i];
        int entry = FindSettingEntry(file, row.key);
        if (entry >= 0 && file.m_values[entry][0] != '\0') {
            // A longer value is cut short rather than lost to the default.
            const std::string stored = Utf8FromEntryText(file, file.m_values[entry]);
            CopyIntoBuffer(values[i], stored.data(), stored.size(), LOADED_VALUE_MAX);
            continue;
        }
        // The rows have 34 places of the list, as they always had, whatever
        // the entries after them hold. With those full the entry is not
        // added; the buffer still takes the default.
        if (file.m_nCount - trailing < SETTINGS_COUNT)
            InsertRowEntry(file, row, trailing);
        CopyIntoBuffer(values[i], row.defaultValue, std::strlen(row.defaultValue), LOADED_VALUE_MAX);
    }
    return TRUE;
}

bool StoreTrailingEntry(CConfigFile& file, const char* key, const char* value)
{
    if (!file.m_keys)
        return false;
    const int entry = FindExactEntry(file, key);
    if (entry >= 0) {
        file.ReplaceValue(entry, value);
        return true;
    }
    if (!file.Append(key, value))
        return false;
    // Before the trailing entries whose keys come later, which stand last.
    const int rank = TrailingRank(key);
    int place = file.m_nCount - 1;
    while (place > 0 && TrailingRank(file.m_keys[place - 1]) > rank)
        --place;
    MoveLastEntryTo(file, place);
    return true;
}

bool DropEntryOfNoRow(CConfigFile& file)
{
    if (!file.m_keys)
        return false;
    std::vector<bool> servesRow(static_cast<size_t>(file.m_nCount), false);
    for (const SettingRow& row : SETTINGS_TABLE) {
        const int entry = FindSettingEntry(file, row.key);
        if (entry >= 0)
            servesRow[static_cast<size_t>(entry)] = true;
    }
    for (int i = file.m_nCount - 1; i >= 0; --i) {
        if (servesRow[static_cast<size_t>(i)] || IsTrailingKey(file.m_keys[i]))
            continue;
        std::free(file.m_keys[i]);
        std::free(file.m_values[i]);
        std::copy(file.m_keys + i + 1, file.m_keys + file.m_nCount, file.m_keys + i);
        std::copy(file.m_values + i + 1, file.m_values + file.m_nCount, file.m_values + i);
        --file.m_nCount;
        file.m_keys[file.m_nCount] = file.m_values[file.m_nCount] = nullptr;
        return true;
    }
    return false;
}

void SetIniValue(char (&buffer)[SETTINGS_VALUE_SIZE], const std::string& text)
{
    // Longer texts are cut to what the buffer holds.
    CopyIntoBuffer(buffer, text.data(), text.size(), SETTINGS_VALUE_SIZE - 1);
}
