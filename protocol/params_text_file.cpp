#include "protocol/params_text_file.h"

#include <cerrno>

#include "platform/file_open.h"

ParamsTextRead ReadParamsTextStream(std::FILE* in, std::string& text, std::string& reason, TextLanguage language)
{
    text.clear();
    char buf[16384];
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(buf, 1, sizeof buf, in);
        text.append(buf, n);
        if (text.size() > PARAMS_TEXT_FILE_MAX) {
            reason = TextIn(TextKey::ReasonTooLarge, language);
            return ParamsTextRead::TooLarge;
        }
        if (n == sizeof buf)
            continue;
        // A short count is the end of the file only when no error came with it:
        // a folder or a closed input must not pass for an empty block text.
        if (std::ferror(in)) {
            reason = ReadErrorText(errno != 0 ? errno : EIO, language);
            return ParamsTextRead::Unreadable;
        }
        return ParamsTextRead::Read;
    }
}

ParamsTextRead ReadParamsTextFile(const std::string& path, std::string& text, std::string& reason,
                                  TextLanguage language)
{
    // Through the platform: on Windows a UTF-8 path needs the wide call.
    std::FILE* in = nullptr;
    switch (OpenFileForReading(path, in)) {
    case FileOpen::Opened:
        break;
    case FileOpen::NotRegular:
        reason = TextIn(TextKey::ReasonNotRegular, language);
        return ParamsTextRead::NotRegular;
    case FileOpen::Failed:
        reason = ReadErrorText(errno, language);
        return ParamsTextRead::Unreadable;
    }
    const ParamsTextRead r = ReadParamsTextStream(in, text, reason, language);
    std::fclose(in);
    return r;
}
