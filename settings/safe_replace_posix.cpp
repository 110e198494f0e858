#include "settings/safe_replace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

// Appended to the replaced file's name; mkstemp turns the X's into letters and digits.
constexpr char TEMP_SUFFIX[] = ".XXXXXX";
constexpr size_t TEMP_SUFFIX_LENGTH = sizeof TEMP_SUFFIX - 1;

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

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// True for exactly the names mkstemp makes from name + TEMP_SUFFIX.
bool IsTempNameOf(const char* candidate, const std::string& name)
{
    const size_t length = std::strlen(candidate);
    if (length != name.size() + TEMP_SUFFIX_LENGTH || name.compare(0, name.size(), candidate, name.size()) != 0 ||
        candidate[name.size()] != '.')
        return false;
    for (size_t i = name.size() + 1; i < length; ++i) {
        const char c = candidate[i];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum)
            return false;
    }
    return true;
}

std::chrono::system_clock::time_point ModifiedAt(const struct stat& st)
{
    using namespace std::chrono;
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)));
}

// Replaces what is at target itself: a symbolic link there is replaced, not followed.
bool ReplaceAt(const std::string& target, const std::string& content)
{
    // Same folder as the file replaced, so that the rename stays on one file
    // system and is atomic.
    std::string temp = target + TEMP_SUFFIX;
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;

    // mkstemp gives 0600; keep what the old file had, or what a newly created
    // file would have had.
    struct stat old {};
    if (lstat(target.c_str(), &old) == 0 && !S_ISLNK(old.st_mode)) {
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

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content)
{
    return ReplaceAt(ReplaceTarget(path), content);
}

bool ReadFileForUpdate(const std::string& path, std::size_t maxBytes, std::string& content)
{
    // Opened for writing too, so that a file the write-back could not
    // replace is refused now, not found out at the end.
    // Creation only ever with O_EXCL, which does not follow a symbolic link:
    // a link that leads nowhere can never make a file where it points.
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            // The link itself gives way to the empty file, even should its
            // target have appeared meanwhile: that file is never emptied.
            if (IsSymbolicLink(path) && !ReplaceAt(path, ""))
                return false;
            fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        }
    }
    if (fd < 0)
        return false;
    std::string read;
    char buffer[8192];
    bool ok = true;
    while (read.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        read.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok)
        return false;
    if (read.size() > maxBytes + 1)
        read.resize(maxBytes + 1);
    content = std::move(read);
    return true;
}

void RemoveReplaceLeftovers(const std::string& path, std::chrono::system_clock::time_point before)
{
    const std::string target = ReplaceTarget(path);
    const std::string name = NameOf(target);
    const int dirFd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(dir)) {
        if (IsTempNameOf(entry->d_name, name))
            candidates.emplace_back(entry->d_name);
    }

    // What mkstemp made for us: a plain file of ours with one name. A file
    // changed since this start may be another running copy's write-back.
    const uid_t me = geteuid();
    for (const std::string& candidate : candidates) {
        struct stat st {};
        if (fstatat(dirFd, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == me && st.st_nlink == 1 && ModifiedAt(st) < before)
            unlinkat(dirFd, candidate.c_str(), 0);
    }
    closedir(dir);  // closes dirFd too
}
