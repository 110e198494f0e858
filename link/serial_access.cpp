/*
 * Picks one line of advice from facts about a refused serial device, and finds a group by number
 * in group-file text. Both work on their arguments alone and open no file. The advice comes from a
 * chain of tests where the first match wins, so their order matters.
 */
#include "link/serial_access.h"

#include <sstream>

#include "texts/texts.h"

namespace {
// Only a plain group name goes into the command the hint suggests.
bool PlainName(const std::string& name)
{
    if (name.empty() || name[0] == '-')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline gives no part after a closing separator: "tty:x:5:" yields three in the loop, and
    // the empty fourth is added here.
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}
}  // namespace

std::string SerialAccessHint(const SerialAccessFacts& facts)
{
    // Joining a group that may not read and write the device gives nothing
    // (tty owns every pseudo-terminal, and is no group to hand out).
    if (facts.groupDenied)
        return std::string(Text(TextKey::HintLead)) + Text(TextKey::HintDeviceDeniesGroup);
    // An empty group name fails PlainName too, so the hints below always have a name to show.
    if (facts.groupIsRoot || !PlainName(facts.group))
        return std::string(Text(TextKey::HintLead)) + Text(TextKey::HintAskAdministrator);
    // Tested before member, since a session that already holds the group gains nothing from a new
    // login.
    if (facts.inSession)
        return Text(TextKey::HintLead) + TextWith(TextKey::HintGroupLacksAccess, {facts.group});
    if (facts.member)
        return Text(TextKey::HintLead) + TextWith(TextKey::HintLogInAgain, {facts.group});
    return Text(TextKey::HintLead) + TextWith(TextKey::HintJoinGroup, {facts.group});
}

bool FindGroupEntry(const std::string& groupFileText, unsigned long gid, GroupEntry& entry)
{
    std::istringstream in(groupFileText);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = Split(line, ':');
        // The digit test also keeps out signs and spaces, which stoul would accept.
        if (fields.size() < 3 || fields[2].empty() || fields[2].size() > 10 ||
            fields[2].find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::stoul(fields[2]) != gid)
            continue;
        // Written only on a match, so a false return leaves the caller's entry untouched.
        entry.name = fields[0];
        entry.members.clear();
        if (fields.size() > 3)
            for (const std::string& m : Split(fields[3], ','))
                if (!m.empty())
                    entry.members.push_back(m);
        return true;
    }
    return false;
}
