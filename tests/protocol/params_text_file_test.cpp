#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "protocol/params_text_file.h"
#include "support/fifo_peer.h"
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

// Only a regular file is read: a FIFO without a writer would hold the open for
// good, a device is no block text. Both are refused without a byte read.
TEST(ParamsTextFile, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    FifoPeer fifo(dir.file("pipe"));
    ASSERT_TRUE(fifo.made());
    for (const std::string& path : {fifo.path(), std::string("/dev/null"), std::string("/dev/zero")}) {
        std::string text = "stale";
        std::string reason;
        EXPECT_EQ(ReadParamsTextFile(path, text, reason), ParamsTextRead::NotRegular) << path;
        EXPECT_EQ(reason, "not a regular file") << path;
    }
    EXPECT_FALSE(fifo.openedByAReader()) << "refused before it was opened";
}

// A link to a regular file is that file; a link to a FIFO is the FIFO.
TEST(ParamsTextFile, LinksAreJudgedByWhatTheyLeadTo)
{
    TempDir dir;
    FifoPeer fifo(dir.file("pipe"));
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE(WriteWholeFile(dir.file("ok.txt"), "rs485Addr=3\n"));
    ASSERT_EQ(symlink("ok.txt", dir.file("to-file").c_str()), 0);
    ASSERT_EQ(symlink("pipe", dir.file("to-fifo").c_str()), 0);
    std::string text, reason;
    EXPECT_EQ(ReadParamsTextFile(dir.file("to-file"), text, reason), ParamsTextRead::Read);
    EXPECT_EQ(text, "rs485Addr=3\n");
    EXPECT_EQ(ReadParamsTextFile(dir.file("to-fifo"), text, reason), ParamsTextRead::NotRegular);
}
