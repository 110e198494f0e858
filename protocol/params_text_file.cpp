#include "protocol/params_text_file.h"

#include <cerrno>
#include <cstring>

#include "platform/file_open.h"

ParamsTextRead ReadParamsTextStream(std::FILE* in, std::string& text, std::string& reason)
{
    text.clear();
    char buf[16384];
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(buf, 1, sizeof buf, in);
        text.append(buf, n);
        if (text.size() > PARAMS_TEXT_FILE_MAX)
            return ParamsTextRead::TooLarge;
        if (n == sizeof buf)
            continue;
        // A short count is the end of the file only when no error came with it:
        // a folder or a closed input must not pass for an empty block text.
        if (std::ferror(in)) {
            reason = errno != 0 ? std::strerror(errno) : "read error";
            return ParamsTextRead::Unreadable;
        }
        return ParamsTextRead::Read;
    }
}

ParamsTextRead ReadParamsTextFile(const std::string& path, std::string& text, std::string& reason)
{
    // Through the platform: on Windows a UTF-8 path needs the wide call.
    std::FILE* in = OpenFileForReading(path);
    if (!in) {
        reason = std::strerror(errno);
        return ParamsTextRead::Unreadable;
    }
    const ParamsTextRead r = ReadParamsTextStream(in, text, reason);
    std::fclose(in);
    return r;
}
