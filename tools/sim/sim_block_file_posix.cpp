// The block file: read with the text form's parser, replaced atomically.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "protocol/params_text.h"
#include "sim_gateway.h"

// Parsing fills only settings, so a file refused for its text leaves block unchanged.
BlockFileLoad LoadBlockFile(const std::string& path, DeviceParams& block, std::string& error)
{
    struct stat st {};
    // ENOENT alone counts as Missing; after another stat failure the open below decides.
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return BlockFileLoad::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return BlockFileLoad::Refused;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<ParamsTextSetting> settings;
    if (!ParseDeviceParamsText(text.str(), settings, error)) {
        error = path + ": " + error;
        return BlockFileLoad::Refused;
    }
    ApplyDeviceParamsText(settings, block);
    bool crcGiven = false;
    for (const ParamsTextSetting& s : settings)
        crcGiven = crcGiven || s.field == FindParamsTextField("blockCrc");
    if (!crcGiven)
        SealDeviceParams(block);
    return BlockFileLoad::Loaded;
}

bool SaveBlockFile(const std::string& path, const DeviceParams& block, std::string& error)
{
    // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
    // needs the six X at the end and writes the chosen name into temp.
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text = FormatDeviceParamsText(block);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so done marks where to resume. An interrupted call is
    // repeated; another failure leaves done short, which makes ok false.
    while (done < text.size()) {
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += static_cast<std::size_t>(w);
    }
    // The data is forced to disk before the rename, so the name is not moved to unwritten content.
    bool ok = done == text.size() && fsync(fd) == 0;
    // Kept now because fchmod and close may change errno.
    int savedErrno = errno;
    fchmod(fd, 0644);
    close(fd);
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    // With ok true, only a failed rename leads here, so its errno is the one to report.
    if (ok)
        savedErrno = errno;
    error = path + ": " + std::strerror(savedErrno);
    unlink(temp.c_str());
    return false;
}
