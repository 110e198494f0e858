#include "protocol/params_text_reasons.h"

#include <cerrno>
#include <cstring>

namespace {
struct ReadErrorRow {
    int errorNumber;
    const char* chinese;
};

constexpr ReadErrorRow READ_ERRORS[] = {
    {ENOENT, "文件不存在"},
    {EACCES, "没有读取权限"},
    {EPERM, "没有读取权限"},
    {EISDIR, "这是一个文件夹"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {ENAMETOOLONG, "文件名太长"},
    {ELOOP, "符号链接层数太多"},
    {EINVAL, "文件名无效"},
    {EIO, "读取时出现输入/输出错误"},
};
constexpr char READ_ERROR_OTHER[] = "读取出错（错误号 %1）";

std::string WithDetails(const char* pattern, const std::vector<std::string>& details)
{
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        const std::size_t n = p[0] == '%' && p[1] >= '1' && p[1] <= '9' ? static_cast<std::size_t>(p[1] - '0') : 0;
        if (n == 0) {
            out += *p;
            continue;
        }
        if (n <= details.size())
            out += details[n - 1];
        ++p;
    }
    return out;
}
}  // namespace

std::string ParamsTextReasonText(ParamsTextReason reason, TextLanguage language,
                                 const std::vector<std::string>& details)
{
    for (const ParamsTextReasonRow& row : PARAMS_TEXT_REASONS)
        if (row.reason == reason)
            return WithDetails(language == TextLanguage::Chinese ? row.chinese : row.english, details);
    return {};
}

std::string ReadErrorText(int errorNumber, TextLanguage language)
{
    if (language == TextLanguage::English)
        return std::strerror(errorNumber);
    for (const ReadErrorRow& row : READ_ERRORS)
        if (row.errorNumber == errorNumber)
            return row.chinese;
    return WithDetails(READ_ERROR_OTHER, {std::to_string(errorNumber)});
}
