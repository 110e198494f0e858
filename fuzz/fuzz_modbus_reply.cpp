// Arbitrary bytes judged as the reply to a MODBUS read. Input: byte 0 the
// count (1..125), byte 1 the function (bit 0: 3 or 4), byte 2 the address,
// then the bytes stored for the reply.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/crc16.h"
#include "modbus/modbus_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    ModbusRead read;
    read.count = 1 + data[0] % MODBUS_COUNT_MAX;
    read.function = (data[1] & 1) ? MODBUS_READ_INPUT : MODBUS_READ_HOLDING;
    read.address = 1 + data[2] % MODBUS_ADDRESS_MAX;
    // Exactly the reply's bytes on the heap: a read past them is an AddressSanitizer report.
    const std::vector<std::uint8_t> bytes(data + 3, data + size);
    const std::uint8_t* p = bytes.empty() ? nullptr : bytes.data();
    const ModbusReply reply = JudgeModbusReply(read, p, bytes.size());
    const std::size_t n = bytes.size();

    Check((reply.outcome == ModbusOutcome::NoReply) == (n == 0), "no reply exactly when nothing came");
    Check(reply.outcome != ModbusOutcome::PortGone, "the port is not judged from bytes");
    if (reply.outcome == ModbusOutcome::Answered) {
        const std::size_t whole = ModbusReplySize(read.count);
        Check(reply.registers.size() == static_cast<std::size_t>(read.count), "an answer holds count registers");
        Check(n >= whole && CrcTrailerMatches(p, whole), "an answer is a whole frame with its CRC");
        Check(p[0] == read.address && p[1] == read.function, "an answer is from the address, for the function");
        for (long i = 0; i < read.count; ++i)
            Check(reply.registers[static_cast<std::size_t>(i)] == (p[3 + 2 * i] << 8 | p[4 + 2 * i]),
                  "registers high byte first");
    } else {
        Check(reply.registers.empty(), "registers only with an answer");
    }
    if (reply.outcome == ModbusOutcome::Exception)
        Check(n >= MODBUS_EXCEPTION_SIZE && CrcTrailerMatches(p, MODBUS_EXCEPTION_SIZE) &&
                  p[1] == (read.function | MODBUS_EXCEPTION_BIT) && reply.exceptionCode == p[2],
              "an exception is a whole exception frame of this function");
    // The frame's end by its own bytes never depends on what follows them.
    if (n >= 3)
        Check(ModbusFrameLength(read, p, 3) == ModbusFrameLength(read, p, n), "length known from three bytes");
    return 0;
}
