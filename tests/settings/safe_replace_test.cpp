#include "settings/safe_replace.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void MakeLink(const TempDir& d, const char* target, const char* at)
{
    fs::create_symlink(target, d.file(at));
}

// Every case replaces cfg/KT_5530.ini; "real/" is a second folder for targets.
TEST(ReplaceFileContent, WritesThroughASymbolicLinkAndNeverWhereADanglingOnePoints)
{
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;
        const char* landsIn;  // the file that must hold the new content
        mode_t mode;          // its permission bits afterwards; 0: those of a new file
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {"link to a file beside it",
         [](const TempDir& d) {
             WriteWholeFile(d.file("cfg/data.ini"), "old\n");
             chmod(d.file("cfg/data.ini").c_str(), 0640);
             MakeLink(d, "data.ini", "cfg/KT_5530.ini");
         },
         "cfg/data.ini", 0640, {"cfg/", "cfg/KT_5530.ini -> data.ini", "cfg/data.ini", "real/"}},
        {"link to a file in another folder",
         [](const TempDir& d) {
             WriteWholeFile(d.file("real/data.ini"), "old\n");
             chmod(d.file("real/data.ini").c_str(), 0600);
             MakeLink(d, "../real/data.ini", "cfg/KT_5530.ini");
         },
         "real/data.ini", 0600, {"cfg/", "cfg/KT_5530.ini -> ../real/data.ini", "real/", "real/data.ini"}},
        {"chain of links",
         [](const TempDir& d) {
             WriteWholeFile(d.file("real/data.ini"), "old\n");
             chmod(d.file("real/data.ini").c_str(), 0604);
             MakeLink(d, "../real/data.ini", "cfg/hop.ini");
             MakeLink(d, "hop.ini", "cfg/KT_5530.ini");
         },
         "real/data.ini", 0604,
         {"cfg/", "cfg/KT_5530.ini -> hop.ini", "cfg/hop.ini -> ../real/data.ini", "real/", "real/data.ini"}},
        {"link through a linked folder",
         [](const TempDir& d) {
             WriteWholeFile(d.file("real/data.ini"), "old\n");
             chmod(d.file("real/data.ini").c_str(), 0640);
             MakeLink(d, "real", "via");
             MakeLink(d, "../via/data.ini", "cfg/KT_5530.ini");
         },
         "real/data.ini", 0640,
         {"cfg/", "cfg/KT_5530.ini -> ../via/data.ini", "real/", "real/data.ini", "via -> real"}},
        // A link that leads nowhere is a missing file at the link's own place.
        {"dangling link", [](const TempDir& d) { MakeLink(d, "../real/gone.ini", "cfg/KT_5530.ini"); },
         "cfg/KT_5530.ini", 0, {"cfg/", "cfg/KT_5530.ini", "real/"}},
        {"dangling link into a missing folder",
         [](const TempDir& d) { MakeLink(d, "../nowhere/gone.ini", "cfg/KT_5530.ini"); }, "cfg/KT_5530.ini", 0,
         {"cfg/", "cfg/KT_5530.ini", "real/"}},
        {"links in a loop",
         [](const TempDir& d) {
             MakeLink(d, "loop.ini", "cfg/KT_5530.ini");
             MakeLink(d, "KT_5530.ini", "cfg/loop.ini");
         },
         "cfg/KT_5530.ini", 0, {"cfg/", "cfg/KT_5530.ini", "cfg/loop.ini -> KT_5530.ini", "real/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.file("cfg"));
        fs::create_directory(dir.file("real"));
        c.make(dir);

        EXPECT_TRUE(ReplaceFileContent(dir.file("cfg/KT_5530.ini"), "new=1\n"));
        EXPECT_EQ(ReadWholeFile(dir.file(c.landsIn)), "new=1\n");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(c.landsIn))));
        EXPECT_EQ(ModeOf(dir.file(c.landsIn)), c.mode ? c.mode : NewFileMode());
        EXPECT_EQ(TreeListing(dir.path()), c.tree);  // no temporary file anywhere
    }
}

}  // namespace
