#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "protocol/params_text_file.h"
#include "support/temp_dir.h"

// Every read error is a refusal, never an empty block text; size is bounded.
TEST(ParamsTextFile, ReadErrorsAndSizeAreRefused)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        std::string content;  // written to path first unless empty
        ParamsTextRead result;
        std::string reason;
    };
    const Case cases[] = {
        {"a block text", dir.file("ok.txt"), "rs485Addr=3\n", ParamsTextRead::Read, ""},
        {"exactly 1 MiB", dir.file("max.txt"), std::string(PARAMS_TEXT_FILE_MAX, '#'), ParamsTextRead::Read,
         ""},
        {"one byte more", dir.file("big.txt"), std::string(PARAMS_TEXT_FILE_MAX + 1, '#'),
         ParamsTextRead::TooLarge, ""},
        {"a folder", dir.path(), "", ParamsTextRead::Unreadable, "Is a directory"},
        {"a read error after the open", "/proc/self/mem", "", ParamsTextRead::Unreadable,
         "Input/output error"},
        {"missing", dir.file("absent.txt"), "", ParamsTextRead::Unreadable, "No such file or directory"},
    };
    for (const Case& c : cases) {
        if (!c.content.empty()) {
            ASSERT_TRUE(WriteWholeFile(c.path, c.content));
        }
        std::string text = "stale";
        std::string reason;
        EXPECT_EQ(ReadParamsTextFile(c.path, text, reason), c.result) << c.what;
        if (c.result == ParamsTextRead::Read) {
            EXPECT_EQ(text, c.content) << c.what;
        }
        if (c.result == ParamsTextRead::Unreadable) {
            EXPECT_EQ(reason, c.reason) << c.what;
        }
    }
}
