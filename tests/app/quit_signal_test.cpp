// The real program ended by SIGTERM, SIGHUP or SIGINT: it ends as through its
// exit button, so the settings beside the executable are written back, and it
// still reports that signal as the cause of its end.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

extern char** environ;

namespace {
// Whether pid has a handler installed for sig (the SigCgt mask of /proc).
bool Catches(pid_t pid, int sig)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

// Starts a copy of the program in dir, offscreen; -1 on failure.
pid_t StartProgram(const TempDir& dir)
{
    const std::string exe = dir.file("kt5530");
    std::filesystem::copy_file(KT_GUI_PATH, exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = dir.file("kt5530.log");
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int WaitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}
}  // namespace

TEST(QuitSignals, EndTheWindowWithItsSettingsWrittenBack)
{
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        // One stored value; the write-back adds the other 33 settings.
        ASSERT_TRUE(WriteWholeFile(dir.file("KT_5530.ini"), "PCBaud=4800\n"));
        const pid_t pid = StartProgram(dir);
        ASSERT_GT(pid, 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Catches(pid, sig) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(Catches(pid, sig)) << ReadWholeFile(dir.file("kt5530.log"));
        kill(pid, sig);

        const int status = WaitFor(pid, std::chrono::seconds(30));
        ASSERT_NE(status, -1) << "the window did not end";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << "status " << status << ": " << ReadWholeFile(dir.file("kt5530.log"));
        const std::string ini = ReadWholeFile(dir.file("KT_5530.ini"));
        EXPECT_NE(ini.find("PCBaud=4800\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("HARTPremables=5\n"), std::string::npos) << "settings not written back:\n" << ini;
    }
}
