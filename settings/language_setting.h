#pragma once
// The window's language, kept in the settings file as Language=en. The entry
// is appended after the 34 rows of the settings table, like the folder of the
// configuration files: a version of the tool that reads only the first 34
// entries keeps every row and drops only this entry.
#include "settings/config_file.h"
#include "texts/texts.h"

inline constexpr char SETTINGS_KEY_LANGUAGE[] = "Language";

// English when the entry says "en", in any letter case, bare or quoted ("en"
// or 'en'); Chinese when it says anything else or the list holds none.
TextLanguage LoadLanguage(const CConfigFile& file);

// Stores the language: "en" or "zh" in the entry, which is added after the
// rows (behind the folder) when the list has none. Chinese without an entry
// stores nothing: the file says it already. A full list gives up an entry
// that serves no row (DropEntryOfNoRow) to make room: the choice is kept
// whatever else the file holds. False when the list is not open.
bool StoreLanguage(CConfigFile& file, TextLanguage language);
