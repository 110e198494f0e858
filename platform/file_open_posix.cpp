#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
FileOpen Kind(const struct stat& st)
{
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return FileOpen::Failed;
    }
    return S_ISREG(st.st_mode) ? FileOpen::Opened : FileOpen::NotRegular;
}

FileOpen CloseFailed(int fd)
{
    const int saved = errno;
    close(fd);
    errno = saved;
    return FileOpen::Failed;
}
}  // namespace

FileOpen OpenFileForReading(const std::string& path, std::FILE*& file)
{
    file = nullptr;
    // Looked at before the open: opening a device may already act on it (a
    // serial port raises its modem lines).
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return FileOpen::Failed;
    if (const FileOpen kind = Kind(st); kind != FileOpen::Opened)
        return kind;
    // Something else may have taken its place since: the open must not wait
    // for a FIFO's writer, and what was opened is looked at again.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileOpen::Failed;
    if (fstat(fd, &st) != 0)
        return CloseFailed(fd);
    if (const FileOpen kind = Kind(st); kind != FileOpen::Opened) {
        close(fd);
        if (kind == FileOpen::Failed)
            errno = EISDIR;
        return kind;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return CloseFailed(fd);
    file = fdopen(fd, "rb");
    if (!file)
        return CloseFailed(fd);
    return FileOpen::Opened;
}
