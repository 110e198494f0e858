/*
 * Checks the settings file's round trip on real files: a test writes a file, opens it with
 * CConfigFile, may change the list, and compares the bytes on disk after the write-back. The
 * write-back runs in WriteBack() or in the destructor, which is why many tests keep the object in
 * an inner block and look at the file after it. Open answers 2 when the file was read with room
 * left in the list, 1 when the list is full and 0 when the path cannot be opened. Folder listings
 * are compared as well, to show that no temporary file stays behind.
 */
#include "settings/config_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "file_fixtures.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// One input and what becomes of it: content is the file before Open, entries and result are what
// Open makes of it, and written is the file after the destructor has run.
struct ParseCase {
    const char* name;
    std::string content;
    Entries entries;
    int result;
    std::string written;
};

TEST(ConfigFile, ReadsTokensAndWritesThemBackAsLines)
{
    // White space separates tokens, and a token without = is dropped. So "key = value" is three
    // tokens, of which just the lone = counts, as an entry with empty key and value. The first =
    // splits a token: a=b=c gives key a and value b=c.
    const ParseCase cases[] = {
        {"two lines", "PCCom=COM1\nPCBaud=9600\n", {{"PCCom", "COM1"}, {"PCBaud", "9600"}}, 2,
         "PCCom=COM1\nPCBaud=9600\n"},
        {"one line, no line end", "PCCom=COM1 PCBaud=9600", {{"PCCom", "COM1"}, {"PCBaud", "9600"}}, 2,
         "PCCom=COM1\nPCBaud=9600\n"},
        {"blanks around =", "key = value\n", {{"", ""}}, 2, "=\n"},
        {"first = splits", "a=b=c =x x=", {{"a", "b=c"}, {"", "x"}, {"x", ""}}, 2, "a=b=c\n=x\nx=\n"},
        {"heading dropped", "[Settings]\nPCCom=COM1\n", {{"PCCom", "COM1"}}, 2, "PCCom=COM1\n"},
        {"six white-space bytes", "a=1\tb=2\rc=3\vd=4\fe=5\r\n  f=6\n",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}}, 2,
         "a=1\nb=2\nc=3\nd=4\ne=5\nf=6\n"},
        {"duplicate keys kept in order", "PCCom=COM3\nPCCom=COM4\n", {{"PCCom", "COM3"}, {"PCCom", "COM4"}}, 2,
         "PCCom=COM3\nPCCom=COM4\n"},
        // Without a byte-order mark at the start (tests/settings/file_encoding_test.cpp).
        {"high and control bytes are token bytes", "\xff\xfd=\xc0\x80 a\xa0=\x01\x7f \xff\xfe=1",
         {{"\xff\xfd", "\xc0\x80"}, {"a\xa0", "\x01\x7f"}, {"\xff\xfe", "1"}}, 2,
         "\xff\xfd=\xc0\x80\na\xa0=\x01\x7f\n\xff\xfe=1\n"},
        // Bytes of a mark start the written file only after a line end.
        {"first entry starting as a mark", "x \xef\xbb\xbf=1", {{"\xef\xbb\xbf", "1"}}, 2, "\n\xef\xbb\xbf=1\n"},
        {"empty file", "", {}, 2, ""},
        {"white space only", " \n\t\r\n", {}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("KT_5530.ini");
        ASSERT_TRUE(WriteWholeFile(path, c.content));
        {
            // The block ends the object's life before the file is read again, because the
            // destructor does the writing.
            CConfigFile file;
            EXPECT_EQ(file.Open(path.c_str()), c.result);
            EXPECT_EQ(ListEntries(file), c.entries);
        }
        // No entry was changed, yet the file is rewritten in the one-entry-per-line form, so
        // dropped tokens are gone from the disk as well.
        EXPECT_EQ(ReadWholeFile(path), c.written);
        EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"KT_5530.ini"});
    }
}

TEST(ConfigFile, MissingFileIsCreatedEmptyAndStaysEmpty)
{
    TempDir dir;
    const std::string path = dir.file("KT_5530.ini");
    {
        CConfigFile file;
        EXPECT_EQ(file.Open(path.c_str()), 2);
        EXPECT_EQ(file.m_nCount, 0);
        // After a successful Open the array exists even with no entries, and its unused slots are
        // null. After a failed Open the array pointer itself is null.
        ASSERT_NE(file.m_keys, nullptr);
        for (int i = 0; i < CONFIG_MAX_ENTRIES; ++i)
            EXPECT_EQ(file.m_keys[i], nullptr);
        // Checked while the object is alive: the file is created by Open and not first by the
        // write-back.
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(fs::file_size(path), 0u);
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST(ConfigFile, ReadsAtMost36Entries)
{
    struct Case {
        int entries;
        int result;
    };
    // The limit is 36, and exactly 36 entries already give 1: the result tells that the list is
    // full, not that something was left out.
    for (Case c : {Case{35, 2}, Case{36, 1}, Case{40, 1}}) {
        SCOPED_TRACE(c.entries);
        TempDir dir;
        const std::string path = dir.file("KT_5530.ini");
        std::string content, kept;
        for (int i = 0; i < c.entries; ++i) {
            std::string line = "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
            // The junk token has no =, so it must not use up one of the 36 places.
            content += "junk " + line;
            if (i < CONFIG_MAX_ENTRIES)
                kept += line;
        }
        ASSERT_TRUE(WriteWholeFile(path, content));
        {
            CConfigFile file;
            EXPECT_EQ(file.Open(path.c_str()), c.result);
            EXPECT_EQ(file.m_nCount, std::min(c.entries, CONFIG_MAX_ENTRIES));
        }
        // Entries past the limit are lost from the file: with 40 entries, k36 to k39 are gone
        // after the write-back.
        EXPECT_EQ(ReadWholeFile(path), kept);
    }
}

TEST(ConfigFile, LongRunKeepsItsFirst199CharactersAndNothingMore)
{
    const std::string tenMb(10 * 1024 * 1024, 'y');
    struct Case {
        const char* name;
        std::string content;
        Entries entries;
    };
    // The 199 characters include the key and the =: "k=" and 197 v's fit exactly, and with 198 v's
    // the last one is cut. The rest of a long run is skipped up to the next white space, so a=b
    // after it is still read. When the = comes after the cut, the run counts as a token without
    // one and is dropped.
    const Case cases[] = {
        {"199 characters", "k=" + std::string(197, 'v') + " a=b", {{"k", std::string(197, 'v')}, {"a", "b"}}},
        {"200 characters", "k=" + std::string(198, 'v') + " a=b", {{"k", std::string(197, 'v')}, {"a", "b"}}},
        {"10 MB token", "x=" + tenMb + "\na=b\n", {{"x", std::string(197, 'y')}, {"a", "b"}}},
        {"10 MB run, = beyond 199", tenMb + "=z a=b", {{"a", "b"}}},
        {"10 MB run, no line end", "a=b " + tenMb, {{"a", "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("KT_5530.ini");
        ASSERT_TRUE(WriteWholeFile(path, c.content));
        // Declared after dir, so its write-back runs while the folder still exists.
        CConfigFile file;
        EXPECT_EQ(file.Open(path.c_str()), 2);
        EXPECT_EQ(ListEntries(file), c.entries);
    }
}

TEST(ConfigFile, AppendAndReplaceStayWithinTheList)
{
    TempDir dir;
    const std::string path = dir.file("KT_5530.ini");
    ASSERT_TRUE(WriteWholeFile(path, "a=1\n"));
    // The first line already carries the value that ReplaceValue(0, ...) sets later, since the
    // file is written only when the block ends.
    std::string expected = "a=one\n";
    {
        CConfigFile file;
        EXPECT_FALSE(file.Append("early", "x"));  // not open yet
        ASSERT_EQ(file.Open(path.c_str()), 2);
        // Starts at 1 because a=1 from the file holds place 0; k1 to k35 then fill the list to 36.
        for (int i = 1; i < CONFIG_MAX_ENTRIES; ++i) {
            std::string key = "k" + std::to_string(i);
            EXPECT_TRUE(file.Append(key.c_str(), ""));
            expected += key + "=\n";
        }
        // Refused because the list is full. The k35 already in it keeps its empty value, as the
        // comparison with expected shows.
        EXPECT_FALSE(file.Append("k35", "full"));
        EXPECT_EQ(file.m_nCount, CONFIG_MAX_ENTRIES);

        file.ReplaceValue(0, "one");
        // -1 and 36 are the nearest indexes outside the list on either side; both calls must leave
        // the entries unchanged.
        file.ReplaceValue(-1, "ignored");
        file.ReplaceValue(CONFIG_MAX_ENTRIES, "ignored");
        EXPECT_STREQ(file.m_values[0], "one");
    }
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(ConfigFile, PathsThatCannotBeOpenedLeaveTheDiskAlone)
{
    for (const auto& c : UnopenablePaths()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = c.makePath(dir);
        // Taken after makePath, which may itself put things into the folder, so that the
        // comparison shows just what CConfigFile did.
        const auto before = FolderNames(dir.path());
        {
            CConfigFile file;
            EXPECT_EQ(file.Open(path.c_str()), 0);
            EXPECT_EQ(file.m_nCount, 0);
            // No list is allocated on failure, so code that reads m_keys must check the result of
            // Open or m_nCount first.
            EXPECT_EQ(file.m_keys, nullptr);
            EXPECT_FALSE(file.Append("a", "b"));
            EXPECT_TRUE(file.WriteBack()) << "nothing to write is no failure";
        }
        // Compared after the block so that the destructor is covered too: it must not create the
        // file that Open could not.
        EXPECT_EQ(FolderNames(dir.path()), before);
        EXPECT_FALSE(fs::is_regular_file(path));
    }
}

// Descriptors of this process that lead to path.
int DescriptorsOn(const std::string& path)
{
    int count = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        // The comparison is with the resolved path the system reports, so path must be absolute
        // and free of links to be found. A descriptor whose link cannot be read gives an empty
        // path and is not counted.
        if (fs::read_symlink(e.path(), linkError) == fs::path(path))
            ++count;
    }
    return count;
}

// Nothing holds the file between the read and the write-back, so that a
// second copy of the tool can replace it meanwhile; each write-back replaces
// the file with its own list, the last one's stays.
TEST(ConfigFile, FileIsNotHeldOpenBetweenReadAndWriteBack)
{
    TempDir dir;
    const std::string path = dir.file("KT_5530.ini");
    // The cast gives both list elements the type const char*; a bare nullptr would keep the list's
    // type from being deduced.
    for (const char* content : {"PCCom=COM1\n", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(content ? "existing file" : "new file");
        // Both rounds share one folder, so the file of the first must go before the second can
        // start without one.
        fs::remove(path);
        if (content) {
            ASSERT_TRUE(WriteWholeFile(path, content));
        }
        CConfigFile first;
        ASSERT_GE(first.Open(path.c_str()), 1);
        EXPECT_EQ(DescriptorsOn(path), 0);
        {
            CConfigFile second;
            ASSERT_GE(second.Open(path.c_str()), 1);
            EXPECT_EQ(DescriptorsOn(path), 0);
            // first has already read the file, so it never learns of this entry.
            second.Append("second", "1");
            EXPECT_TRUE(second.WriteBack());
        }
        EXPECT_EQ(ReadWholeFile(path), std::string(content ? content : "") + "second=1\n");
        first.Append("first", "1");
        EXPECT_TRUE(first.WriteBack());
        // In the existing-file round this is PCCom=COM1 and first=1: the second=1 line is gone,
        // because first writes its own list and does not merge it with the file.
        EXPECT_EQ(ReadWholeFile(path), std::string(content ? content : "") + "first=1\n");
        EXPECT_TRUE(first.WriteBack()) << "written once; the second call has nothing to write";
    }
}

TEST(ConfigFile, PathOf511CharactersIsUsed)
{
    TempDir dir;
    // With its terminating null, such a path takes 512 bytes.
    const std::string path = PathOfLength(dir.path(), 511);
    ASSERT_EQ(path.size(), 511u);
    {
        CConfigFile file;
        ASSERT_EQ(file.Open(path.c_str()), 2);
        file.Append("a", "b");
    }
    EXPECT_EQ(ReadWholeFile(path), "a=b\n");
}

TEST(ConfigFile, WriteBackKeepsPermissionsAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("KT_5530.ini");
    ASSERT_TRUE(WriteWholeFile(path, "old=1\n"));
    // A mode that differs from the usual defaults for new files, so a replacement file that did
    // not take over the old permissions would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    {
        CConfigFile file;
        ASSERT_EQ(file.Open(path.c_str()), 2);
        file.ReplaceValue(0, "2");
    }
    EXPECT_EQ(ReadWholeFile(path), "old=2\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask removes the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"KT_5530.ini"});
}

// Whatever stops the write-back, the old file keeps its old content and no
// temporary file is left behind.
TEST(ConfigFile, FailedWriteBackLeavesTheOldFile)
{
    // The junk token reveals any rewrite: even an unchanged list would be written back without it.
    const std::string oldContent = "PCCom=COM3 junk\n";
    struct Case {
        const char* name;
        // Sabotages the folder after Open; returns where the old file now is.
        std::function<std::string(const TempDir&)> sabotage;
    };
    // In the first two cases the folder of the opened path is no longer usable. In the third the
    // folder is intact, and it is the replacing of the target that fails, so a temporary file
    // written by then has to be removed again.
    const Case cases[] = {
        {"folder moved away",
         [](const TempDir& d) {
             fs::rename(d.file("cfg"), d.file("moved"));
             return d.file("moved/KT_5530.ini");
         }},
        {"folder replaced by a file",
         [](const TempDir& d) {
             fs::rename(d.file("cfg"), d.file("moved"));
             WriteWholeFile(d.file("cfg"), "not a folder");
             return d.file("moved/KT_5530.ini");
         }},
        {"rename target is a non-empty folder",
         [&](const TempDir& d) {
             fs::rename(d.file("cfg/KT_5530.ini"), d.file("saved.ini"));
             fs::create_directory(d.file("cfg/KT_5530.ini"));
             WriteWholeFile(d.file("cfg/KT_5530.ini/inside"), "x");
             return d.file("saved.ini");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.file("cfg"));
        ASSERT_TRUE(WriteWholeFile(dir.file("cfg/KT_5530.ini"), oldContent));
        std::string oldPath;
        {
            CConfigFile file;
            ASSERT_EQ(file.Open(dir.file("cfg/KT_5530.ini").c_str()), 2);
            // The list is changed so that a write-back that went through would show in the
            // content.
            file.ReplaceValue(0, "COM9");
            file.Append("new", "entry");
            oldPath = c.sabotage(dir);
            // The destructor runs right after this with the obstacle still in place, so the checks
            // below cover both it and the explicit call.
            EXPECT_FALSE(file.WriteBack());
        }
        EXPECT_EQ(ReadWholeFile(oldPath), oldContent);
        // Which of the two is a folder depends on the case; is_directory skips the one that is
        // missing or has become a file. In the third case the single name in cfg is the folder put
        // in the file's place.
        for (const char* folder : {"cfg", "moved"}) {
            if (fs::is_directory(dir.file(folder))) {
                EXPECT_EQ(FolderNames(dir.file(folder)), std::vector<std::string>{"KT_5530.ini"});
            }
        }
    }
}

// A write that fails half-way (here: the file size limit, as a full disk
// would) must not cost the old content.
TEST(ConfigFile, WriteFailingHalfWayKeepsTheOldContent)
{
    TempDir dir;
    const std::string path = dir.file("KT_5530.ini");
    const std::string oldContent = "PCCom=COM3\nPCBaud=4800\n";
    ASSERT_TRUE(WriteWholeFile(path, oldContent));
    // Held by pointer so that reset() can run the destructor exactly while the size limit is in
    // force.
    auto file = std::make_unique<CConfigFile>();
    ASSERT_EQ(file->Open(path.c_str()), 2);
    // The list now needs 11 + 12 + 156 = 179 bytes, well past the limit of 64 set below, so the
    // write breaks off part-way.
    file->Append("long", std::string(150, 'x').c_str());

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Lowers just the soft limit; the hard one stays, so that the saved value can be set again
    // afterwards.
    small.rlim_cur = 64;
    // By default this signal would end the test program. Ignored, it lets the write return an
    // error, which is the failure wanted here.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    file.reset();  // the write-back
    // Put back before the checks, since the limit holds for any file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(ReadWholeFile(path), oldContent);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"KT_5530.ini"});
}

TEST(ConfigFile, SettingsFileBehindALinkIsReadAndWrittenThroughIt)
{
    TempDir dir;
    fs::create_directory(dir.file("cfg"));
    fs::create_directory(dir.file("real"));
    ASSERT_TRUE(WriteWholeFile(dir.file("real/data.ini"), "PCCom=COM3\n"));
    // A relative target counts from the link's own folder, so it leads from cfg to real/data.ini.
    fs::create_symlink("../real/data.ini", dir.file("cfg/KT_5530.ini"));
    {
        CConfigFile file;
        ASSERT_EQ(file.Open(dir.file("cfg/KT_5530.ini").c_str()), 2);
        EXPECT_EQ(ListEntries(file), (Entries{{"PCCom", "COM3"}}));
        file.ReplaceValue(0, "COM7");
    }
    EXPECT_EQ(ReadWholeFile(dir.file("real/data.ini")), "PCCom=COM7\n");
    // The arrow shows that the link is still a link: the write-back replaced the file behind it.
    // No temporary file is left in either folder.
    EXPECT_EQ(TreeListing(dir.path()),
              (std::vector<std::string>{"cfg/", "cfg/KT_5530.ini -> ../real/data.ini", "real/", "real/data.ini"}));
}

// A link that leads nowhere is a missing file at the link's own place: created
// empty there at Open, and nothing is ever made where the link points.
TEST(ConfigFile, DanglingLinkIsAMissingFileAtItsOwnPlace)
{
    // The first target lies in a folder that exists, where a file could be made by mistake; the
    // second lies in one that does not.
    for (const char* target : {"../real/gone.ini", "../nowhere/gone.ini"}) {
        SCOPED_TRACE(target);
        TempDir dir;
        fs::create_directory(dir.file("cfg"));
        fs::create_directory(dir.file("real"));
        const std::string path = dir.file("cfg/KT_5530.ini");
        fs::create_symlink(target, path);
        {
            CConfigFile file;
            ASSERT_EQ(file.Open(path.c_str()), 2);
            EXPECT_EQ(file.m_nCount, 0);
            // No arrow follows the name, so Open has put a regular file in the link's place, and
            // real/ is still empty.
            EXPECT_EQ(TreeListing(dir.path()), (std::vector<std::string>{"cfg/", "cfg/KT_5530.ini", "real/"}));
            EXPECT_EQ(ReadWholeFile(path), "");
            file.Append("PCCom", "COM2");
        }
        EXPECT_EQ(ReadWholeFile(path), "PCCom=COM2\n");
        EXPECT_EQ(TreeListing(dir.path()), (std::vector<std::string>{"cfg/", "cfg/KT_5530.ini", "real/"}));
    }
}

// A write-back killed half-way (here by the file size limit, whose signal ends
// the process) leaves its temporary file; the next Open removes it, but not
// one that changed after this program started.
TEST(ConfigFile, OpenRemovesWhatAnInterruptedWriteBackLeft)
{
    TempDir dir;
    const std::string path = dir.file("KT_5530.ini");
    ASSERT_TRUE(WriteWholeFile(path, "PCCom=COM3\n"));
    // The signal must end a process, so the write-back happens in a child and the test goes on in
    // the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps the killed child from leaving a core file.
        const struct rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        {
            CConfigFile file;
            // The child reports through exit codes, because a failed assertion there would not
            // reach the parent. _exit also skips destructors, so the child's copy of dir does not
            // act on the folder the parent still uses.
            if (file.Open(path.c_str()) != 2)
                _exit(1);
            file.Append("long", std::string(150, 'x').c_str());
            // The list needs 11 + 156 = 167 bytes, so the write passes 64 and the signal, not
            // ignored here, ends the child inside the destructor.
            const struct rlimit small {64, 64};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        _exit(2);  // the write-back should not have come back
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit codes 1 and 2 fail here as well: just a death by this signal proves that the write-back
    // was cut off.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    const auto names = FolderNames(dir.path());
    ASSERT_EQ(names.size(), 2u);
    // The listing may put either name first, so the leftover is whichever is not the settings
    // file.
    const std::string leftover = names[0] == "KT_5530.ini" ? names[1] : names[0];
    EXPECT_EQ(leftover.size(), std::string("KT_5530.ini.XXXXXX").size()) << leftover;
    // The half-written data went to the temporary file, so the settings file is untouched.
    EXPECT_EQ(ReadWholeFile(path), "PCCom=COM3\n");

    // The kill happened before this program started, and a copy of the
    // leftover was changed after.
    const time_t now = time(nullptr);
    // One time for last access and one for last change. An hour back, and an hour ahead for the
    // other file, keeps both clear of this program's start, whatever the precision of file times.
    const timespec old[2] = {{now - 3600, 0}, {now - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file(leftover).c_str(), old, 0), 0);
    // The name has the same form as the leftover's, with six characters after the dot, so the two
    // differ in their times and not in their pattern.
    ASSERT_TRUE(WriteWholeFile(dir.file("KT_5530.ini.n3w000"), "another copy writing"));
    const timespec later[2] = {{now + 3600, 0}, {now + 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("KT_5530.ini.n3w000").c_str(), later, 0), 0);
    {
        CConfigFile file;
        ASSERT_EQ(file.Open(path.c_str()), 2);
        // Checked before the block ends, so the removal is the work of Open and not of the
        // write-back.
        EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"KT_5530.ini", "KT_5530.ini.n3w000"}));
    }
    EXPECT_EQ(ReadWholeFile(path), "PCCom=COM3\n");
}

}  // namespace
