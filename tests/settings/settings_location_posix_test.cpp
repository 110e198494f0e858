// Where the settings file lands on a real file system: folders made and
// made read-only, the system's own writability probe, an ordinary user.
#include "settings/settings_location.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "settings/settings_table.h"
#include "support/as_nobody.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "file_fixtures.h"

namespace fs = std::filesystem;

namespace {

enum class Place { BesideExe, UserFolder };

// How the user's configuration folder looks before the start.
enum class UserSide {
    BaseOnly,         // ~/.config exists, the tool's folder not yet
    NothingYet,       // not even ~/.config
    EarlierSettings,  // the tool's folder holds a file from an earlier run
    ReadOnly,         // the tool's folder exists and is read-only
    BlockedByFile,    // ~/.config is a plain file: nothing can be made below it
    Unknown,          // the system names no configuration folder
};

struct LocationCase {
    const char* name;
    mode_t exeMode;
    UserSide user;
    Place expected;
    bool boxes;  // the two boxes of a settings file that cannot be opened
};

constexpr LocationCase CASES[] = {
    {"portable copy in a writable folder", 0755, UserSide::BaseOnly, Place::BesideExe, false},
    {"installed copy, first start", 0555, UserSide::BaseOnly, Place::UserFolder, false},
    {"installed copy, no ~/.config yet", 0555, UserSide::NothingYet, Place::UserFolder, false},
    {"installed copy, settings of an earlier run", 0555, UserSide::EarlierSettings, Place::UserFolder, false},
    {"neither writable: user folder read-only", 0555, UserSide::ReadOnly, Place::BesideExe, true},
    {"neither writable: user folder cannot be made", 0555, UserSide::BlockedByFile, Place::BesideExe, true},
    {"neither writable: no user folder known", 0555, UserSide::Unknown, Place::BesideExe, true},
};

// What one start saw: the chosen path, the boxes shown, two loaded values.
struct StartSeen {
    std::vector<std::string> lines;  // path, PCCom, PCBaud, then one line per box
};

// One start as an ordinary user: the path is chosen with the system's own
// writability probe, the settings are loaded and written back. Root may write
// into read-only folders, so when the tests run as root this happens in a
// child process as "nobody", who owns the folders but not their write rights.
StartSeen StartAsUser(const std::string& exeFolder, const std::string& userFolder)
{
    std::string text;
    const bool ran = RunAsOrdinaryUser(
        [&] {
            const SettingsPlaces places{exeFolder, userFolder, &FolderWritable, &MakeFolders};
            const std::string path = ChooseSettingsFilePath(places);
            std::string seen = path + "\n";
            MessageRecorder recorder;
            IniValues values{};
            CConfigFile file;
            ExchangeSettings(file, values, TRUE, path);
            seen += std::string(values[INI_PC_COM]) + "\n" + values[INI_PC_BAUD] + "\n";
            for (const std::string& t : recorder.texts())
                seen += t + "\n";
            return seen;
        },
        text);
    StartSeen seen;
    if (!ran)
        return seen;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        seen.lines.push_back(line);
    return seen;
}

// Hands everything below root to "nobody" when the tests run as root.
void GiveToUser(const std::string& root)
{
    if (geteuid() != 0)
        return;
    std::error_code ec;
    lchown(root.c_str(), NOBODY, NOBODY);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        lchown(it->path().c_str(), NOBODY, NOBODY);
}

// Gives every folder below root its owner rights back, so that TempDir can remove it.
void RestoreRights(const std::string& root)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

TEST(SettingsLocation, FolderFollowsWhatTheUserMayWrite)
{
    for (const LocationCase& c : CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string exeFolder = dir.file("opt/kt5530/bin");
        const std::string base = dir.file("home/.config");
        const std::string toolFolder = base + "/kt5530";
        fs::create_directories(exeFolder);
        fs::create_directories(dir.file("home"));
        switch (c.user) {
        case UserSide::BaseOnly: fs::create_directory(base); break;
        case UserSide::NothingYet: case UserSide::Unknown: break;
        case UserSide::EarlierSettings:
            fs::create_directories(toolFolder);
            ASSERT_TRUE(WriteWholeFile(toolFolder + "/KT_5530.ini", "PCBaud=4800\n"));
            break;
        case UserSide::ReadOnly:
            fs::create_directories(toolFolder);
            chmod(toolFolder.c_str(), 0555);
            break;
        case UserSide::BlockedByFile: ASSERT_TRUE(WriteWholeFile(base, "")); break;
        }
        chmod(exeFolder.c_str(), c.exeMode);
        GiveToUser(dir.path());

        const std::string besideExe = exeFolder + "/KT_5530.ini";
        const std::string inUserFolder = toolFolder + "/KT_5530.ini";
        const std::string expected = c.expected == Place::BesideExe ? besideExe : inUserFolder;
        const StartSeen seen = StartAsUser(exeFolder, c.user == UserSide::Unknown ? std::string() : base);
        ASSERT_GE(seen.lines.size(), 3u) << "the start did not finish";
        EXPECT_EQ(seen.lines[0], expected);
        const std::vector<std::string> boxes(seen.lines.begin() + 3, seen.lines.end());
        if (c.boxes) {
            EXPECT_EQ(boxes, (std::vector<std::string>{besideExe, "打开初始化文件错误！"}));
            // The buffers stay empty; the window shows its fallbacks.
            EXPECT_EQ(seen.lines[1], "");
            EXPECT_FALSE(fs::exists(besideExe));
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(seen.lines[1], "COM1");
            EXPECT_EQ(seen.lines[2], c.user == UserSide::EarlierSettings ? "4800" : "9600");
            // Created on the first start, with every setting in it.
            const std::string written = ReadWholeFile(expected);
            EXPECT_NE(written.find("PCCom=COM1\n"), std::string::npos) << written;
            EXPECT_NE(written.find("FloatFormat=0\n"), std::string::npos) << written;
            EXPECT_FALSE(fs::exists(expected == besideExe ? inUserFolder : besideExe));
        }
        // A portable copy leaves the user's folder alone.
        if (c.expected == Place::BesideExe && c.user == UserSide::BaseOnly) {
            EXPECT_FALSE(fs::exists(toolFolder));
        }
        RestoreRights(dir.path());
    }
}

}  // namespace
