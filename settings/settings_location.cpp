#include "settings/settings_location.h"

#include "platform/paths.h"
#include "settings/settings_table.h"

SettingsPlaces SystemSettingsPlaces()
{
    return {ExecutableFolder(), UserConfigFolder(), &FolderWritable, &MakeFolders};
}

std::string ChooseSettingsFilePath(const SettingsPlaces& places)
{
    const std::string besideExe = places.exeFolder + PATH_SEPARATOR + SETTINGS_FILE_NAME;
    if (places.folderWritable(places.exeFolder))
        return besideExe;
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
