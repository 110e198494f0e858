// The window program's command line: --help and --version answer, anything
// else is refused, nothing runs the window but no argument at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/window_args.h"

TEST(WindowArgs, HelpVersionOrRefusal)
{
    struct Case {
        std::vector<std::string> args;
        WindowStart start;
        const char* refused;
    };
    const Case cases[] = {
        {{}, WindowStart::Run, ""},
        {{"--help"}, WindowStart::Help, ""},
        {{"-h"}, WindowStart::Help, ""},
        {{"--version"}, WindowStart::Version, ""},
        {{"--version", "--help"}, WindowStart::Help, ""},
        // Refused wherever it stands, --help beside it or not.
        {{"--help", "--port"}, WindowStart::Refused, "--port"},
        {{"KT5530参数.txt"}, WindowStart::Refused, "KT5530参数.txt"},
        {{""}, WindowStart::Refused, ""},
        // Qt's own options are not the window's.
        {{"-platform", "offscreen"}, WindowStart::Refused, "-platform"},
        {{"--Help"}, WindowStart::Refused, "--Help"},
        {{"-version"}, WindowStart::Refused, "-version"},
    };
    for (const Case& c : cases) {
        std::string refused = "not cleared";
        EXPECT_EQ(ParseWindowArgs(c.args, refused), c.start) << testing::PrintToString(c.args);
        EXPECT_EQ(refused, c.refused) << testing::PrintToString(c.args);
    }
}

TEST(WindowArgs, TextsInBothLanguages)
{
    EXPECT_EQ(WindowVersionText(), std::string("kt5530 ") + KT5530_VERSION + "\n");
    EXPECT_EQ(WindowHelpText(TextLanguage::English).rfind("Usage: kt5530 [--help | --version]\n", 0), 0u);
    EXPECT_EQ(WindowHelpText(TextLanguage::Chinese).rfind("用法：kt5530 [--help | --version]\n", 0), 0u);
    EXPECT_EQ(WindowRefusalText("--port", TextLanguage::English),
              "kt5530: unknown argument: --port\nUsage: kt5530 [--help | --version]\n");
    EXPECT_EQ(WindowRefusalText("--port", TextLanguage::Chinese), "kt5530：不接受参数 --port\n用法：kt5530 [--help | --version]\n");
}
