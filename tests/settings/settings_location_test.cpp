// The choice of the settings file's place, with an injected writability
// probe: only the probe's answers decide, never who runs the test.
#include "settings/settings_location.h"

#include "platform/paths.h"
#include "support/temp_dir.h"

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
        bool installed;     // the installer's marker beside the executable
        bool inUserFolder;  // else beside the executable
    } cases[] = {
        {"exe folder writable", true, true, "/home/ma/.config", false, false},
        {"exe folder read-only", false, true, "/home/ma/.config", false, true},
        {"neither writable", false, false, "/home/ma/.config", false, false},
        {"no user folder", false, true, "", false, false},
        {"installed copy in a writable folder", true, true, "/home/ma/.config", true, true},
        {"installed copy in a read-only folder", false, true, "/home/ma/.config", true, true},
        {"installed copy, user folder not writable", true, false, "/home/ma/.config", true, false},
        {"installed copy, no user folder", true, true, "", true, false},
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
            [](const std::string& f) { made.push_back(f); return true; }, c.installed};
        const std::string expected = c.inUserFolder
            ? std::string(c.userFolder) + sep + "kt5530" + sep + "KT_5530.ini"
            : "/opt/kt" + sep + "KT_5530.ini";
        EXPECT_EQ(ChooseSettingsFilePath(places), expected);
        // The user's folder is only made when the executable's cannot be
        // written or the copy is an installed one.
        EXPECT_EQ(made.empty(), (c.exeWritable && !c.installed) || !*c.userFolder);
    }
}

TEST(SettingsLocation, InstalledMarkerIsAFileBesideTheExecutable)
{
    TempDir dir;
    EXPECT_FALSE(InstalledMarkerIn(dir.path()));
    EXPECT_FALSE(InstalledMarkerIn(""));
    // Empty: only its presence counts.
    ASSERT_TRUE(WriteWholeFile(dir.path() + PATH_SEPARATOR + "kt5530.installed", ""));
    EXPECT_TRUE(InstalledMarkerIn(dir.path()));
}

}  // namespace
