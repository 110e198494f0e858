#pragma once
// MODBUS RTU reads of registers (functions 03 and 04) as a plant's master
// makes them, and the judging of their replies, on bytes alone: no port
// here, so it is tested and fuzzed without one. modbus_master.h does the
// line's part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "texts/texts.h"

constexpr std::uint8_t MODBUS_READ_HOLDING = 0x03;
constexpr std::uint8_t MODBUS_READ_INPUT = 0x04;
constexpr std::uint8_t MODBUS_EXCEPTION_BIT = 0x80;

constexpr int MODBUS_ADDRESS_MIN = 1;    // 0 is broadcast: a read has no reply
constexpr int MODBUS_ADDRESS_MAX = 247;
constexpr int MODBUS_COUNT_MAX = 125;    // registers in one read
constexpr long MODBUS_REGISTER_END = 65536;  // first + count may not pass it

constexpr std::size_t MODBUS_READ_REQUEST_SIZE = 8;  // address, function, first, count, CRC
constexpr std::size_t MODBUS_EXCEPTION_SIZE = 5;     // address, function | 0x80, code, CRC

// Exception codes a server answers with.
constexpr std::uint8_t MODBUS_EX_ILLEGAL_FUNCTION = 0x01;
constexpr std::uint8_t MODBUS_EX_ILLEGAL_ADDRESS = 0x02;
constexpr std::uint8_t MODBUS_EX_ILLEGAL_VALUE = 0x03;
constexpr std::uint8_t MODBUS_EX_DEVICE_FAILURE = 0x04;
constexpr std::uint8_t MODBUS_EX_BUSY = 0x06;
constexpr std::uint8_t MODBUS_EX_TARGET_NO_RESPONSE = 0x0B;

// One read as the user asks for it. Held as plain numbers so that a value
// out of range can be told, not wrapped.
struct ModbusRead {
    long address = 1;                      // 1..247
    long function = MODBUS_READ_HOLDING;   // 3 or 4
    long start = 0;                        // first register, 0..65535 (40001 = holding register 0)
    long count = 1;                        // 1..125, start + count <= 65536
};

// What is wrong with a read before anything is sent.
enum class ModbusReadProblem { None, Address, Function, Count, PastEnd };
ModbusReadProblem CheckModbusRead(const ModbusRead& read);
// Its message in the shown language (empty for None).
std::string ModbusReadProblemText(ModbusReadProblem problem);

// The request frame, CRC included (low byte first). Precondition: CheckModbusRead gives None.
void BuildModbusRead(const ModbusRead& read, std::uint8_t out[MODBUS_READ_REQUEST_SIZE]);

// Length of the normal reply: address, function, byte count, 2·count bytes, CRC.
constexpr std::size_t ModbusReplySize(long count) { return 5 + 2 * static_cast<std::size_t>(count); }

// The number a master's documentation gives a register: 40001 + n for holding
// register n, 30001 + n for input register n (6 digits past 9999: 400001 + n).
std::string ModbusRegisterNotation(long function, long reg);

enum class ModbusOutcome {
    Answered,      // registers holds count values
    NoReply,       // nothing came (or only noise)
    CrcError,      // a frame of the right shape whose CRC is wrong, or bytes of no frame
    Stray,         // a valid frame from another address or for another function
    ByteCount,     // a valid frame whose byte count does not match the count asked
    Exception,     // an exception reply; exceptionCode says which
    PortGone,      // the device of the port vanished during the read
};

struct ModbusReply {
    ModbusOutcome outcome = ModbusOutcome::NoReply;
    std::uint8_t exceptionCode = 0;         // for Exception
    std::vector<std::uint16_t> registers;   // for Answered, in the order of the registers
};

// Judges the bytes stored for a reply to read (an echo of the request already
// dropped): never reads past n.
ModbusReply JudgeModbusReply(const ModbusRead& read, const std::uint8_t* bytes, std::size_t n);

// What an outcome shows, in the shown language: one line, e.g. for an
// exception its code and meaning ("异常 02：非法数据地址"); for PortGone
// "端口已断开：<name>" (portName). Empty for Answered.
std::string ModbusOutcomeText(const ModbusReply& reply, const std::string& portName);
// The same in language (the traffic view's lines keep the language they were written in).
std::string ModbusOutcomeTextIn(const ModbusReply& reply, const std::string& portName, TextLanguage language);
// An exception code's text: "异常 02：非法数据地址", or "异常 07" for a code without a name.
std::string ModbusExceptionText(std::uint8_t code, TextLanguage language);

// The read a request frame asks for, when data is a whole MODBUS read
// request (8 bytes, function 03 or 04, its CRC right); false otherwise.
bool ParseModbusRead(const std::uint8_t* data, std::size_t n, ModbusRead& read);

// Where a reply to read that starts with bytes[0..n-1] ends by its own bytes:
// 5 for an exception of this function, 5 + the byte count for a reply of it;
// 0 while they do not say, or when the bytes are not from this address and
// function.
std::size_t ModbusFrameLength(const ModbusRead& read, const std::uint8_t* bytes, std::size_t n);
