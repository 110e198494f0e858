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

TEST_F(LanguageFile, OnlyExactlyEnMeansEnglish)
{
    struct Case {
        const char* entry;
        TextLanguage language;
    } cases[] = {
        {"", TextLanguage::Chinese},
        {"Language=en\n", TextLanguage::English},
        {"Language=zh\n", TextLanguage::Chinese},
        {"Language=EN\n", TextLanguage::Chinese},
        {"Language=english\n", TextLanguage::Chinese},
        {"Language=\n", TextLanguage::Chinese},
        {"MyLanguage=en\n", TextLanguage::Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(WriteWholeFile(path, DefaultRowsText() + c.entry));
        Session([&](CConfigFile& file) { EXPECT_EQ(LoadLanguage(file), c.language); });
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

TEST_F(LanguageFile, ListWithoutRoomOrNotOpenStoresNothing)
{
    ASSERT_TRUE(WriteWholeFile(path, "Other=x\nMore=y\n" + DefaultRowsText()));
    Session([](CConfigFile& file) { EXPECT_FALSE(StoreLanguage(file, TextLanguage::English)); });
    EXPECT_EQ(ReadWrittenText(path), "Other=x\nMore=y\n" + DefaultRowsText());

    CConfigFile closed;
    EXPECT_FALSE(StoreLanguage(closed, TextLanguage::English));
    EXPECT_EQ(LoadLanguage(closed), TextLanguage::Chinese);
}

}  // namespace
