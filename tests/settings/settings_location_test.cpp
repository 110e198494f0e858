// The choice of the settings file's place, with an injected writability
// probe: only the probe's answers decide, never who runs the test.
#include "settings/settings_location.h"

#include "platform/paths.h"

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
        bool inUserFolder;  // else beside the executable
    } cases[] = {
        {"exe folder writable", true, true, "/home/ma/.config", false},
        {"exe folder read-only", false, true, "/home/ma/.config", true},
        {"neither writable", false, false, "/home/ma/.config", false},
        {"no user folder", false, true, "", false},
    };
    const std::string sep(1, PATH_SEPARATOR);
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
        const std::string expected = c.inUserFolder
            ? std::string(c.userFolder) + sep + "kt5530" + sep + "KT_5530.ini"
            : "/opt/kt" + sep + "KT_5530.ini";
        EXPECT_EQ(ChooseSettingsFilePath(places), expected);
        // The user's folder is only made when the executable's cannot be written.
        EXPECT_EQ(made.empty(), c.exeWritable || !*c.userFolder);
    }
}

}  // namespace
