#pragma once
// The configuration file as a record of a commissioning: the block's
// field=value text (protocol/params_text.h) with note lines before it and
// before each field. The notes say when and by which version it was written,
// the PC port settings at which the gateway answered and its address, and each
// field in the window's words (floatFormat=3 is "小端模式字节交换CDAB").
//
// Every note is a line of its own starting with '#': every reader of the block
// text so far skips such lines, while a note after a value on the same line
// would make the value no decimal number for them.
#include <ctime>
#include <string>

#include "platform/win_types.h"
#include "protocol/device_params.h"
#include "texts/texts.h"

// The PC side of the exchange that the block came from.
struct ParamsRecordLine {
    std::string port;  // as it was opened: a listed name or a path
    DWORD baud = 0;
    int parity = 0;    // index of None, Odd, Even
    int stopBits = 0;  // index of 1bit, 2bits
    int address = 1;   // the gateway address the requests carried
};

// Local date and time as "2026-05-01 14:03:22".
std::string RecordTimeText(std::time_t when);

// The note of one field of PARAMS_TEXT_FIELDS, without its '#': where the
// window shows it and, for a coded field, what the value means there.
std::string ParamsFieldNote(const DeviceParams& block, int field, TextLanguage language);

// The notes of the record's head, then each field's note line and its
// field=value line, all ending in '\n'. savedAt: RecordTimeText's text.
std::string FormatParamsRecord(const DeviceParams& block, const ParamsRecordLine& line, const std::string& savedAt,
                               TextLanguage language);
