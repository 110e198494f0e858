#pragma once
// Where the settings file lives. A portable copy (its folder writable) keeps
// KT_5530.ini beside the executable; an installed copy, whose folder the user
// cannot write, keeps it in the user's configuration folder instead of
// failing at every start.
#include <string>

// The tool's own folder inside the user's configuration folder.
constexpr char SETTINGS_USER_SUBFOLDER[] = "kt5530";

// What the choice looks at. The system's pieces come from platform/paths.h;
// tests hand in their own folders and writability probe.
struct SettingsPlaces {
    std::string exeFolder;   // folder of the running executable
    std::string userFolder;  // the user's configuration folder; empty when unknown
    bool (*folderWritable)(const std::string& folder);
    bool (*makeFolders)(const std::string& folder);
};

SettingsPlaces SystemSettingsPlaces();

// Beside the executable when its folder is writable; else in the tool's
// folder under userFolder, created when missing; when that cannot be made or
// written either, beside the executable again, where opening fails with the
// usual two boxes and the window runs on defaults.
std::string ChooseSettingsFilePath(const SettingsPlaces& places);

// The settings file of this run: ChooseSettingsFilePath(SystemSettingsPlaces()).
std::string SettingsFilePath();
