#pragma once
// Where the settings file lives. A portable copy (its folder writable) keeps
// KT_5530.ini beside the executable; an installed copy keeps it in the user's
// configuration folder: one whose folder the user cannot write, instead of
// failing at every start, and one the installer marked, so that its settings
// stay the user's own whoever else can write its folder.
#include <string>

// The tool's own folder inside the user's configuration folder.
constexpr char SETTINGS_USER_SUBFOLDER[] = "kt5530";

// The file the installer leaves beside the executable; its content is not read.
constexpr char INSTALLED_MARKER_NAME[] = "kt5530.installed";

// What the choice looks at. The system's pieces come from platform/paths.h;
// tests hand in their own folders and writability probe.
struct SettingsPlaces {
    std::string exeFolder;   // folder of the running executable
    std::string userFolder;  // the user's configuration folder; empty when unknown
    bool (*folderWritable)(const std::string& folder);
    bool (*makeFolders)(const std::string& folder);
    bool installedCopy = false;  // the installer's marker lies beside the executable
};

// True when folder holds the installer's marker file.
bool InstalledMarkerIn(const std::string& folder);

SettingsPlaces SystemSettingsPlaces();

// Beside the executable when its folder is writable and no installer marked
// the copy; else in the tool's folder under userFolder, created when missing;
// when that cannot be made or written either, beside the executable again,
// where opening fails with the usual two boxes and the window runs on defaults.
std::string ChooseSettingsFilePath(const SettingsPlaces& places);

// The settings file of this run: ChooseSettingsFilePath(SystemSettingsPlaces()).
std::string SettingsFilePath();
