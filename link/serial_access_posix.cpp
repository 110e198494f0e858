// The facts behind the access hint: the device's group by stat, the user by
// the password database, membership by the group file and the session's
// groups by getgroups.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "link/serial_access.h"

namespace {
bool SessionHolds(gid_t gid)
{
    if (getgid() == gid || getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}
}  // namespace

SerialAccessFacts LookUpSerialAccess(const std::string& devicePath, const std::string& groupFilePath)
{
    SerialAccessFacts facts;
    struct stat st {};
    if (stat(devicePath.c_str(), &st) != 0)
        return facts;
    facts.groupIsRoot = st.st_gid == 0;
    facts.groupDenied = (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP);

    std::ifstream file(groupFilePath);
    std::stringstream text;
    text << file.rdbuf();
    GroupEntry entry;
    if (!FindGroupEntry(text.str(), st.st_gid, entry))
        return facts;
    facts.group = entry.name;

    // The primary group counts as membership; it is never listed among the members.
    if (const passwd* pw = getpwuid(getuid())) {
        const std::string user = pw->pw_name;
        facts.member = pw->pw_gid == st.st_gid ||
                       std::find(entry.members.begin(), entry.members.end(), user) != entry.members.end();
    }
    facts.inSession = SessionHolds(st.st_gid);
    return facts;
}
