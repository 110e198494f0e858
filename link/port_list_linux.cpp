// Serial ports on Linux: the kernel's serial devices plus the virtual ports
// that a simulator or a null-modem driver publishes in /dev.
#include "link/port_list.h"
#include "link/port_list_linux.h"

#include <sys/stat.h>
#include <unistd.h>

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

// A symbolic link such as ttyV0 -> /dev/pts/3, as socat and our simulator make,
// whose pseudo-terminal still exists.
bool IsPtyLink(const std::string& devDir, const std::string& name)
{
    const std::string path = devDir + "/" + name;
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return false;
    std::string t(target, static_cast<std::size_t>(n));
    if (t[0] != '/')
        t = devDir + "/" + t;
    const std::size_t slash = t.rfind('/');
    const std::string folder = t.substr(0, slash);
    if (!AllDigits(t.substr(slash + 1)) || (folder != "/dev/pts" && folder != devDir + "/pts"))
        return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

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
    return OrderPortNames(std::vector<std::string>(names.begin(), names.end()));
}

std::vector<std::string> ListSerialPorts() { return ListSerialPortsIn("/sys/class/tty", "/dev"); }
