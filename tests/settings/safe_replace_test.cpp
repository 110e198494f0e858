/*
 * Runs ReplaceFileContent and RemoveReplaceLeftovers against real files, links and permission bits
 * in a temporary folder, using POSIX calls throughout. Each test walks a table: it builds a small
 * tree, makes one call and compares what is then on disk, including what must not have changed.
 * The two functions are tied by one rule, tested from both sides: the file a link leads to decides
 * where writing and cleaning take place, and a link that leads nowhere counts as a missing file at
 * its own place.
 */
#include "settings/safe_replace.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

// Permission bits an ordinary new file gets here; with a mask of 022 that is 0666 & ~022 = 0644.
mode_t NewFileMode()
{
    // The mask can only be read by setting another, so it is put back at once. It belongs to the
    // whole process: a file made by another thread between the two calls would get unmasked
    // permissions.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Follows links, so it gives the mode of the file at the end of a chain. 07777 cuts off the file
// type bits (0100640 becomes 0640); 0 means that stat failed.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The target is stored as plain text and resolved from the folder the link lies in, not from d:
// "../real/data.ini" at cfg/ leads to real/data.ini. An error throws and so fails the test.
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
        // Must be in the byte order TreeListing sorts by, where capitals come before small
        // letters.
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {"link to a file beside it",
         [](const TempDir& d) {
             WriteWholeFile(d.file("cfg/data.ini"), "old\n");
             // The modes in these rows differ from the usual 0644, so a replacement that took a
             // new file's mode instead of the old one's would show.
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
             // Two links to pass, one of them a folder in the middle of the path. The listing does
             // not descend into via, so data.ini appears once, under real/.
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
             // Neither name ever reaches a file, so this counts as leading nowhere: the first link
             // gives way to a regular file, while loop.ini stays a link.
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
        // Looks at the entry itself. Reading the content alone would also succeed through a link
        // left at that place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(c.landsIn))));
        EXPECT_EQ(ModeOf(dir.file(c.landsIn)), c.mode ? c.mode : NewFileMode());
        EXPECT_EQ(TreeListing(dir.path()), c.tree);  // no temporary file anywhere
    }
}

// Files of all sorts beside the settings file; only our own old temporary
// files may go.
TEST(RemoveReplaceLeftovers, RemovesOnlyOurOwnTemporaryFilesOlderThanTheStart)
{
    enum Kind { REGULAR, FOLDER, SYMLINK, FIFO, HARD_LINK, OTHER_OWNER };
    enum Age { OLDER, AT_START, NEWER };
    struct Case {
        const char* name;
        Kind kind;
        Age age;
        bool removed;
    };
    const Case cases[] = {
        {"KT_5530.ini.a1B2c3", REGULAR, OLDER, true},
        {"KT_5530.ini.ZZZZZZ", REGULAR, OLDER, true},
        {"KT_5530.ini.000000", REGULAR, OLDER, true},
        {"KT_5530.ini.a1B2c", REGULAR, OLDER, false},         // one short
        {"KT_5530.ini.a1B2c3d", REGULAR, OLDER, false},       // one too many
        {"KT_5530.ini.a1B2c3.bak", REGULAR, OLDER, false},
        {"KT_5530.ini.a1B-c3", REGULAR, OLDER, false},        // not a letter or digit
        {"KT_5530.ini.a1B c3", REGULAR, OLDER, false},
        {"KT_5530.ini.\xc3\xa4" "1B2c", REGULAR, OLDER, false},  // six bytes, not six letters
        {"KT_5530.ini_a1B2c3", REGULAR, OLDER, false},
        {"kt_5530.ini.a1B2c3", REGULAR, OLDER, false},
        {".KT_5530.ini.a1B2c3", REGULAR, OLDER, false},
        {"other.ini.a1B2c3", REGULAR, OLDER, false},
        {"KT_5530.ini.d1r000", FOLDER, OLDER, false},
        {"KT_5530.ini.l1nk00", SYMLINK, OLDER, false},
        {"KT_5530.ini.f1f000", FIFO, OLDER, false},
        {"KT_5530.ini.h4rd00", HARD_LINK, OLDER, false},
        {"KT_5530.ini.0wn3r0", OTHER_OWNER, OLDER, false},
        {"KT_5530.ini.n0w000", REGULAR, AT_START, false},
        {"KT_5530.ini.n3w000", REGULAR, NEWER, false},
        {"sub/KT_5530.ini.a1B2c3", REGULAR, OLDER, false},   // another folder
    };
    TempDir dir;
    // Cut to a whole second, since the files are stamped in whole seconds. With a fraction left in
    // start, the AT_START file would be slightly older than it and no longer test the boundary.
    const system_clock::time_point start = system_clock::from_time_t(system_clock::to_time_t(system_clock::now()));
    const time_t startSeconds = system_clock::to_time_t(start);
    ASSERT_TRUE(WriteWholeFile(dir.file("KT_5530.ini"), "PCCom=COM1\n"));
    // Target of both the symbolic and the hard link below, so it must exist before the loop; its
    // content is checked at the end.
    ASSERT_TRUE(WriteWholeFile(dir.file("precious.txt"), "keep me"));
    fs::create_directory(dir.file("sub"));
    const bool canChown = geteuid() == 0;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        switch (c.kind) {
        case REGULAR:
        case OTHER_OWNER:
            ASSERT_TRUE(WriteWholeFile(path, "half a write"));
            break;
        case FOLDER:
            ASSERT_TRUE(fs::create_directory(path));
            break;
        case SYMLINK:
            fs::create_symlink("precious.txt", path);
            break;
        case FIFO:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case HARD_LINK:
            fs::create_hard_link(dir.file("precious.txt"), path);
            break;
        }
        // Only root can give a file away; elsewhere this row is left out.
        if (c.kind == OTHER_OWNER && (!canChown || chown(path.c_str(), 65534, 65534) != 0)) {
            // Still our own file at this point, so if left it would be an ordinary old leftover
            // and not the case meant.
            fs::remove(path);
            continue;
        }
        // An hour to either side of start, or exactly on it; a file stamped with start itself has
        // to stay.
        const time_t seconds = c.age == OLDER ? startSeconds - 3600 : c.age == NEWER ? startSeconds + 3600 : startSeconds;
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        // Stamped last, because writing the content sets the time to now. Without
        // AT_SYMLINK_NOFOLLOW the stamp would go to precious.txt and leave the link itself new.
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // One call faces all the entries together, so a match that is too wide shows up in the rows to
    // be kept.
    RemoveReplaceLeftovers(dir.file("KT_5530.ini"), start);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == OTHER_OWNER && !canChown)
            continue;
        // Does not follow links, so the symbolic link is judged by its own presence and not by its
        // target's.
        EXPECT_EQ(fs::exists(fs::symlink_status(dir.file(c.name))), !c.removed);
    }
    EXPECT_EQ(ReadWholeFile(dir.file("KT_5530.ini")), "PCCom=COM1\n");
    EXPECT_EQ(ReadWholeFile(dir.file("precious.txt")), "keep me");
}

// Leftovers lie where the replace makes its temporary files: beside the file a
// link leads to, or beside a link that leads nowhere.
TEST(RemoveReplaceLeftovers, LooksWhereTheReplaceWrites)
{
    struct Case {
        const char* name;
        const char* linkTarget;
        const char* removed;
        // Has a fitting name and age too, but lies beside the end of the link that the replace
        // does not write to.
        const char* kept;
    };
    const Case cases[] = {
        {"link to a file", "../real/data.ini", "real/data.ini.a1B2c3", "cfg/KT_5530.ini.a1B2c3"},
        {"dangling link", "../real/gone.ini", "cfg/KT_5530.ini.a1B2c3", "real/gone.ini.a1B2c3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.file("cfg"));
        fs::create_directory(dir.file("real"));
        WriteWholeFile(dir.file("real/data.ini"), "PCCom=COM1\n");
        fs::create_symlink(c.linkTarget, dir.file("cfg/KT_5530.ini"));
        for (const char* leftover : {c.removed, c.kept})
            ASSERT_TRUE(WriteWholeFile(dir.file(leftover), "half a write"));

        // A start one minute ahead makes the files written just now count as older, with no need
        // to stamp them.
        RemoveReplaceLeftovers(dir.file("cfg/KT_5530.ini"), system_clock::now() + std::chrono::minutes(1));
        EXPECT_FALSE(fs::exists(dir.file(c.removed)));
        EXPECT_TRUE(fs::exists(dir.file(c.kept)));
        // Holds for a dangling link too: cleaning up must not turn the link into a file, as
        // replacing does.
        EXPECT_TRUE(fs::is_symlink(dir.file("cfg/KT_5530.ini")));
    }
}

}  // namespace
