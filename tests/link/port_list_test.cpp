#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "link/port_list.h"
#include "support/pty_peer.h"
#include "support/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

TEST(PortNumberTest, FirstRunOfDigits)
{
    const std::pair<std::string, int> cases[] = {
        {"COM3", 3},          {"COM12", 12},        {"ttyUSB0", 0},           {"COMX", 0},
        {"", 0},              {"a1b2", 1},          {"COM007", 7},            {"COM2147483647", INT_MAX},
        {"COM2147483648", INT_MAX},                 {"COM99999999999999999999", INT_MAX},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(PortNumber(name), number) << name;
}

TEST(OrderPortNamesTest, AscendingByPortNumber)
{
    const std::pair<Names, Names> cases[] = {
        {{}, {}},
        {{"COM4"}, {"COM4"}},
        {{"COM1", "COM3", "COM2"}, {"COM1", "COM2", "COM3"}},
        {{"COM5", "COM1", "COM3"}, {"COM1", "COM3", "COM5"}},
        {{"COM3", "COM5", "COM7"}, {"COM3", "COM5", "COM7"}},  // the old rule left COM3, COM7, COM5
        {{"COM9", "COM10"}, {"COM9", "COM10"}},                // numbers, not text
        {{"COM3", "ttyS3"}, {"ttyS3", "COM3"}},                // an equal number goes first
        {{"COM1", "COMX"}, {"COMX", "COM1"}},                  // no digit: number 0, to the top
        {{"COMX", "COM1"}, {"COMX", "COM1"}},
        {{"ttyS10", "ttyUSB2", "ttyS1", "tnt0"}, {"tnt0", "ttyS1", "ttyUSB2", "ttyS10"}},
    };
    for (const auto& [system, ordered] : cases)
        EXPECT_EQ(OrderPortNames(system), ordered);
}

TEST(ListSerialPortsTest, RealDevicesAndVirtualPorts)
{
    namespace fs = std::filesystem;
    TempDir tmp;
    const std::string sys = tmp.file("sys");
    const std::string dev = tmp.file("dev");
    fs::create_directories(dev);
    struct TtyEntry {
        std::string name;
        bool device;
        std::string type;  // "" when the entry has no type file
    };
    const TtyEntry ttys[] = {
        {"ttyUSB1", true, ""},  // USB adapter: no UART type of its own
        {"ttyACM0", true, ""},
        {"ttyS2", true, "4"},   // a UART was found
        {"ttyS3", true, "0"},   // legacy placeholder without a UART
        {"tty5", false, ""},    // virtual console
        {"ptmx", false, ""},
    };
    for (const TtyEntry& t : ttys) {
        fs::create_directories(sys + "/" + t.name);
        if (t.device)
            fs::create_directory_symlink("../../devices/" + t.name, sys + "/" + t.name + "/device");
        if (!t.type.empty()) {
            ASSERT_TRUE(WriteWholeFile(sys + "/" + t.name + "/type", t.type + "\n"));
        }
    }
    PtyPair pty;
    fs::create_symlink(pty.slavePath(), dev + "/ttyV5");          // a simulator's port
    fs::create_symlink("/dev/pts/999999", dev + "/ttyV6");        // its pseudo-terminal is gone
    fs::create_symlink("/proc/self/fd/0", dev + "/stdin");
    fs::create_symlink("/dev/pts/ptmx", dev + "/ptmx");
    ASSERT_TRUE(WriteWholeFile(dev + "/tnt4", ""));             // null-modem pair
    ASSERT_TRUE(WriteWholeFile(dev + "/ttyUSB1", ""));          // also listed by the kernel
    ASSERT_TRUE(WriteWholeFile(dev + "/null", ""));

    EXPECT_EQ(ListSerialPorts(sys, dev), (Names{"ttyACM0", "ttyUSB1", "ttyS2", "tnt4", "ttyV5"}));
}

TEST(ListSerialPortsTest, MissingFoldersGiveAnEmptyList)
{
    TempDir tmp;
    EXPECT_TRUE(ListSerialPorts(tmp.file("no-sys"), tmp.file("no-dev")).empty());
}

}  // namespace
