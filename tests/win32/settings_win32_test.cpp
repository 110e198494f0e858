// The settings file on Windows: wide-path opens, CR LF line ends as text mode
// writes them, the replace through a temporary file, the executable's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <windows.h>

#include "platform/paths.h"
#include "platform/text_win32.h"
#include "settings/config_file.h"
#include "settings/params_folder.h"
#include "settings/safe_replace.h"
#include "settings/settings_table.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A folder whose name the system's ANSI code page may not hold.
std::string ChineseFolder(const TempDir& dir)
{
    const std::string folder = dir.path() + "\\测试";
    fs::create_directory(fs::u8path(folder));
    return folder;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::u8path(folder)))
        names.push_back(e.path().filename().u8string());
    return names;
}

TEST(SettingsWin32, FileInAFolderNamed测试IsReadAndWrittenBackWithCrLf)
{
    TempDir dir;
    const std::string folder = ChineseFolder(dir);
    const std::string path = folder + "\\KT_5530.ini";
    ASSERT_TRUE(WriteWholeFile(path, "PCCom=COM3\r\nOther=x\n"));
    {
        CConfigFile file;
        ASSERT_EQ(file.Open(path.c_str()), 2);
        ASSERT_EQ(file.m_nCount, 2);
        EXPECT_STREQ(file.m_values[0], "COM3");
        EXPECT_STREQ(file.m_keys[1], "Other");
        file.ReplaceValue(0, "COM5");
    }
    EXPECT_EQ(ReadWholeFile(path), "PCCom=COM5\r\nOther=x\r\n");
    // Nothing left beside it: the temporary file was moved over the old one.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"KT_5530.ini"});
}

TEST(SettingsWin32, MissingFileInAFolderNamed测试IsCreatedWithTheDefaults)
{
    TempDir dir;
    const std::string path = ChineseFolder(dir) + "\\KT_5530.ini";
    MessageRecorder messages;
    {
        CConfigFile file;
        IniValues values = {};
        EXPECT_TRUE(ExchangeSettings(file, values, TRUE, path));
        EXPECT_STREQ(values[INI_PC_COM], "COM1");
    }
    EXPECT_TRUE(messages.texts().empty());
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.rfind("PCCom=COM1\r\nPCBaud=9600\r\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 15), "FloatFormat=0\r\n");
}

// Two copies of the tool on one settings file: the one that ends first
// writes its settings back while the other still has its list in memory,
// then the other writes its own. Nothing holds the file in between.
TEST(SettingsWin32, TwoCopiesOnOneFileBothWriteBack)
{
    TempDir dir;
    const std::string path = ChineseFolder(dir) + "\\KT_5530.ini";
    ASSERT_TRUE(WriteWholeFile(path, "PCCom=COM3\r\n"));
    {
        CConfigFile later;
        ASSERT_EQ(later.Open(path.c_str()), 2);
        {
            CConfigFile first;
            ASSERT_EQ(first.Open(path.c_str()), 2);
            first.ReplaceValue(0, "COM5");
        }
        EXPECT_EQ(ReadWholeFile(path), "PCCom=COM5\r\n") << "the first copy's write-back";
        later.ReplaceValue(0, "COM6");
    }
    EXPECT_EQ(ReadWholeFile(path), "PCCom=COM6\r\n") << "the later copy's write-back";
}

TEST(SettingsWin32, ReplaceKeepsTheOldFileWhenTheTargetCannotBeReplaced)
{
    TempDir dir;
    const std::string folder = ChineseFolder(dir);
    // A folder in the file's place: the move is refused and the temporary file goes.
    const std::string path = folder + "\\KT_5530.ini";
    fs::create_directory(fs::u8path(path));
    EXPECT_FALSE(ReplaceFileContent(path, "a=b\r\n"));
    EXPECT_TRUE(fs::is_directory(fs::u8path(path)));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"KT_5530.ini"});
}

TEST(SettingsWin32, ExecutableFolderUsesBackslashes)
{
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.find('/'), std::string::npos) << folder;
    EXPECT_NE(folder.back(), '\\');
    EXPECT_EQ(SettingsFilePath(), folder + "\\KT_5530.ini");
    EXPECT_TRUE(fs::exists(fs::u8path(folder)));
}

}  // namespace

namespace {

TEST(SettingsWin32, LeftoversOfAnInterruptedWriteBackGoOthersStay)
{
    TempDir dir;
    const std::string folder = ChineseFolder(dir);
    const std::string path = folder + "\\KT_5530.ini";
    const char* names[] = {"KT_5530.ini.1234-56789.tmp", "KT_5530.ini.bak", "KT_5530.ini.x-1.tmp",
                           "Other.ini.1234-56789.tmp"};
    for (const char* name : names)
        ASSERT_TRUE(WriteWholeFile(folder + "\\" + name, "x"));
    // Newer than the start: possibly another copy's write-back in progress.
    RemoveReplaceLeftovers(path, std::chrono::system_clock::now() - std::chrono::hours(1));
    EXPECT_EQ(Names(folder).size(), 4u);
    RemoveReplaceLeftovers(path, std::chrono::system_clock::now() + std::chrono::minutes(1));
    std::vector<std::string> left = Names(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"KT_5530.ini.bak", "KT_5530.ini.x-1.tmp", "Other.ini.1234-56789.tmp"}));
}

}  // namespace

namespace {

// A folder name the system's ANSI code page lacks a character of, or "" when
// it has them all (a UTF-8 code page).
std::wstring NameTheCodePageLacks()
{
    for (const wchar_t* name : {L"测试", L"ไทย", L"Ελληνικά", L"Кириллица"}) {
        BOOL usedDefault = FALSE;
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, nullptr, 0, nullptr, &usedDefault);
        if (usedDefault)
            return name;
    }
    return L"";
}

TEST(SettingsWin32, RememberedFolderTheCodePageCannotHoldIsNotStored)
{
    if (GetACP() == CP_UTF8)
        GTEST_SKIP() << "a UTF-8 code page holds every folder";
    const std::wstring lacking = NameTheCodePageLacks();
    ASSERT_FALSE(lacking.empty()) << "code page " << GetACP();
    TempDir dir;
    const std::string path = dir.path() + "\\KT_5530.ini";
    {
        CConfigFile file;
        IniValues values = {};
        ASSERT_TRUE(ExchangeSettings(file, values, TRUE, path));
        ASSERT_TRUE(StoreParamsFolder(file, "C:\\kt\\before"));
        EXPECT_FALSE(StoreParamsFolder(file, "C:\\kt\\" + Utf8FromWide(lacking)));
        EXPECT_EQ(LoadParamsFolder(file), "C:\\kt\\before");
    }
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.substr(text.rfind("\r\n", text.size() - 3) + 2), "ParamsFolder=C:\\kt\\before\r\n");
}

TEST(SettingsWin32, RememberedFolderIsStoredInTheAnsiCodePage)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the bytes checked are those of code page 1252, not " << GetACP();
    TempDir dir;
    const std::string path = dir.path() + "\\KT_5530.ini";
    const std::string folder = "C:\\Users\\Jörg Weiß\\Größe";
    {
        CConfigFile file;
        IniValues values = {};
        ASSERT_TRUE(ExchangeSettings(file, values, TRUE, path));
        ASSERT_TRUE(StoreParamsFolder(file, folder));
    }
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("ParamsFolder=C:\\Users\\J\xF6rg%20Wei\xDF\\Gr\xF6\xDF" "e\r\n"), std::string::npos) << text;
    CConfigFile file;
    IniValues values = {};
    ASSERT_TRUE(ExchangeSettings(file, values, TRUE, path));
    EXPECT_EQ(LoadParamsFolder(file), folder);
}

}  // namespace

namespace {

// The values of the rows share the file, and its code page, with the folder.
TEST(SettingsWin32, ValuesAreStoredAndReadInTheAnsiCodePageAsTheFolderIs)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the bytes checked are those of code page 1252, not " << GetACP();
    struct Case {
        const char* typed;     // UTF-8, as the window's edit gave it
        const char* line;      // the row's line in the file
        const char* readBack;  // the buffer at the next start
    };
    const Case cases[] = {
        {"12", "PCAddr=12\r\n", "12"},
        {"Größe", "PCAddr=Gr\xF6\xDF" "e\r\n", "Größe"},
        // Not in the code page: the entry keeps what it held.
        {"测试", "PCAddr=7\r\n", "7"},
        {"é测", "PCAddr=7\r\n", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        const std::string path = dir.path() + "\\KT_5530.ini";
        ASSERT_TRUE(WriteWholeFile(path, "PCAddr=7\r\n"));
        {
            CConfigFile file;
            IniValues values = {};
            ASSERT_TRUE(ExchangeSettings(file, values, TRUE, path));
            EXPECT_STREQ(values[INI_PC_ADDR], "7");
            SetIniValue(values[INI_PC_ADDR], c.typed);
            ExchangeSettings(file, values, FALSE, path);
            ASSERT_TRUE(StoreParamsFolder(file, "C:\\Jörg"));
        }
        const std::string text = ReadWholeFile(path);
        EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
        EXPECT_NE(text.find("ParamsFolder=C:\\J\xF6rg\r\n"), std::string::npos) << text;
        CConfigFile file;
        IniValues values = {};
        ASSERT_TRUE(ExchangeSettings(file, values, TRUE, path));
        EXPECT_STREQ(values[INI_PC_ADDR], c.readBack);
    }
}

}  // namespace

namespace {

// A file saved by Notepad as "Unicode": its text is UTF-16, never squeezed
// through the ANSI code page, so a folder that code page lacks is read and
// stored whole, and the file stays UTF-16LE with its byte-order mark.
TEST(SettingsWin32, UnicodeFileKeepsWhatTheCodePageLacks)
{
    TempDir dir;
    const std::string path = dir.path() + "\\KT_5530.ini";
    const std::wstring text = L"\xFEFFPCAddr=7\r\nParamsFolder=C:\\测试\r\nLanguage=en\r\n";
    ASSERT_TRUE(WriteWholeFile(path, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)));
    {
        CConfigFile file;
        IniValues values = {};
        ASSERT_TRUE(ExchangeSettings(file, values, TRUE, path));
        EXPECT_STREQ(values[INI_PC_ADDR], "7");
        EXPECT_EQ(LoadParamsFolder(file), "C:\\测试");
        ASSERT_TRUE(StoreParamsFolder(file, "C:\\ไทย\\Ελληνικά"));
    }
    const std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size() % 2, 0u);
    const std::wstring written(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
    EXPECT_EQ(written.rfind(L"\xFEFFPCAddr=7\r\nPCCom=COM1\r\n", 0), 0u);
    EXPECT_NE(written.find(L"\r\nParamsFolder=C:\\ไทย\\Ελληνικά\r\nLanguage=en\r\n"), std::wstring::npos);
}

}  // namespace
