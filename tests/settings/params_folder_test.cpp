// The remembered folder of the configuration files: its entry after the 34
// rows, a value longer than a row buffer, written as one token of the file.
#include "settings/params_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "settings/settings_table.h"
#include "support/ini_text.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "file_fixtures.h"

namespace {

using FolderFile = SettingsSession;

// Rows are found by a key they contain: a trailing key must not pass for one.
TEST(TrailingKeys, NeitherContainsNorIsContainedInARowKey)
{
    for (const char* trailing : SETTINGS_TRAILING_KEYS)
        for (const SettingRow& row : SETTINGS_TABLE) {
            EXPECT_EQ(std::strstr(trailing, row.key), nullptr) << row.key;
            EXPECT_EQ(std::strstr(row.key, trailing), nullptr) << row.key;
        }
}

TEST_F(FolderFile, OldFileWithoutTheKeyGainsItAfterTheRowsOnlyWhenAFolderIsStored)
{
    ASSERT_TRUE(WriteWholeFile(path, DefaultRowsText()));
    Session([](CConfigFile& file) { EXPECT_EQ(LoadParamsFolder(file), ""); });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText()) << "a file is not changed by the key unless a folder is chosen";

    Session([](CConfigFile& file) { EXPECT_TRUE(StoreParamsFolder(file, "/home/kt/configs")); });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + "ParamsFolder=/home/kt/configs\n");

    // A new file: the rows first, then the folder.
    TempDir fresh;
    path = fresh.file(SETTINGS_FILE_NAME);
    Session([](CConfigFile& file) { EXPECT_TRUE(StoreParamsFolder(file, "/srv")); });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + "ParamsFolder=/srv\n");
}

TEST_F(FolderFile, StoredFolderComesBackWhole)
{
    struct Case {
        const char* what;
        std::string folder;
        std::string value;  // as the file holds it
    } cases[] = {
        {"longer than a row buffer", "/home/technician/projects/plant-north/gateway-configs",
         "/home/technician/projects/plant-north/gateway-configs"},
        {"blanks and tabs", "/home/kt/My configs\tnew", "/home/kt/My%20configs%09new"},
        {"per cent sign and equals", "/data/100%=all", "/data/100%25=all"},
#ifndef _WIN32
        // Bytes as they are; on Windows the code page decides (tests/win32).
        {"Chinese", "/home/kt/参数", "/home/kt/参数"},
#endif
        {"Windows drive", "C:\\Users\\kt\\Documents", "C:\\Users\\kt\\Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        path = caseDir.file(SETTINGS_FILE_NAME);
        Session([&](CConfigFile& file) { EXPECT_TRUE(StoreParamsFolder(file, c.folder)); });
        EXPECT_EQ(ParseIni(ReadWrittenText(path)).at(SETTINGS_KEY_PARAMS_FOLDER), c.value);
        Session([&](CConfigFile& file) { EXPECT_EQ(LoadParamsFolder(file), c.folder); });
        for (int i = 0; i < SETTINGS_COUNT; ++i)
            EXPECT_STREQ(values[i], SETTINGS_TABLE[i].defaultValue) << "the rows are untouched";
    }
}

TEST_F(FolderFile, ValueWrittenByHandIsReadAsItStands)
{
    // A '%' without two hex digits after it stands for itself.
    ASSERT_TRUE(WriteWholeFile(path, "ParamsFolder=/a%2/b%zz%41\n"));
    Session([](CConfigFile& file) { EXPECT_EQ(LoadParamsFolder(file), "/a%2/b%zzA"); });
    // Only the exact key: a longer one belongs to someone else.
    TempDir other;
    path = other.file(SETTINGS_FILE_NAME);
    ASSERT_TRUE(WriteWholeFile(path, "OldParamsFolder=/x\n"));
    Session([](CConfigFile& file) { EXPECT_EQ(LoadParamsFolder(file), ""); });
}

TEST_F(FolderFile, FolderThatCannotBeKeptWholeIsNotStoredAtAll)
{
    const std::string fits(PARAMS_FOLDER_VALUE_MAX, 'f');
    ASSERT_TRUE(WriteWholeFile(path, DefaultRowsText() + "ParamsFolder=/before\n"));
    Session([&](CConfigFile& file) {
        EXPECT_FALSE(StoreParamsFolder(file, fits + "g")) << "one character beyond one token";
        EXPECT_FALSE(StoreParamsFolder(file, std::string(PARAMS_FOLDER_VALUE_MAX - 1, 'f') + " "))
            << "fits only before its blank is written as %20";
        EXPECT_FALSE(StoreParamsFolder(file, ""));
        EXPECT_EQ(LoadParamsFolder(file), "/before");
    });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + "ParamsFolder=/before\n");

    Session([&](CConfigFile& file) { EXPECT_TRUE(StoreParamsFolder(file, fits)); });
    Session([&](CConfigFile& file) { EXPECT_EQ(LoadParamsFolder(file), fits); });
}

TEST_F(FolderFile, ListWithoutRoomOrNotOpenStoresNothing)
{
    // Entries of no row take the places the folder would have had.
    ASSERT_TRUE(WriteWholeFile(path, "Other=x\nMore=y\n" + DefaultRowsText()));
    Session([](CConfigFile& file) {
        EXPECT_EQ(file.m_nCount, CONFIG_MAX_ENTRIES);
        EXPECT_FALSE(StoreParamsFolder(file, "/home/kt"));
    });
    EXPECT_EQ(ReadWrittenText(path), "Other=x\nMore=y\n" + DefaultRowsText());

    CConfigFile closed;
    EXPECT_FALSE(StoreParamsFolder(closed, "/home/kt"));
    EXPECT_EQ(LoadParamsFolder(closed), "");
}

}  // namespace
