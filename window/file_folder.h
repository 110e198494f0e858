#pragma once
// The folder of a file the user chose (UTF-8 in and out), for the file
// dialogs to start in next time; "" for a bare name.
#include <filesystem>
#include <string>

inline std::string FolderOfFile(const std::string& path)
{
    return std::filesystem::u8path(path).parent_path().u8string();
}
