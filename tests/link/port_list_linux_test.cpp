#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "link/port_list.h"
#include "link/port_list_linux.h"
#include "support/pty_peer.h"
#include "support/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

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

    EXPECT_EQ(ListSerialPortsIn(sys, dev), (Names{"ttyACM0", "ttyUSB1", "ttyS2", "tnt4", "ttyV5"}));
}

TEST(ListSerialPortsTest, MissingFoldersGiveAnEmptyList)
{
    TempDir tmp;
    EXPECT_TRUE(ListSerialPortsIn(tmp.file("no-sys"), tmp.file("no-dev")).empty());
}

}  // namespace
