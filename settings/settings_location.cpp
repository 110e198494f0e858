/*
 * Picks the settings file's path from the folders, marker flag and function pointers gathered in
 * one struct. Nothing is cached, so each call probes again. Choosing may create the user's
 * subfolder.
 */
#include "settings/settings_location.h"

#include "platform/file_open.h"
#include "platform/paths.h"
#include "settings/settings_table.h"

SettingsPlaces SystemSettingsPlaces()
{
    const std::string exeFolder = ExecutableFolder();
    return {exeFolder, UserConfigFolder(), &FolderWritable, &MakeFolders, InstalledMarkerIn(exeFolder)};
}

bool InstalledMarkerIn(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::FILE* marker = nullptr;
    // Any result but Opened counts as no marker, even for a file that exists but cannot be read.
    if (OpenFileForReading(folder + PATH_SEPARATOR + INSTALLED_MARKER_NAME, marker) != FileOpen::Opened)
        return false;
    std::fclose(marker);
    return true;
}

std::string ChooseSettingsFilePath(const SettingsPlaces& places)
{
    const std::string besideExe = places.exeFolder + PATH_SEPARATOR + SETTINGS_FILE_NAME;
    if (!places.installedCopy && places.folderWritable(places.exeFolder))
        return besideExe;
    // With an empty userFolder the path would start at the file system's root.
    if (!places.userFolder.empty()) {
        const std::string folder = places.userFolder + PATH_SEPARATOR + SETTINGS_USER_SUBFOLDER;
        if (places.makeFolders(folder) && places.folderWritable(folder))
            return folder + PATH_SEPARATOR + SETTINGS_FILE_NAME;
    }
    return besideExe;
}

std::string SettingsFilePath()
{
    return ChooseSettingsFilePath(SystemSettingsPlaces());
}
