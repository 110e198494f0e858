#include "settings/settings_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "settings/language_setting.h"
#include "settings/params_folder.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "file_fixtures.h"

namespace fs = std::filesystem;

namespace {

// What a fresh start leaves on disk, written out by hand.
const char DEFAULT_FILE[] =
    "PCCom=COM1\nPCBaud=9600\nPCParity=None\nPCStopBits=1bit\nPCAddr=1\n"
    "RS485Baud=9600\nRS485Parity=None\nRS485StopBits=1bit\nRS485Addr=1\n"
    "RS232Baud=9600\nRS232Parity=None\nRS232StopBits=1bit\nRS232Addr=1\n"
    "HARTAddr1=1\nHARTAddr2=255\nHARTAddr3=255\nHARTAddr4=255\nHARTAddr5=255\n"
    "HARTAddr6=255\nHARTAddr7=255\nHARTAddr8=255\n"
    "HARTDataSel1=0\nHARTDataSel2=0\nHARTDataSel3=0\nHARTDataSel4=0\n"
    "HARTDataSel5=0\nHARTDataSel6=0\nHARTDataSel7=0\nHARTDataSel8=0\n"
    "HARTInterval=25\nHARTMaster=1\nHARTPremables=5\nDataOnHARTError=1\nFloatFormat=0\n";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The default line of every row except those given, in table order.
std::string DefaultLinesExcept(std::set<int> rows)
{
    std::string out;
    for (int i = 0; i < SETTINGS_COUNT; ++i) {
        if (!rows.count(i))
            out += std::string(SETTINGS_TABLE[i].key) + "=" + SETTINGS_TABLE[i].defaultValue + "\n";
    }
    return out;
}

// At most the first n lines of text.
std::string FirstLines(const std::string& text, size_t n)
{
    std::string out;
    for (const auto& line : Lines(text)) {
        if (n-- == 0)
            break;
        out += line + "\n";
    }
    return out;
}

struct SettingsFile : ::testing::Test {
    TempDir dir;
    std::string path = dir.file(SETTINGS_FILE_NAME);
    IniValues values = {};
    MessageRecorder messages;
};

TEST_F(SettingsFile, NewFileTakesEveryDefaultAndHoldsThe34KeysInOrder)
{
    {
        CConfigFile file;
        EXPECT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
        EXPECT_TRUE(messages.messages().empty());
        const auto lines = Lines(DEFAULT_FILE);
        ASSERT_EQ(file.m_nCount, SETTINGS_COUNT);
        for (int i = 0; i < SETTINGS_COUNT; ++i) {
            EXPECT_EQ(std::string(file.m_keys[i]) + "=" + file.m_values[i], lines[i]);
            EXPECT_EQ(std::string(SETTINGS_TABLE[i].key) + "=" + values[i], lines[i]);
        }
    }
    EXPECT_EQ(ReadWrittenText(path), DEFAULT_FILE);
}

TEST(SettingsTable, NoKeyContainsAnother)
{
    for (int i = 0; i < SETTINGS_COUNT; ++i) {
        for (int j = 0; j < SETTINGS_COUNT; ++j) {
            if (i != j) {
                EXPECT_EQ(std::strstr(SETTINGS_TABLE[i].key, SETTINGS_TABLE[j].key), nullptr)
                    << SETTINGS_TABLE[i].key << " contains " << SETTINGS_TABLE[j].key;
            }
        }
    }
}

TEST_F(SettingsFile, ToolWrittenFileKeepsItsOrderAndGainsNothing)
{
    // Every row present, in reverse order, with values of its own.
    std::string content;
    for (int i = SETTINGS_COUNT - 1; i >= 0; --i)
        content += std::string(SETTINGS_TABLE[i].key) + "=v" + std::to_string(i) + "\n";
    ASSERT_TRUE(WriteWholeFile(path, content));
    {
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
        EXPECT_EQ(file.m_nCount, SETTINGS_COUNT);
        for (int i = 0; i < SETTINGS_COUNT; ++i)
            EXPECT_EQ(values[i], "v" + std::to_string(i));
        ExchangeSettings(file, values, FALSE, path);
    }
    EXPECT_EQ(ReadWrittenText(path), content);
}

// Load one file, put `stored` into the buffer of `row`, store, end; the file
// then holds `head` followed by the default lines of the rows the file did
// not serve, as far as the 34 places allow.
TEST_F(SettingsFile, KeySearchAtLoadAndStore)
{
    struct Case {
        const char* name;
        std::string content;
        int row;
        const char* loaded;
        const char* stored;
        std::string head;
        std::set<int> servedRows;
    };
    const Case cases[] = {
        {"HARTAddr10 before HARTAddr1", "HARTAddr10=3\nHARTAddr1=5\n", INI_HART_ADDR1, "3", "7",
         "HARTAddr10=7\nHARTAddr1=5\n", {INI_HART_ADDR1}},
        {"longer key taken for PCCom", "XPCCom=COM9\n", INI_PC_COM, "COM9", "COM2", "XPCCom=COM2\n", {INI_PC_COM}},
        {"letter case matters", "pccom=COM9\n", INI_PC_COM, "COM1", "COM2", "pccom=COM9\nPCCom=COM2\n",
         {INI_PC_COM}},
        {"first duplicate wins", "PCCom=COM3\nPCCom=COM4\n", INI_PC_COM, "COM3", "COM5", "PCCom=COM5\nPCCom=COM4\n",
         {INI_PC_COM}},
        // The store goes to the empty entry, still the first match; PCAddr=1 was appended.
        {"empty value takes the default", "PCAddr=\n", INI_PC_ADDR, "1", "9", "PCAddr=9\n", {}},
        {"other keys stay", "Other=x [head] PCBaud=4800\n", INI_PC_BAUD, "4800", "19200",
         "Other=x\nPCBaud=19200\n", {INI_PC_BAUD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string casePath = caseDir.file(SETTINGS_FILE_NAME);
        ASSERT_TRUE(WriteWholeFile(casePath, c.content));
        IniValues caseValues = {};
        {
            CConfigFile file;
            ASSERT_EQ(ExchangeSettings(file, caseValues, TRUE, casePath), TRUE);
            EXPECT_STREQ(caseValues[c.row], c.loaded);
            SetIniValue(caseValues[c.row], c.stored);
            EXPECT_EQ(ExchangeSettings(file, caseValues, FALSE, casePath), TRUE);
        }
        EXPECT_EQ(ReadWrittenText(casePath), FirstLines(c.head + DefaultLinesExcept(c.servedRows), SETTINGS_COUNT));
    }
}

// The remembered folder of the configuration files stands after the 34 rows.
// A reader with room for only 34 entries (every version before the folder was
// kept) loads every row of such a file and drops only the folder at its
// write-back; a reader with room for it keeps it as well.
TEST_F(SettingsFile, FolderEntryAfterTheRowsCostsA34EntryReaderNoRow)
{
    std::string rows;
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        rows += std::string(SETTINGS_TABLE[i].key) + "=v" + std::to_string(i) + "\n";
    const std::string folderLine = "ParamsFolder=/home/user/KT-5530%20configs\n";
    ASSERT_TRUE(WriteWholeFile(path, rows + folderLine));
    {
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
        for (int i = 0; i < SETTINGS_COUNT; ++i)
            EXPECT_EQ(values[i], "v" + std::to_string(i));
        ExchangeSettings(file, values, FALSE, path);
    }
    EXPECT_EQ(ReadWrittenText(path), CONFIG_MAX_ENTRIES > SETTINGS_COUNT ? rows + folderLine : rows);
}

// The entries the version before the language was kept takes from a file: the
// first 35 (its list had room for the 34 rows and the folder); the rest of the
// file it never reads, and drops at its write-back.
Entries PreviousVersionEntries(const std::string& text)
{
    constexpr size_t PREVIOUS_MAX_ENTRIES = 35;
    Entries entries;
    std::istringstream in(text);
    for (std::string token; entries.size() < PREVIOUS_MAX_ENTRIES && in >> token;) {
        const size_t equals = token.find('=');
        if (equals != std::string::npos)
            entries.emplace_back(token.substr(0, equals), token.substr(equals + 1));
    }
    return entries;
}

// Whichever was chosen first, the folder stands before the language, where
// the version before reads it: it keeps the folder and drops the language.
TEST_F(SettingsFile, FolderStandsBeforeTheLanguageForTheVersionBefore)
{
    const std::string folder = "ParamsFolder=/home/kt\n";
    const std::string english = "Language=en\n";
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::function<void(CConfigFile&)>> runs;  // one start of the window each
    } cases[] = {
        {"English first, then a folder", DEFAULT_FILE,
         {[](CConfigFile& f) { ASSERT_TRUE(StoreLanguage(f, TextLanguage::English)); },
          [](CConfigFile& f) { ASSERT_TRUE(StoreParamsFolder(f, "/home/kt")); }}},
        {"both in one run, English first", DEFAULT_FILE,
         {[](CConfigFile& f) {
             ASSERT_TRUE(StoreLanguage(f, TextLanguage::English));
             ASSERT_TRUE(StoreParamsFolder(f, "/home/kt"));
         }}},
        {"a folder first, then English", DEFAULT_FILE,
         {[](CConfigFile& f) { ASSERT_TRUE(StoreParamsFolder(f, "/home/kt")); },
          [](CConfigFile& f) { ASSERT_TRUE(StoreLanguage(f, TextLanguage::English)); }}},
        {"written so by hand", DEFAULT_FILE + english + folder, {[](CConfigFile&) {}}},
        {"by hand before the rows", english + folder + DEFAULT_FILE, {[](CConfigFile&) {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string casePath = caseDir.file(SETTINGS_FILE_NAME);
        ASSERT_TRUE(WriteWholeFile(casePath, c.file));
        for (const auto& run : c.runs) {
            CConfigFile file;
            IniValues caseValues = {};
            ASSERT_EQ(ExchangeSettings(file, caseValues, TRUE, casePath), TRUE);
            run(file);
        }
        const std::string written = ReadWrittenText(casePath);
        EXPECT_EQ(written, DEFAULT_FILE + folder + english);
        const Entries previous = PreviousVersionEntries(written);
        ASSERT_EQ(previous.size(), 35u);
        EXPECT_EQ(previous.back(), (std::pair<std::string, std::string>("ParamsFolder", "/home/kt")));
    }
}

// The folder's entry never takes a row's place: a row missing from the file
// is added whatever else the file holds, so a value stored in it is written
// back, and the folder's entry ends up after the rows.
TEST_F(SettingsFile, MissingRowIsRestoredBeforeTheFolderEntry)
{
    const std::string folder = "ParamsFolder=/home/kt\n";
    const std::string rs485Addr = "RS485Addr=7\n";
    std::string allRows = DEFAULT_FILE;
    allRows.replace(allRows.find("RS485Addr=1\n"), rs485Addr.size(), rs485Addr);
    struct Case {
        const char* name;
        std::string file;
        std::string written;  // after RS485Addr was set to 7
    } cases[] = {
        {"33 rows and the folder", DefaultLinesExcept({INI_RS485_ADDR}) + folder,
         DefaultLinesExcept({INI_RS485_ADDR}) + rs485Addr + folder},
        {"one row and the folder", "PCCom=COM3\n" + folder,
         "PCCom=COM3\n" + allRows.substr(allRows.find('\n') + 1) + folder},
        {"34 rows and the folder", DEFAULT_FILE + folder, allRows + folder},
        {"the folder first", folder + DEFAULT_FILE, allRows + folder},
        {"the folder first, 33 rows", folder + DefaultLinesExcept({INI_RS485_ADDR}),
         DefaultLinesExcept({INI_RS485_ADDR}) + rs485Addr + folder},
        {"the folder twice, 33 rows", folder + DefaultLinesExcept({INI_RS485_ADDR}) + "ParamsFolder=/other\n",
         DefaultLinesExcept({INI_RS485_ADDR}) + rs485Addr + folder},
        {"the language and the folder first, 33 rows", "Language=en\n" + folder + DefaultLinesExcept({INI_RS485_ADDR}),
         DefaultLinesExcept({INI_RS485_ADDR}) + rs485Addr + folder + "Language=en\n"},
        {"34 rows, the folder and the language", DEFAULT_FILE + folder + "Language=en\n",
         allRows + folder + "Language=en\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string casePath = caseDir.file(SETTINGS_FILE_NAME);
        ASSERT_TRUE(WriteWholeFile(casePath, c.file));
        IniValues caseValues = {};
        {
            CConfigFile file;
            ASSERT_EQ(ExchangeSettings(file, caseValues, TRUE, casePath), TRUE);
            EXPECT_EQ(LoadParamsFolder(file), "/home/kt");
            SetIniValue(caseValues[INI_RS485_ADDR], "7");
            ExchangeSettings(file, caseValues, FALSE, casePath);
        }
        EXPECT_EQ(ReadWrittenText(casePath), c.written);
        IniValues again = {};
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, again, TRUE, casePath), TRUE);
        EXPECT_STREQ(again[INI_RS485_ADDR], "7");
        EXPECT_STREQ(again[INI_PC_COM], std::strstr(c.file.c_str(), "PCCom=COM3") ? "COM3" : "COM1");
    }
}

TEST_F(SettingsFile, EmptyBufferIsStoredAndCountsAsMissingNextTime)
{
    {
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, values, TRUE, path), TRUE);
        SetIniValue(values[INI_PC_COM], "");
        ExchangeSettings(file, values, FALSE, path);
    }
    EXPECT_EQ(Lines(ReadWrittenText(path))[0], "PCCom=");

    // The list is full (34 entries), so the default is not appended again;
    // the buffer takes it all the same and the next store fills the entry.
    IniValues again = {};
    {
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, again, TRUE, path), TRUE);
        EXPECT_STREQ(again[INI_PC_COM], "COM1");
        EXPECT_EQ(file.m_nCount, SETTINGS_COUNT);
        ExchangeSettings(file, again, FALSE, path);
    }
    EXPECT_EQ(ReadWrittenText(path), DEFAULT_FILE);
}

TEST_F(SettingsFile, FullListTakesDefaultsWithoutGrowing)
{
    for (int foreign : {30, 34}) {
        SCOPED_TRACE(foreign);
        TempDir caseDir;
        const std::string casePath = caseDir.file(SETTINGS_FILE_NAME);
        std::string content;
        for (int i = 0; i < foreign; ++i)
            content += "Other" + std::to_string(i) + "=x\n";
        ASSERT_TRUE(WriteWholeFile(casePath, content));
        IniValues caseValues = {};
        {
            CConfigFile file;
            ASSERT_EQ(ExchangeSettings(file, caseValues, TRUE, casePath), TRUE);
            EXPECT_EQ(file.m_nCount, SETTINGS_COUNT);
            for (int i = 0; i < SETTINGS_COUNT; ++i)
                EXPECT_STREQ(caseValues[i], SETTINGS_TABLE[i].defaultValue);
        }
        EXPECT_EQ(ReadWrittenText(casePath), content + FirstLines(DEFAULT_FILE, SETTINGS_COUNT - foreign));
    }
}

TEST_F(SettingsFile, LongStoredValueIsCutTo28Characters)
{
    struct Case {
        size_t length;
        size_t loaded;
    };
    for (Case c : {Case{28, 28}, Case{29, 28}, Case{193, 28}}) {
        SCOPED_TRACE(c.length);
        TempDir caseDir;
        const std::string casePath = caseDir.file(SETTINGS_FILE_NAME);
        // First and last rows, so that a write past either buffer would show;
        // 193 fills a whole token after "PCCom=".
        const std::string value(c.length, 'L');
        ASSERT_TRUE(WriteWholeFile(casePath, "PCCom=" + value + "\nFloatFormat=" + value + "\n"));
        IniValues caseValues = {};
        CConfigFile file;
        ASSERT_EQ(ExchangeSettings(file, caseValues, TRUE, casePath), TRUE);
        EXPECT_EQ(caseValues[INI_PC_COM], value.substr(0, c.loaded));
        EXPECT_EQ(caseValues[INI_FLOAT_FORMAT], value.substr(0, c.loaded));
        EXPECT_STREQ(caseValues[INI_PC_BAUD], "9600");
        // The list keeps the whole value until a store.
        EXPECT_EQ(file.m_values[0], value);
    }
}

TEST_F(SettingsFile, FileThatCannotBeOpenedGivesTwoMessagesAndWritesNothing)
{
    for (const auto& c : UnopenablePaths()) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string casePath = c.makePath(caseDir);
        const auto before = FolderNames(caseDir.path());
        messages.clear();
        IniValues caseValues = {};
        for (auto& v : caseValues)
            SetIniValue(v, "keep");
        {
            CConfigFile file;
            EXPECT_EQ(ExchangeSettings(file, caseValues, TRUE, casePath), FALSE);
            EXPECT_EQ(ExchangeSettings(file, caseValues, FALSE, casePath), TRUE);
            EXPECT_EQ(file.m_nCount, 0);
        }
        ASSERT_EQ(messages.texts(), (std::vector<std::string>{casePath, "打开初始化文件错误！"}));
        for (const auto& m : messages.messages())
            EXPECT_EQ(m.type, MB_ICONINFORMATION);
        for (const auto& v : caseValues)
            EXPECT_STREQ(v, "keep");
        EXPECT_EQ(FolderNames(caseDir.path()), before);
        EXPECT_FALSE(fs::is_regular_file(casePath));
    }
}

TEST(SettingsTable, SetIniValueCutsToTheBuffer)
{
    struct Case {
        std::string text;
        std::string held;
    };
    const Case cases[] = {
        {"", ""},
        {"COM3", "COM3"},
        {std::string(29, 'a'), std::string(29, 'a')},
        {std::string(30, 'b'), std::string(29, 'b')},
        {std::string(500, 'c'), std::string(29, 'c')},
    };
    for (const auto& c : cases) {
        IniValues values;
        std::memset(values, 'Z', sizeof values);
        SetIniValue(values[0], c.text);
        EXPECT_EQ(values[0], c.held);
        EXPECT_EQ(values[1][0], 'Z');
    }
}

TEST(SettingsTable, FileLiesBesideTheExecutable)
{
    // Test programs are built into the build folder.
    EXPECT_EQ(SettingsFilePath(), std::string(KT_BUILD_DIR) + PATH_SEPARATOR + "KT_5530.ini");
}

}  // namespace
