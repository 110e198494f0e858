// The choice of the settings file's place, with an injected writability
// probe: only the probe's answers decide, never who runs the test.
#include "settings/settings_location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SettingsLocation, ProbeDecidesBetweenTheTwoFolders)
{
    struct Case {
        const char* name;
        bool exeWritable, userWritable;
        const char* userFolder;
        const char* expected;
    } cases[] = {
        {"exe folder writable", true, true, "/home/ma/.config", "/opt/kt/KT_5530.ini"},
        {"exe folder read-only", false, true, "/home/ma/.config", "/home/ma/.config/kt5530/KT_5530.ini"},
        {"neither writable", false, false, "/home/ma/.config", "/opt/kt/KT_5530.ini"},
        {"no user folder", false, true, "", "/opt/kt/KT_5530.ini"},
    };
    static bool exeWritable, userWritable;
    static std::vector<std::string> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exeWritable = c.exeWritable;
        userWritable = c.userWritable;
        made.clear();
        const SettingsPlaces places{
            "/opt/kt", c.userFolder,
            [](const std::string& f) { return f == "/opt/kt" ? exeWritable : userWritable; },
            [](const std::string& f) { made.push_back(f); return true; }};
        EXPECT_EQ(ChooseSettingsFilePath(places), c.expected);
        // The user's folder is only made when the executable's cannot be written.
        EXPECT_EQ(made.empty(), c.exeWritable || !*c.userFolder);
    }
}

}  // namespace
