#include "settings/safe_replace.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& content)
{
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder part of path, for syncing the rename; "." when there is none.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The file a replace of path writes, resolved once: path itself, or the file a
// link at path leads to (through any chain of links). A link that leads
// nowhere, or into a loop, is replaced at its own place.
std::string ReplaceTarget(const std::string& path)
{
    if (!IsSymbolicLink(path))
        return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content)
{
    const std::string target = ReplaceTarget(path);

    // Same folder as the file replaced, so that the rename stays on one file
    // system and is atomic.
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;

    // mkstemp gives 0600; keep what the old file had, or what a newly created
    // file would have had.
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        // Root rewriting a user's file must not take it over; for an
        // ordinary user this is a no-op or refused, and either is fine.
        (void)!fchown(fd, old.st_uid, old.st_gid);
        fchmod(fd, old.st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }

    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }

    // Make the rename itself durable; the content is already in place if this fails.
    int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

std::FILE* OpenFileForUpdate(const std::string& path)
{
    // Creation only ever with O_EXCL, which does not follow a symbolic link:
    // a link that leads nowhere can never make a file where it points.
    int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            if (IsSymbolicLink(path) && !ReplaceFileContent(path, ""))
                return nullptr;
            fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        }
    }
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "a+");
    if (!file)
        close(fd);
    return file;
}
