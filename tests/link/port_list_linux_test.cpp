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

// A name that would break a list line (ports --long is tab-separated) or
// reorder it is not listed at all; the ordinary names around it are.
TEST(ListSerialPortsTest, NamesWithControlCharactersAreNotListed)
{
    namespace fs = std::filesystem;
    TempDir tmp;
    const std::string sys = tmp.file("sys");
    const std::string dev = tmp.file("dev");
    fs::create_directories(dev);
    for (const std::string name : {"ttyUSB0", "ttyUSB\t1", "ttyUSB2\n"}) {
        fs::create_directories(sys + "/" + name);
        fs::create_directory_symlink("../../devices/x", sys + "/" + name + "/device");
    }
    PtyPair pty;
    for (const std::string name : {"ttyV5", "ttyV\n6", "ttyV\xE2\x80\xAE" "7", "ttyV\xFF" "8"})
        fs::create_symlink(pty.slavePath(), dev + "/" + name);
    for (const std::string name : {"tnt0", "tnt\t1", "tnt2\x1b", "tnt\xC2\x85" "3"})
        ASSERT_TRUE(WriteWholeFile(dev + "/" + name, ""));

    EXPECT_EQ(ListSerialPortsIn(sys, dev), (Names{"ttyUSB0", "tnt0", "ttyV5"}));
}

TEST(ListSerialPortsTest, MissingFoldersGiveAnEmptyList)
{
    TempDir tmp;
    EXPECT_TRUE(ListSerialPortsIn(tmp.file("no-sys"), tmp.file("no-dev")).empty());
}

// A small sysfs of the kinds of ports a technician meets: USB adapters
// (usb-serial and CDC ACM) with and without a serial number, an on-board
// UART, and links to pseudo-terminals in /dev.
TEST(DescribeSerialPortTest, SaysWhatEachKindOfPortIs)
{
    namespace fs = std::filesystem;
    TempDir tmp;
    const std::string sys = tmp.file("sys");
    const std::string classTty = sys + "/class/tty";
    const std::string dev = tmp.file("dev");
    fs::create_directories(dev);
    const std::string usbBus = sys + "/devices/pci0000:00/0000:00:14.0/usb1";
    struct UsbDevice {
        const char* folder;  // under usb1
        std::vector<std::pair<const char*, const char*>> attributes;
    };
    const UsbDevice usbDevices[] = {
        {"1-1", {{"idVendor", "0403"}, {"idProduct", "6001"}, {"manufacturer", "FTDI"},
                 {"product", "FT232R USB UART"}, {"serial", "A50285BI"}}},
        {"1-2", {{"idVendor", "1a86"}, {"idProduct", "7523"}, {"product", "USB Serial"}}},
        {"1-3", {{"idVendor", "2e8a"}, {"idProduct", "000a"}, {"manufacturer", "Raspberry Pi"},
                 {"product", "Pico"}, {"serial", "E6614C311B"}}},
        {"1-4", {{"idVendor", "067b"}, {"idProduct", "2303"}, {"manufacturer", "Prolific Technology Inc."},
                 {"product", "Prolific Technology Inc. USB-Serial Controller"}}},
        {"1-5", {{"idVendor", "10c4"}, {"idProduct", "ea60"}}},
        {"1-6", {{"idVendor", "1a86"}, {"idProduct", "55d3"}, {"manufacturer", "Evil\tCorp\n"},
                 {"product", "Adapter\r\nPCCom=COM9"}, {"serial", "\t"}}},
    };
    for (const UsbDevice& u : usbDevices) {
        fs::create_directories(usbBus + "/" + u.folder);
        for (const auto& [file, value] : u.attributes)
            ASSERT_TRUE(WriteWholeFile(usbBus + "/" + u.folder + "/" + file, std::string(value) + "\n"));
    }
    // tty name -> its device folder under sys/devices (usb-serial ports sit
    // below the interface, CDC ACM ttys on the interface itself).
    const std::pair<const char*, std::string> ttys[] = {
        {"ttyUSB0", "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0"},
        {"ttyUSB1", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB1"},
        {"ttyACM0", "pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0"},
        {"ttyUSB2", "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/ttyUSB2"},
        {"ttyUSB3", "pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/ttyUSB3"},
        {"ttyUSB4", "pci0000:00/0000:00:14.0/usb1/1-6/1-6:1.0/ttyUSB4"},
        {"ttyS0", "pnp0/00:04"},
        {"ttyS1", "pnp0/00:05/00:05:0/00:05:0.0"},  // behind the serial core's port and controller
        {"ttyS4", "platform/serial8250"},  // a UART without a bound driver
    };
    for (const auto& [name, folder] : ttys) {
        fs::create_directories(sys + "/devices/" + folder);
        fs::create_directories(classTty + "/" + name);
        fs::create_directory_symlink("../../../devices/" + folder, classTty + "/" + name + "/device");
    }
    fs::create_directories(sys + "/bus/pnp/drivers/serial");
    fs::create_directory_symlink("../../../bus/pnp/drivers/serial", sys + "/devices/pnp0/00:04/driver");
    fs::create_directories(sys + "/bus/serial-base/drivers/port");
    fs::create_directories(sys + "/bus/serial-base/drivers/ctrl");
    fs::create_directory_symlink("../../../../../bus/serial-base/drivers/port",
                                 sys + "/devices/pnp0/00:05/00:05:0/00:05:0.0/driver");
    fs::create_directory_symlink("../../../../bus/serial-base/drivers/ctrl", sys + "/devices/pnp0/00:05/00:05:0/driver");
    fs::create_directory_symlink("../../../bus/pnp/drivers/serial", sys + "/devices/pnp0/00:05/driver");
    fs::create_symlink("/dev/pts/3", dev + "/ttyV0");  // the simulator's or socat's link
    fs::create_symlink("pts/4", dev + "/ttyV1");       // a relative one

    struct Case {
        const char* name;
        std::string description;
    };
    const Case cases[] = {
        {"ttyUSB0", "FTDI FT232R USB UART (A50285BI)"},
        {"ttyUSB1", "USB Serial"},  // neither maker nor serial number
        {"ttyACM0", "Raspberry Pi Pico (E6614C311B)"},
        {"ttyUSB2", "Prolific Technology Inc. USB-Serial Controller"},  // the maker said once
        {"ttyUSB3", "USB 10c4:ea60"},                                  // no words at all
        {"ttyUSB4", "Evil Corp Adapter PCCom=COM9"},                   // one line, whatever the device says
        {"ttyS0", "serial"},                                           // on-board: its driver
        {"ttyS1", "serial"},
        {"ttyS4", ""},
        {"ttyV0", "→ /dev/pts/3"},
        {"ttyV1", "→ " + dev + "/pts/4"},
        {"tnt0", ""},  // nothing known
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeSerialPortIn(classTty, dev, c.name), c.description) << c.name;
}

}  // namespace
