#pragma once
// Why a block text file was refused, written once for every reader of it:
// kt5530ctl and the simulator speak English, the window Chinese.
#include <string>
#include <vector>

enum class TextLanguage { English, Chinese };

enum class ParamsTextReason {
    NotRegular,
    TooLarge,
    Utf16,
    AtLine,
    NoEquals,
    UnknownField,
    GivenTwice,
    NotDecimal,
    OutOfRange,
};

// %1, %2, %3 stand for the details given with the reason, in order.
struct ParamsTextReasonRow {
    ParamsTextReason reason;
    const char* english;
    const char* chinese;
};

constexpr ParamsTextReasonRow PARAMS_TEXT_REASONS[] = {
    {ParamsTextReason::NotRegular, "not a regular file", "不是普通文件（例如管道或设备），没有读取"},
    {ParamsTextReason::TooLarge, "larger than 1 MiB, not a block text", "文件大于 1 MiB，不是参数文件"},
    {ParamsTextReason::Utf16, "UTF-16 is not supported; save the file as UTF-8",
     "不支持 UTF-16 编码的文件，请将文件另存为 UTF-8 编码"},
    {ParamsTextReason::AtLine, "line %1: %2: %3", "第 %1 行：%2：%3"},
    {ParamsTextReason::NoEquals, "expected field=value", "应为“字段=值”"},
    {ParamsTextReason::UnknownField, "unknown field %1", "没有字段 %1"},
    {ParamsTextReason::GivenTwice, "%1 was already given in line %2", "%1 已在第 %2 行给出"},
    {ParamsTextReason::NotDecimal, "%1 is not a decimal number", "%1 不是十进制数"},
    {ParamsTextReason::OutOfRange, "value out of range for %1 (0..%2)", "%1 的值超出范围（0..%2）"},
};

// The reason in language, its %n replaced by details[n - 1].
std::string ParamsTextReasonText(ParamsTextReason reason, TextLanguage language,
                                 const std::vector<std::string>& details = {});

// Why a file could not be opened or read (errno): the system's own words in
// English, the window's Chinese for the errors a file name can meet.
std::string ReadErrorText(int errorNumber, TextLanguage language);
