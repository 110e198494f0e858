// Serial ports on Linux: the kernel's serial devices plus the virtual ports
// that a simulator or a null-modem driver publishes in /dev.
#include "link/port_list.h"
#include "link/port_list_linux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>

namespace {

std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return names;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    return names;
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool AllDigits(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A tty entry is a real serial port when a device stands behind it. Ports of
// the kernel's serial core also report their UART type; type 0 means no UART
// was found at that address (the legacy ttyS0..ttyS31 placeholders).
bool IsRealSerialDevice(const std::string& entryDir)
{
    if (!PathExists(entryDir + "/device"))
        return false;
    std::ifstream typeFile(entryDir + "/type");
    int type = -1;
    if (typeFile >> type && type == 0)
        return false;
    return true;
}

std::string LinkTarget(const std::string& path)
{
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// A symbolic link such as ttyV0 -> /dev/pts/3, as socat and our simulator make,
// whose pseudo-terminal still exists.
bool IsPtyLink(const std::string& devDir, const std::string& name)
{
    const std::string path = devDir + "/" + name;
    std::string t = LinkTarget(path);
    if (t.empty())
        return false;
    if (t[0] != '/')
        t = devDir + "/" + t;
    const std::size_t slash = t.rfind('/');
    const std::string folder = t.substr(0, slash);
    if (!AllDigits(t.substr(slash + 1)) || (folder != "/dev/pts" && folder != devDir + "/pts"))
        return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A small sysfs attribute without its closing line end; "" when it cannot
// be read. Its inner bytes are the device's, to be cleaned before showing.
std::string Attribute(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char buffer[512];
    file.read(buffer, sizeof buffer);
    std::string text(buffer, static_cast<std::size_t>(file.gcount()));
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The tty's device folder (links resolved) and the three above it, nearest
// first: what a port is may be said at any of them.
std::vector<std::string> DeviceAndParents(const std::string& deviceDir)
{
    std::vector<std::string> folders;
    char real[PATH_MAX];
    if (!realpath(deviceDir.c_str(), real))
        return folders;
    for (std::string dir = real; folders.size() < 4 && dir.size() > 1; dir = dir.substr(0, dir.rfind('/')))
        folders.push_back(dir);
    return folders;
}

// A USB device folder holds idVendor; the tty's own device is an interface
// or a usb-serial port one or two levels below it.
std::string UsbDeviceFolder(const std::string& deviceDir)
{
    for (const std::string& dir : DeviceAndParents(deviceDir))
        if (PathExists(dir + "/idVendor"))
            return dir;
    return {};
}

std::string UsbDescription(const std::string& usbDir)
{
    const std::string manufacturer = Attribute(usbDir + "/manufacturer");
    const std::string product = Attribute(usbDir + "/product");
    const std::string serial = Attribute(usbDir + "/serial");
    std::string text = manufacturer;
    // Many adapters repeat their maker at the start of the product name.
    if (product.compare(0, manufacturer.size(), manufacturer) == 0)
        text = product;
    else if (!product.empty())
        text += " " + product;
    if (CleanPortDescription(text).empty())
        text = "USB " + Attribute(usbDir + "/idVendor") + ":" + Attribute(usbDir + "/idProduct");
    if (!CleanPortDescription(serial).empty())
        text += " (" + serial + ")";
    return text;
}

// The driver of an on-board UART. Newer kernels put the serial core's own
// port and controller devices (bus serial-base, drivers "port" and "ctrl")
// between the tty and the UART: their names say nothing, the UART's does.
std::string UartDriver(const std::string& deviceDir)
{
    for (const std::string& dir : DeviceAndParents(deviceDir)) {
        const std::string driver = LinkTarget(dir + "/driver");
        if (driver.find("/serial-base/") == std::string::npos)
            return driver.substr(driver.rfind('/') + 1);
    }
    return {};
}

}  // namespace

std::string DescribeSerialPortIn(const std::string& sysClassTty, const std::string& devDir, const std::string& name)
{
    const std::string link = devDir + "/" + name;
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::string target = LinkTarget(link);
        if (!target.empty() && target[0] != '/')
            target = devDir + "/" + target;
        return CleanPortDescription(target.empty() ? std::string() : "→ " + target);
    }
    const std::string device = sysClassTty + "/" + name + "/device";
    const std::string usb = UsbDeviceFolder(device);
    if (!usb.empty())
        return CleanPortDescription(UsbDescription(usb));
    return CleanPortDescription(UartDriver(device));
}

std::vector<std::string> ListSerialPortsIn(const std::string& sysClassTty, const std::string& devDir)
{
    // A set gives one entry per name, in name order, so that the list does not
    // depend on the order in which the folders happen to be read.
    std::set<std::string> names;
    for (const std::string& name : FolderEntries(sysClassTty))
        if (IsRealSerialDevice(sysClassTty + "/" + name))
            names.insert(name);
    for (const std::string& name : FolderEntries(devDir))
        if (name.compare(0, 3, "tnt") == 0 || IsPtyLink(devDir, name))
            names.insert(name);
    std::vector<std::string> shown;
    for (const std::string& name : names)
        if (PortNameFitsALine(name))
            shown.push_back(name);
    return OrderPortNames(shown);
}

std::vector<std::string> ListSerialPorts() { return ListSerialPortsIn("/sys/class/tty", "/dev"); }

std::string DescribeSerialPort(const std::string& name) { return DescribeSerialPortIn("/sys/class/tty", "/dev", name); }
