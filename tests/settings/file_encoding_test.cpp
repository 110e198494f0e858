// Settings files as Windows editors save them: UTF-16LE ("Unicode") or UTF-8
// with a byte-order mark, read as the text they hold and written back in
// their own encoding; a file that is not understood is left as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "settings/config_file.h"
#include "settings/language_setting.h"
#include "settings/params_folder.h"
#include "settings/settings_table.h"
#include "support/temp_dir.h"
#include "file_fixtures.h"

using namespace std::string_literals;

namespace {

// The bytes of a UTF-16LE text, as a file holds them.
std::string Utf16Le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

const std::string UTF8_BOM = "\xEF\xBB\xBF";
const std::string UTF16_BOM = "\xFF\xFE";

// Every line end of text as this platform writes it.
std::string WithLineEnds(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string(TEXT_LINE_END) : std::string(1, c);
    return out;
}

std::u16string WithLineEnds(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text)
        out += c == u'\n' ? std::u16string(TEXT_LINE_END[1] ? u"\r\n" : u"\n") : std::u16string(1, c);
    return out;
}

// One file through the tool's list: what it reads, and what it writes back
// after PCCom was set to COM5.
TEST(SettingsEncoding, FileIsReadAsItsTextAndWrittenBackInItsEncoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        Entries entries;
        std::string written;
    } cases[] = {
        {"plain", "PCCom=COM3\nOther=x\n", {{"PCCom", "COM3"}, {"Other", "x"}},
         WithLineEnds("PCCom=COM5\nOther=x\n")},
        {"UTF-8 with a mark", UTF8_BOM + "PCCom=COM3\r\nOther=参数\r\n", {{"PCCom", "COM3"}, {"Other", "参数"}},
         UTF8_BOM + WithLineEnds("PCCom=COM5\nOther=参数\n")},
        {"UTF-8, only the mark", UTF8_BOM, {}, UTF8_BOM},
        {"UTF-16LE", UTF16_BOM + Utf16Le(u"PCCom=COM3\r\nOther=参数\r\n"), {{"PCCom", "COM3"}, {"Other", "参数"}},
         UTF16_BOM + Utf16Le(WithLineEnds(u"PCCom=COM5\nOther=参数\n"))},
        {"UTF-16LE beyond the first plane", UTF16_BOM + Utf16Le(u"PCCom=COM3 Other=\U0001F600"),
         {{"PCCom", "COM3"}, {"Other", "\U0001F600"}},
         UTF16_BOM + Utf16Le(WithLineEnds(u"PCCom=COM5\nOther=\U0001F600\n"))},
        {"UTF-16LE, only the mark", UTF16_BOM, {}, UTF16_BOM},
        // Blanks are the six ASCII ones in every encoding.
        {"UTF-16LE, ideographic space no blank", UTF16_BOM + Utf16Le(u"PCCom=COM3\u3000x=1"),
         {{"PCCom", "COM3\u3000x=1"}}, UTF16_BOM + Utf16Le(WithLineEnds(u"PCCom=COM5\n"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("KT_5530.ini");
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        {
            CConfigFile file;
            ASSERT_EQ(file.Open(path.c_str()), 2);
            EXPECT_EQ(ListEntries(file), c.entries);
            if (file.m_nCount > 0)
                file.ReplaceValue(0, "COM5");
        }
        EXPECT_EQ(ReadWholeFile(path), c.written);
    }
}

// A file the reader does not understand is not read and never written: the
// window says so once, naming it, and runs on the defaults.
TEST(SettingsEncoding, FileNotUnderstoodIsToldAndLeftAsItIs)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-16LE without a mark", Utf16Le(u"PCCom=COM3\r\nLanguage=en\r\n")},
        {"UTF-16BE with a mark", "\xFE\xFF" + Utf16Le(u"倀䌀")},
        {"NUL bytes in a plain file", "PCCom=COM3\n\0\0\x01\x02junk"s},
        {"one NUL byte", "PCCom=COM3\0\n"s},
        {"UTF-16LE of odd length", UTF16_BOM + Utf16Le(u"PCCom=COM3") + "x"},
        {"UTF-16LE with a lone surrogate", UTF16_BOM + Utf16Le(u"PCCom=") + "\x00\xD8"s + Utf16Le(u"x")},
        {"UTF-16LE holding NUL", UTF16_BOM + Utf16Le(u"PCCom=COM3") + "\0\0"s},
        {"UTF-32LE", "\xFF\xFE\0\0P\0\0\0"s},
        {"UTF-8 with a mark, broken", UTF8_BOM + "PCCom=\xE5\x8F\n"},
        {"over the size limit", std::string(CONFIG_FILE_MAX_BYTES - 10, ' ') + "PCCom=COM3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(SETTINGS_FILE_NAME);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        MessageRecorder messages;
        {
            CConfigFile file;
            IniValues values = {};
            EXPECT_EQ(ExchangeSettings(file, values, TRUE, path), FALSE);
            EXPECT_TRUE(file.m_bNotUnderstood);
            EXPECT_STREQ(values[INI_PC_COM], "COM1") << "the defaults";
            EXPECT_FALSE(StoreLanguage(file, TextLanguage::English));
            EXPECT_TRUE(file.WriteBack()) << "nothing to write";
        }
        EXPECT_EQ(messages.texts(), std::vector<std::string>{TextWith(TextKey::MsgSettingsFileNotUnderstood, {path})});
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
        EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{SETTINGS_FILE_NAME});
    }
}

// The 34 rows, the folder and the language in a file an editor saved with a
// mark: every row, the folder and English are read, and the write-back keeps
// them all in the file's encoding.
TEST(SettingsEncoding, EveryRowFolderAndLanguageOfAMarkedFileAreKept)
{
    std::string rows;
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        rows += std::string(SETTINGS_TABLE[i].key) + "=" + (i == INI_FLOAT_FORMAT ? "2" : SETTINGS_TABLE[i].defaultValue) +
                "\n";
    const std::string tail = "ParamsFolder=/home/kt/参数\nLanguage=en\n";
    // The same text in UTF-16: the rows are ASCII.
    std::u16string wide(rows.begin(), rows.end());
    wide += u"ParamsFolder=/home/kt/参数\nLanguage=en\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string written;
    } cases[] = {
        {"UTF-8", UTF8_BOM + rows + tail, UTF8_BOM + WithLineEnds(rows + tail)},
        {"UTF-16LE", UTF16_BOM + Utf16Le(wide), UTF16_BOM + Utf16Le(WithLineEnds(wide))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(SETTINGS_FILE_NAME);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        MessageRecorder messages;
        {
            CConfigFile file;
            IniValues values = {};
            ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
            EXPECT_EQ(file.m_nCount, SETTINGS_COUNT + 2) << "no row taken for a key spoilt by the mark";
            EXPECT_STREQ(values[INI_PC_COM], "COM1");
            EXPECT_STREQ(values[INI_FLOAT_FORMAT], "2");
            EXPECT_EQ(LoadLanguage(file), TextLanguage::English);
            EXPECT_EQ(LoadParamsFolder(file), "/home/kt/参数");
            ExchangeSettings(file, values, FALSE, path);
        }
        EXPECT_EQ(messages.texts(), std::vector<std::string>{});
        EXPECT_EQ(ReadWholeFile(path), c.written);
    }
}

// Values stored into a marked file are UTF-8 whatever the code page; a value
// that is no whole UTF-8 is not stored, and its entry keeps what it held.
TEST(SettingsEncoding, ValuesStoredIntoAMarkedFileAreWholeUtf8)
{
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"测试", "测试"},
        {"12", "12"},
        {"\xE6\xB5", "7"},  // the first two bytes of 测
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        const std::string path = dir.file(SETTINGS_FILE_NAME);
        ASSERT_TRUE(WriteWholeFile(path, UTF16_BOM + Utf16Le(u"PCAddr=7\r\n")));
        {
            CConfigFile file;
            IniValues values = {};
            ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
            SetIniValue(values[INI_PC_ADDR], c.typed);
            ExchangeSettings(file, values, FALSE, path);
        }
        CConfigFile file;
        IniValues values = {};
        ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
        EXPECT_EQ(file.m_encoding, SettingsEncoding::Utf16WithBom);
        EXPECT_STREQ(values[INI_PC_ADDR], c.stored);
    }
}

// A run longer than a token in a marked file is cut between characters, so
// that the file written back is still understood.
TEST(SettingsEncoding, LongRunInAMarkedFileIsCutBetweenCharacters)
{
    TempDir dir;
    const std::string path = dir.file(SETTINGS_FILE_NAME);
    std::string run = "Other=";  // 6 bytes, then 3-byte characters: byte 199 starts one
    while (run.size() < 300)
        run += "参";
    ASSERT_TRUE(WriteWholeFile(path, UTF8_BOM + run + "\n"));
    {
        CConfigFile file;
        ASSERT_EQ(file.Open(path.c_str()), 2);
        ASSERT_EQ(file.m_nCount, 1);
        EXPECT_EQ(std::string(file.m_values[0]), run.substr(6, 192));
    }
    CConfigFile again;
    EXPECT_EQ(again.Open(path.c_str()), 2);
    EXPECT_FALSE(again.m_bNotUnderstood);
}

}  // namespace
