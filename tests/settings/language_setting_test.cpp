// The window's language in the settings file: Language=en after the 34 rows,
// absent (or anything else) meaning Chinese.
#include "settings/language_setting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/settings_table.h"
#include "support/ini_text.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "file_fixtures.h"

namespace {

using LanguageFile = SettingsSession;

TEST_F(LanguageFile, EnInAnyCaseBareOrQuotedMeansEnglish)
{
    struct Case {
        const char* entry;
        TextLanguage language;
    } cases[] = {
        {"", TextLanguage::Chinese},
        {"Language=en\n", TextLanguage::English},
        {"Language=zh\n", TextLanguage::Chinese},
        {"Language=EN\n", TextLanguage::English},
        {"Language=eN\n", TextLanguage::English},
        {"Language=\"en\"\n", TextLanguage::English},
        {"Language='En'\n", TextLanguage::English},
        {"Language=\"en\n", TextLanguage::Chinese},
        {"Language=\"en'\n", TextLanguage::Chinese},
        {"Language=\"\"en\"\"\n", TextLanguage::Chinese},
        {"Language=english\n", TextLanguage::Chinese},
        {"Language=\n", TextLanguage::Chinese},
        {"MyLanguage=en\n", TextLanguage::Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(WriteWholeFile(path, DefaultRowsText() + c.entry));
        Session([&](CConfigFile& file) { EXPECT_EQ(LoadLanguage(file), c.language); });
        // A file the user wrote so stays so until the language is switched.
        EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + c.entry);
    }
}

TEST_F(LanguageFile, OldFileStaysAsItWasUntilEnglishIsChosen)
{
    ASSERT_TRUE(WriteWholeFile(path, DefaultRowsText() + "ParamsFolder=/home/kt\n"));
    // Chinese is what a file without the entry says already.
    Session([](CConfigFile& file) { EXPECT_TRUE(StoreLanguage(file, TextLanguage::Chinese)); });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + "ParamsFolder=/home/kt\n");

    Session([](CConfigFile& file) { EXPECT_TRUE(StoreLanguage(file, TextLanguage::English)); });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + "ParamsFolder=/home/kt\nLanguage=en\n");
    Session([](CConfigFile& file) {
        EXPECT_EQ(LoadLanguage(file), TextLanguage::English);
        EXPECT_TRUE(StoreLanguage(file, TextLanguage::Chinese));
    });
    EXPECT_EQ(ReadWrittenText(path), DefaultRowsText() + "ParamsFolder=/home/kt\nLanguage=zh\n");
}

// The list has room for 36 entries. Where entries the tool does not know
// fill it, English is still kept: the last entry that serves no row gives
// way, and the next start is in English.
TEST_F(LanguageFile, EnglishIsKeptWhateverElseTheFileHolds)
{
    const std::string rows = DefaultRowsText();
    const std::string folder = "ParamsFolder=/home/kt\n";
    struct Case {
        const char* name;
        std::string file;
        std::string written;
    } cases[] = {
        {"rows, folder, unknown key", rows + folder + "Extra=1\n", rows + folder + "Language=en\n"},
        {"rows, unknown key, folder", rows + "Extra=1\n" + folder, rows + folder + "Language=en\n"},
        {"two unknown keys before the rows", "Other=x\nMore=y\n" + rows, "Other=x\n" + rows + "Language=en\n"},
        {"a row's second entry", rows + "PCCom=COM9\nExtra=1\n", rows + "PCCom=COM9\nLanguage=en\n"},
        {"one unknown key: room left", rows + "Extra=1\n", rows + "Extra=1\nLanguage=en\n"},
        {"Language=zh already there", rows + "Extra=1\nLanguage=zh\n", rows + "Extra=1\nLanguage=en\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.file));
        Session([](CConfigFile& file) { EXPECT_TRUE(StoreLanguage(file, TextLanguage::English)); });
        EXPECT_EQ(ReadWrittenText(path), c.written);
        Session([](CConfigFile& file) { EXPECT_EQ(LoadLanguage(file), TextLanguage::English); });
    }
}

TEST_F(LanguageFile, ListNotOpenStoresNothing)
{
    CConfigFile closed;
    EXPECT_FALSE(StoreLanguage(closed, TextLanguage::English));
    EXPECT_EQ(LoadLanguage(closed), TextLanguage::Chinese);
}

}  // namespace
