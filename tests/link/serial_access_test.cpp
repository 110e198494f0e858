// The hint for a serial device the user may not open: which group owns it,
// and whether joining it or only a new login is missing.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "link/serial_access.h"
#include "support/temp_dir.h"

namespace {
const std::string LEAD = "没有权限打开此串口：";
}  // namespace

// The rows fill the facts in the order group, groupIsRoot, member, inSession, groupDenied, and
// many leave the fifth out. groupDenied outweighs the others: root with it set gives the text of
// denied, not of admin. Without it, inSession outweighs member: both true gives the text for a
// session that already holds the group.
TEST(SerialAccess, HintFromTheFacts)
{
    struct Case {
        const char* what;
        SerialAccessFacts facts;
        std::string hint;
    };
    const std::string admin = LEAD + "请让管理员为您开放此设备的读写权限。";
    const std::string denied = LEAD + "此设备的权限不允许访问，请联系管理员。";
    // A usable group name goes into a sudo command for the user to copy, so one with a space, a
    // semicolon or a leading dash gets the administrator's text instead.
    const Case cases[] = {
        {"Debian", {"dialout", false, false, false}, LEAD + "请执行 sudo usermod -aG dialout $USER，然后重新登录。"},
        {"Arch", {"uucp", false, false, false}, LEAD + "请执行 sudo usermod -aG uucp $USER，然后重新登录。"},
        {"joined, not logged in again", {"uucp", false, true, false},
         LEAD + "您已加入 uucp 组，但当前登录会话尚未生效，请注销并重新登录。"},
        {"the session holds it already", {"dialout", false, true, true},
         LEAD + "您已在 dialout 组中，但该组对此设备没有读写权限，请联系管理员。"},
        {"group unknown", {"", false, false, false}, admin},
        {"the superuser's group is never suggested", {"root", true, false, false}, admin},
        {"a name unfit for a command line", {"a b;rm", false, false, false}, admin},
        {"a name that reads as an option", {"-x", false, false, false}, admin},
        {"a group without read and write (a pseudo-terminal's tty)", {"tty", false, false, false, true}, denied},
        {"a member of such a group", {"tty", false, true, false, true}, denied},
        {"a session holding such a group", {"tty", false, true, true, true}, denied},
        {"the superuser's group without read and write", {"root", true, false, false, true}, denied},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialAccessHint(c.facts), c.hint) << c.what;
}

TEST(SerialAccess, GroupEntryByItsNumber)
{
    // The odd lines must neither match nor stop the search: uucp comes after a line without fields
    // and one whose number is too large for unsigned long, and is still found. The carriage return
    // must not end up in "bob", and the last line counts without a newline.
    const std::string file = "root:x:0:\n"
                             "dialout:x:20:ann,bob\r\n"
                             "broken line\n"
                             "huge:x:99999999999999999999:ann\n"
                             "uucp:x:14:\n"
                             "last:x:7:carl";
    struct Case {
        unsigned long gid;
        bool found;
        std::string name;
        std::vector<std::string> members;
    };
    const Case cases[] = {
        {20, true, "dialout", {"ann", "bob"}},
        {14, true, "uucp", {}},
        {7, true, "last", {"carl"}},
        {0, true, "root", {}},
        {15, false, "", {}},
    };
    for (const Case& c : cases) {
        GroupEntry e;
        EXPECT_EQ(FindGroupEntry(file, c.gid, e), c.found) << c.gid;
        if (!c.found)
            continue;
        EXPECT_EQ(e.name, c.name) << c.gid;
        EXPECT_EQ(e.members, c.members) << c.gid;
    }
}

// A file in a temporary folder stands in for a device node of another group;
// the group file is the test's own.
TEST(SerialAccess, FactsFromTheDeviceAndTheGroupFile)
{
    TempDir dir;
    const std::string device = dir.file("ttyUSB9");
    ASSERT_TRUE(WriteWholeFile(device, ""));
    constexpr gid_t OTHER = 54321;  // a group this process does not hold
    // An owner of -1 leaves the owner alone; only the group changes.
    if (chown(device.c_str(), static_cast<uid_t>(-1), OTHER) != 0)
        GTEST_SKIP() << "giving a file a group this user lacks needs root";
    // getpwuid returns storage that later lookups may overwrite, so the name is copied and pw_gid
    // is read while the table is built, before LookUpSerialAccess runs.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string user = pw->pw_name;
    const std::string groups = dir.file("group");
    struct Case {
        const char* what;
        std::string groupFile;
        gid_t deviceGroup;
        SerialAccessFacts facts;
    };
    // The root row's group file lists no members, so a user whose primary group is 0 has to count
    // as a member through the password entry alone, and the session through its effective group;
    // both expectations are worked out from the running process.
    const Case cases[] = {
        {"not a member", "ktdev:x:54321:someone\n", OTHER, {"ktdev", false, false, false}},
        {"member in the file, not in this session", "ktdev:x:54321:someone," + user + "\n", OTHER,
         {"ktdev", false, true, false}},
        {"group missing from the file", "other:x:20:\n", OTHER, {"", false, false, false}},
        {"the superuser's group", "root:x:0:\n", 0, {"root", true, pw->pw_gid == 0, getegid() == 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(groups, c.groupFile));
        ASSERT_EQ(chown(device.c_str(), static_cast<uid_t>(-1), c.deviceGroup), 0);
        const SerialAccessFacts f = LookUpSerialAccess(device, groups);
        EXPECT_EQ(f.group, c.facts.group);
        EXPECT_EQ(f.groupIsRoot, c.facts.groupIsRoot);
        EXPECT_EQ(f.member, c.facts.member);
        EXPECT_EQ(f.inSession, c.facts.inSession);
    }
    // No device: nothing known, and the hint asks no group to be joined.
    const SerialAccessFacts none = LookUpSerialAccess(dir.file("missing"), groups);
    EXPECT_EQ(none.group, "");
    EXPECT_EQ(SerialAccessHint(none).find("usermod"), std::string::npos);
}

// Whether the device's group may read and write it, from its permission bits.
TEST(SerialAccess, GroupPermissionBitsOfTheDevice)
{
    TempDir dir;
    const std::string device = dir.file("ttyUSB9");
    ASSERT_TRUE(WriteWholeFile(device, ""));
    struct Case {
        mode_t mode;
        bool denied;
    };
    // Both group bits are needed. 0060 passes although the owner has no access, while 0620 lacks
    // read, 0640 lacks write and 0600 lacks both.
    const Case cases[] = {{0660, false}, {0060, false}, {0620, true}, {0640, true}, {0600, true}};
    for (const Case& c : cases) {
        // chmod is not subject to the umask, so the device gets exactly the row's bits.
        ASSERT_EQ(chmod(device.c_str(), c.mode), 0);
        EXPECT_EQ(LookUpSerialAccess(device, "/etc/group").groupDenied, c.denied) << std::oct << c.mode;
    }
}
