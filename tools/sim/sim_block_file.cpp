// The block file: read like kt5530ctl's input, replaced like the settings file.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "protocol/params_text.h"
#include "protocol/params_text_file.h"
#include "settings/safe_replace.h"
#include "sim_gateway.h"

// The block is touched only after the whole text has parsed, so Missing and Refused leave the
// caller's values as they were.
BlockFileLoad LoadBlockFile(const std::string& path, DeviceParams& block, std::string& error)
{
    std::error_code ec;
    // An error in ec means the path could not be examined, which is not proof of absence; the read
    // below then gets to report it as Refused.
    if (!std::filesystem::exists(std::filesystem::u8path(path), ec) && !ec)
        return BlockFileLoad::Missing;
    std::string text;
    std::string reason;
    switch (ReadParamsTextFile(path, text, reason)) {
    case ParamsTextRead::Unreadable:
        error = path + " cannot be read: " + reason;
        return BlockFileLoad::Refused;
    case ParamsTextRead::NotRegular:
    case ParamsTextRead::TooLarge:
        error = path + ": " + reason;
        return BlockFileLoad::Refused;
    case ParamsTextRead::Read:
        break;
    }
    std::vector<ParamsTextSetting> settings;
    if (!ParseDeviceParamsText(text, settings, error)) {
        error = path + ": " + error;
        return BlockFileLoad::Refused;
    }
    ApplyDeviceParamsText(settings, block);
    // Fields are told apart by the entry FindParamsTextField returns. Sealing after a given
    // blockCrc would overwrite it, and a CRC set wrong on purpose would be lost.
    bool crcGiven = false;
    for (const ParamsTextSetting& s : settings)
        crcGiven = crcGiven || s.field == FindParamsTextField("blockCrc");
    if (!crcGiven)
        SealDeviceParams(block);
    return BlockFileLoad::Loaded;
}

bool SaveBlockFile(const std::string& path, const DeviceParams& block, std::string& error)
{
    // The settings file's replace: mode and owner kept, a link written through.
    errno = 0;
    if (ReplaceFileContent(path, FormatDeviceParamsText(block)))
        return true;
    // The cleared errno makes zero mean that no system reason is known, so the message then ends
    // without one.
    error = path + ": cannot be replaced" + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return false;
}
