/*
 * Finds the program's folder through /proc and the user's settings folder through the environment;
 * both return an empty string when they cannot tell.
 */
#include "platform/paths.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>

const char PATH_SEPARATOR = '/';
const char TEXT_LINE_END[] = "\n";

std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned count n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}

std::string UserConfigFolder()
{
    // The desktop's base-directory rules: a relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    return {};
}
