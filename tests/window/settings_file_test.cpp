// The settings file at the window's end: written back, and a write-back that
// failed told once, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "logic_harness.h"
#include "texts/texts.h"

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

}  // namespace
