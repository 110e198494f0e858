#include "platform/paths.h"

#include <limits.h>
#include <unistd.h>

const char PATH_SEPARATOR = '/';
const char TEXT_LINE_END[] = "\n";

std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}
