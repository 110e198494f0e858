// A block text file on Windows: opened by its wide name, and only when it is
// a file on a disk. A device name or a pipe is refused before a byte is read.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/text_win32.h"
#include "protocol/params_text_file.h"
#include "support/temp_dir.h"

namespace {
// A pipe whose server never writes: an ordinary read of it would wait for good.
class SilentPipe {
public:
    SilentPipe()
    {
        m_handle = CreateNamedPipeW(WideFromUtf8(m_name).c_str(), PIPE_ACCESS_OUTBOUND,
                                    PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    }
    ~SilentPipe()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    SilentPipe(const SilentPipe&) = delete;
    SilentPipe& operator=(const SilentPipe&) = delete;
    bool made() const { return m_handle != INVALID_HANDLE_VALUE; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name = "\\\\.\\pipe\\kt5530-test-" + std::to_string(GetCurrentProcessId());
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
}  // namespace

TEST(ParamsTextFileWin32, OnlyAFileOnADiskIsRead)
{
    TempDir dir;
    const std::string folder = dir.path() + "\\参数";
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    ASSERT_TRUE(WriteWholeFile(folder + "\\网关.txt", "rs485Addr=3\r\n"));
    SilentPipe pipe;
    ASSERT_TRUE(pipe.made());
    struct Case {
        std::string path;
        ParamsTextRead result;
        std::string reason;
    };
    const Case cases[] = {
        {folder + "\\网关.txt", ParamsTextRead::Read, ""},
        {"NUL", ParamsTextRead::NotRegular, "not a regular file"},
        {folder + "\\nul", ParamsTextRead::NotRegular, "not a regular file"},
        {pipe.name(), ParamsTextRead::NotRegular, "not a regular file"},
        {folder, ParamsTextRead::Unreadable, "Is a directory"},
        {folder + "\\absent.txt", ParamsTextRead::Unreadable, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string text, reason;
        EXPECT_EQ(ReadParamsTextFile(c.path, text, reason), c.result) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        if (c.result == ParamsTextRead::Read) {
            EXPECT_EQ(text, "rs485Addr=3\r\n");
        }
    }
}
