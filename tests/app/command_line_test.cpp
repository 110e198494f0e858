// kt5530 --help and --version answer as every Linux program does, and any
// other argument is refused with the usage: the window never starts, no
// display is needed and no settings file or folder is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(CommandLine, HelpVersionAndRefusalWithoutWindowOrSettings)
{
    struct Case {
        std::vector<std::string> args;
        const char* language;  // LC_ALL
        int exitStatus;
        std::string out;       // the start of standard output
        std::string err;       // the start of standard error
    };
    const std::string version = std::string("kt5530 ") + KT5530_VERSION + "\n";
    const Case cases[] = {
        {{"--version"}, "C.UTF-8", 0, version, ""},
        {{"--version"}, "zh_CN.UTF-8", 0, version, ""},
        {{"--help"}, "C.UTF-8", 0, "Usage: kt5530 [--help | --version]\nOpens the configuration window", ""},
        {{"-h"}, "zh_CN.UTF-8", 0, "用法：kt5530 [--help | --version]\n打开 KT-5530 网关的参数配置窗口", ""},
        {{"--port", "ttyUSB0"}, "C.UTF-8", 2, "",
         "kt5530: unknown argument: --port\nUsage: kt5530 [--help | --version]\n"},
        {{"--help", "extra"}, "zh_CN.UTF-8", 2, "", "kt5530：不接受参数 extra\n用法：kt5530 [--help | --version]\n"},
        // Qt's own options are not taken either: the window takes no argument.
        {{"-platform", "offscreen"}, "C.UTF-8", 2, "", "kt5530: unknown argument: -platform\n"},
    };
    for (const Case& c : cases) {
        const std::string what = testing::PrintToString(c.args) + " " + c.language;
        TempDir dir;
        const std::string exe = dir.file("kt5530");
        fs::copy_file(KT_GUI_PATH, exe);
        fs::permissions(exe, fs::perms::owner_all);
        const std::string home = dir.file("home");
        fs::create_directory(home);
        const ScopedEnv homeEnv("HOME", home), configEnv("XDG_CONFIG_HOME", home + "/.config"),
            locale("LC_ALL", c.language),
            // A platform Qt does not have: Qt is not started for any of these.
            platform("QT_QPA_PLATFORM", "none-such");
        const ProgramResult r = RunProgram(exe, c.args);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << what << "\n" << r.err;
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << what;
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "") << what;
        }
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << what;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << what;
        }
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"home", "kt5530"})) << what << ": nothing written";
    }
}
