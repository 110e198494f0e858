#pragma once
// The hint added to the open-failure message when the system refused access
// to a serial device: which group to join, or that only a new login is
// missing. The facts are looked up by the platform (serial_access_posix.cpp);
// the text and the reading of a group file are plain functions over text.
#include <string>
#include <vector>

struct SerialAccessFacts {
    std::string group;       // the group owning the device; empty when unknown
    bool groupIsRoot = false;  // the device's group is the superuser's own (gid 0)
    bool member = false;     // the user belongs to it in the group file (or as primary group)
    bool inSession = false;  // the running session already holds it
    bool groupDenied = false;  // the device's group bits lack read or write (crw--w----: joining would not help)
};

// The hint line (no line end): join the group; log out and in again when
// membership is there but the session predates it; ask the administrator
// when joining would not help or would mean joining the superuser's group.
// A group whose permission bits give no read and write is never named.
std::string SerialAccessHint(const SerialAccessFacts& facts);

struct GroupEntry {
    std::string name;
    std::vector<std::string> members;
};

// Finds the entry of group id gid in the text of a group file
// (name:password:gid:member,member,...). False when there is none.
bool FindGroupEntry(const std::string& groupFileText, unsigned long gid, GroupEntry& entry);

// What the system says about the device at devicePath and the running user,
// with memberships read from groupFilePath (/etc/group).
SerialAccessFacts LookUpSerialAccess(const std::string& devicePath, const std::string& groupFilePath);
