// The Linux pieces the settings location is chosen from: the user's
// configuration folder, the writability probe and the folder maker.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvSetting {
public:
    EnvSetting(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // Copied into a string of its own, because the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvSetting()
    {
        // An empty optional means the variable was not set before, so it is removed again; one
        // that was set to "" is put back as "".
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserConfigFolder, FollowsXdgConfigHomeElseHome)
{
    struct Case {
        const char* name;
        // nullopt removes the variable while "" sets it to nothing; both must fall back to HOME.
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"XDG_CONFIG_HOME set", "/srv/cfg", "/home/ma", "/srv/cfg"},
        {"XDG_CONFIG_HOME unset", std::nullopt, "/home/ma", "/home/ma/.config"},
        {"XDG_CONFIG_HOME empty", "", "/home/ma", "/home/ma/.config"},
        {"XDG_CONFIG_HOME relative is ignored", "cfg", "/home/ma", "/home/ma/.config"},
        {"neither set", std::nullopt, std::nullopt, ""},
        {"HOME relative", std::nullopt, "ma", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects end with each pass, so the next case starts from the process's own
        // environment.
        EnvSetting xdg("XDG_CONFIG_HOME", c.xdg);
        EnvSetting home("HOME", c.home);
        EXPECT_EQ(UserConfigFolder(), c.expected);
    }
}

TEST(FolderWritable, OnlyExistingFoldersThisProcessMayWrite)
{
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.file("plain"), "x"));
    EXPECT_TRUE(FolderWritable(dir.path()));
    EXPECT_FALSE(FolderWritable(dir.file("missing")));
    // Existing and writable is not enough: a plain file is refused as well.
    EXPECT_FALSE(FolderWritable(dir.file("plain")));
    EXPECT_FALSE(FolderWritable(""));

    fs::create_directory(dir.file("ro"));
    chmod(dir.file("ro").c_str(), 0555);
    // Root may write there, and the probe has to say what the open will meet.
    EXPECT_EQ(FolderWritable(dir.file("ro")), geteuid() == 0);
    chmod(dir.file("ro").c_str(), 0755);
}

TEST(MakeFolders, CreatesMissingParentsPrivateToTheUser)
{
    TempDir dir;
    const std::string folder = dir.file("home/.config/kt5530");
    EXPECT_TRUE(MakeFolders(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits. A folder made with mode 0777 under umask 022 would show
    // 0755 here and fail.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(MakeFolders(folder));  // already there

    ASSERT_TRUE(WriteWholeFile(dir.file("file"), "x"));
    // Nothing can be made below a plain file, and in the next check an existing path counts as
    // success only if it is a folder.
    EXPECT_FALSE(MakeFolders(dir.file("file/kt5530")));
    EXPECT_FALSE(MakeFolders(dir.file("file")));
    EXPECT_FALSE(MakeFolders(""));
}

}  // namespace
