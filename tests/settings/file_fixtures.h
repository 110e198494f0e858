#pragma once
// Small helpers shared by the settings tests: the entry list as pairs, the
// names in a folder, paths of an exact length, the default rows and a
// session on a settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "settings/config_file.h"
#include "settings/settings_table.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

using Entries = std::vector<std::pair<std::string, std::string>>;

// A settings file as the tool wrote it, with this platform's line end
// (CR LF on Windows) read back as "\n", so that one expected text serves
// every platform. Any other CR stays and shows.
inline std::string ReadWrittenText(const std::string& path)
{
    const std::string raw = ReadWholeFile(path);
    const std::string lineEnd = TEXT_LINE_END;
    std::string out;
    for (size_t i = 0; i < raw.size();) {
        if (raw.compare(i, lineEnd.size(), lineEnd) == 0) {
            out += '\n';
            i += lineEnd.size();
        } else {
            out += raw[i++];
        }
    }
    return out;
}

inline Entries ListEntries(const CConfigFile& file)
{
    Entries out;
    for (int i = 0; i < file.m_nCount; ++i)
        out.emplace_back(file.m_keys[i], file.m_values[i]);
    return out;
}

// Names in folder, sorted; empty when it does not exist.
inline std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything under folder, sorted, as paths relative to it: folders end in
// "/", symbolic links show where they point ("name -> target") and are not
// followed.
inline std::vector<std::string> TreeListing(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().lexically_relative(folder).string();
        if (it->is_symlink())
            name += " -> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file path of exactly length characters inside base (folders are created
// on the way, the file is not).
inline std::string PathOfLength(const std::string& base, size_t length)
{
    std::string path = base;
    while (length - path.size() > 250) {
        path += "/" + std::string(200, 'd');
        std::filesystem::create_directory(path);
    }
    return path + "/" + std::string(length - path.size() - 1, 'f');
}

// Settings paths that cannot be opened, each made inside a fresh folder.
struct UnopenablePath {
    const char* name;
    std::function<std::string(const TempDir&)> makePath;
};

inline std::vector<UnopenablePath> UnopenablePaths()
{
    return {
        {"folder missing", [](const TempDir& d) { return d.file("missing/KT_5530.ini"); }},
        {"path is a folder",
         [](const TempDir& d) {
             std::filesystem::create_directory(d.file("KT_5530.ini"));
             return d.file("KT_5530.ini");
         }},
        // A cut path would send the write-back to another file.
        {"512 characters", [](const TempDir& d) { return PathOfLength(d.path(), 512); }},
    };
}

// The 34 rows with their defaults, as the tool writes a new file.
inline std::string DefaultRowsText()
{
    std::string rows;
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        rows += std::string(SETTINGS_TABLE[i].key) + "=" + SETTINGS_TABLE[i].defaultValue + "\n";
    return rows;
}

// A settings file loaded as the window loads it, changed by a test's work on
// the entry list, and written back.
struct SettingsSession : ::testing::Test {
    TempDir dir;
    std::string path = dir.file(SETTINGS_FILE_NAME);
    IniValues values = {};
    MessageRecorder messages;

    void Session(const std::function<void(CConfigFile&)>& work)
    {
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
        work(file);
        ExchangeSettings(file, values, FALSE, path);
    }
};
