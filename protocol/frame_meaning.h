#pragma once
// What a frame on the line is: a read or write request and the address it
// carries, the reply to it and whether its CRC holds, one of the gateway's
// error replies, an echo of the request, or no answer; a MODBUS read request
// of the MODBUS check and its reply or exception likewise. The window's traffic
// view and kt5530ctl --trace write it after the hex, so both say the same.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/frame_trace.h"
#include "modbus/modbus_frames.h"
#include "texts/texts.h"

// Every word the meanings and the window's trace lines use, taken from the
// text table (texts/texts.h) in one language.
struct FrameMeaningTexts {
    FrameTraceWords line;      // direction words and the unit of the count
    const char* readRequest;
    const char* writeRequest;
    const char* otherRequest;  // a request that is neither of the gateway's two
    const char* address;       // before the request's address
    const char* readReply;
    const char* writeReply;
    const char* reply;         // a reply with no known request before it
    const char* crcRight;
    const char* crcWrong;
    const char* tooShort;      // under 4 bytes: no CRC to test
    const char* surplus;       // before the count of bytes after the valid frame
    const char* errorReply;    // before the exchange's message for it
    const char* echo;
    const char* noReply;
    const char* comma;         // between the parts of a meaning
    // The MODBUS check's frames.
    const char* modbusRequest;
    const char* modbusFunction;  // before the request's function
    const char* modbusReply;
    const char* modbusException; // before the exception's code and meaning
    TextLanguage language = TextLanguage::Chinese;  // of the MODBUS replies' judgements
};

// The words in language. kt5530ctl --trace explains frames in Chinese.
FrameMeaningTexts FrameMeaningTextsIn(TextLanguage language);

// What the frames before tell about the next one: the command of the last
// request (0 before any request, and after one of neither command).
struct FrameContext {
    std::uint8_t requestCommand = 0;
    // The last request was a MODBUS read (the MODBUS check): this one.
    bool modbus = false;
    ModbusRead modbusRead;
};

// The meaning of one frame in texts' words. A reply is read in the light of
// the request before it, and is judged as the exchange judges it (its
// longest valid frame, the gateway's error replies); a sent frame becomes
// the context of the frames after it.
std::string FrameMeaning(FrameContext& context, FrameKind kind, const std::uint8_t* data, std::size_t n,
                         const FrameMeaningTexts& texts = FrameMeaningTextsIn(TextLanguage::Chinese));

// The trace line (in the given direction words) followed by two blanks and
// the frame's meaning: "09:05:03.007 发送 13 字节: 56 4F ... C8 1B  读请求，地址 1".
std::string ExplainedFrameLine(FrameContext& context, FrameKind kind, std::chrono::system_clock::time_point when,
                               const std::uint8_t* data, std::size_t n, const FrameTraceWords& words,
                               const FrameMeaningTexts& texts = FrameMeaningTextsIn(TextLanguage::Chinese));
std::string ExplainedFrameLine(FrameContext& context, const TracedFrame& frame, const FrameTraceWords& words,
                               const FrameMeaningTexts& texts = FrameMeaningTextsIn(TextLanguage::Chinese));
