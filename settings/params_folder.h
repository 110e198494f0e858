#pragma once
// The folder where the user last saved or opened a configuration file, kept
// in the settings file under a key of its own. Its entry is appended after
// the 34 rows of the settings table: a version of the tool that reads only
// the first 34 entries of a file keeps every row and drops only this entry.
// The value is a whole path, so it lives in the entry list alone and is not
// cut to a row buffer's 29 characters.
#include <cstddef>
#include <string>

#include "settings/config_file.h"

inline constexpr char SETTINGS_KEY_PARAMS_FOLDER[] = "ParamsFolder";

// Longest value the entry can hold: the line must stay one token of the file.
constexpr std::size_t PARAMS_FOLDER_VALUE_MAX = CONFIG_MAX_TOKEN - (sizeof SETTINGS_KEY_PARAMS_FOLDER - 1) - 1;

// The stored folder, UTF-8; empty when the list holds none.
std::string LoadParamsFolder(const CConfigFile& file);

// Stores folder (UTF-8, not empty) in the entry, appended when the list has
// none. White space and '%' are written as %XX, since white space ends a token
// of the file. Nothing is stored, and false returned, when the list is not
// open or has no room, when the settings file's code page cannot express the
// folder, or when the written value would be longer than PARAMS_FOLDER_VALUE_MAX:
// a folder cut short or with characters replaced would lead elsewhere.
bool StoreParamsFolder(CConfigFile& file, const std::string& folder);
