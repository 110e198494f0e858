// The settings file at the window's end: written back, and a write-back that
// failed told once, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "logic_harness.h"
#include "texts/texts.h"
#include "window/control_ids.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, FailedWriteBackIsToldOnceAtTheEnd)
{
    struct Case {
        const char* name;
        std::function<void(LogicHarness&)> meanwhile;  // while the window is up
        bool told;
    } cases[] = {
        {"nothing in the way", [](LogicHarness&) {}, false},
        {"another program replaced the file meanwhile",
         [](LogicHarness& h) { WriteWholeFile(h.iniPath(), "PCCom=COM7\n"); }, false},
        // What stands in the file's place cannot be replaced by a file.
        {"a folder in the file's place",
         [](LogicHarness& h) {
             fs::remove(h.iniPath());
             fs::create_directory(h.iniPath());
             WriteWholeFile(h.iniPath() + "/inside", "x");
         },
         true},
        {"the folder gone",
         [](LogicHarness& h) {
             fs::rename(h.dir.path(), h.dir.path() + "-moved");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicHarness h;
        h.Start("PCCom=COM3\n");
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{});
        c.meanwhile(h);
        h.dlg.reset();
        const std::vector<std::string> told = {TextWith(TextKey::MsgSettingsNotSaved, {h.iniPath()})};
        EXPECT_EQ(h.messages.texts(), c.told ? told : std::vector<std::string>{});
        if (fs::exists(h.dir.path() + "-moved")) {
            // Where it went, the file is as it was.
            EXPECT_EQ(ReadWholeFile(h.dir.path() + "-moved/KT_5530.ini"), "PCCom=COM3\n");
            fs::rename(h.dir.path() + "-moved", h.dir.path());
        } else if (!c.told) {
            EXPECT_EQ(ReadWholeFile(h.iniPath()).rfind("PCCom=COM3\nPCBaud=9600\n", 0), 0u);
        }
    }
}

// The bytes of a UTF-16LE text with its byte-order mark, as Windows editors
// save "Unicode".
std::string Utf16LeWithMark(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// A settings file saved by a Windows editor opens the window with its
// settings and keeps its encoding; one the window does not understand is
// told once and left as it is.
TEST(SettingsFile, FileSavedByAWindowsEditor)
{
    const std::string text = "PCBaud=4800\r\nFloatFormat=2\r\nLanguage=en\r\n";
    const auto wide = [](const std::string& ascii) { return Utf16LeWithMark(ascii).substr(2); };
    const auto same = [](const std::string& ascii) { return ascii; };
    struct Case {
        const char* name;
        std::string bytes;
        bool understood;
        std::string mark;                                // what the written file starts with
        std::function<std::string(const std::string&)> encoded;  // how it holds a text
    } cases[] = {
        {"UTF-16LE with a mark", Utf16LeWithMark(text), true, "\xFF\xFE", wide},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text, true, "\xEF\xBB\xBF", same},
        {"UTF-16LE without a mark", Utf16LeWithMark(text).substr(2), false, "", same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicHarness h;
        ASSERT_TRUE(WriteWholeFile(h.iniPath(), c.bytes));
        h.Start(nullptr);
        EXPECT_EQ(h.Shown(IDC_PC_BAUD), c.understood ? "4800" : "9600") << "the defaults otherwise";
        EXPECT_EQ(h.ui.GetCurSel(IDC_FLOAT_FORMAT), c.understood ? 2 : 0);
        EXPECT_EQ(ShownLanguage(), c.understood ? TextLanguage::English : TextLanguage::Chinese);
        const std::vector<std::string> told = {TextWith(TextKey::MsgSettingsFileNotUnderstood, {h.iniPath()})};
        EXPECT_EQ(h.messages.texts(), c.understood ? std::vector<std::string>{} : told);
        const std::string written = h.CloseAndReadIni();
        if (!c.understood) {
            EXPECT_EQ(written, c.bytes);
            continue;
        }
        EXPECT_EQ(written.rfind(c.mark, 0), 0u);
        for (const char* line : {"PCBaud=4800", "RS485Baud=9600", "FloatFormat=2", "Language=en"})
            EXPECT_NE(written.find(c.encoded(line)), std::string::npos) << line;
    }
}

}  // namespace
