#include "link/crc16.h"

#include <array>

namespace {

// The two byte tables of the table method: entry i is the CRC register after
// shifting the byte i through the reflected polynomial eight times, split into
// its high and low byte. Built at compile time so that no literal can be mistyped.
struct CrcTables {
    std::array<std::uint8_t, 256> hi{};
    std::array<std::uint8_t, 256> lo{};
};

constexpr CrcTables MakeCrcTables()
{
    CrcTables t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t.hi[i] = static_cast<std::uint8_t>(crc >> 8);
        t.lo[i] = static_cast<std::uint8_t>(crc & 0xFFu);
    }
    return t;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

}  // namespace

std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t count)
{
    std::uint8_t hi = 0xFF;
    std::uint8_t lo = 0xFF;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t index = lo ^ data[i];
        lo = hi ^ kCrcTables.lo[index];
        hi = kCrcTables.hi[index];
    }
    return static_cast<std::uint16_t>((hi << 8) | lo);
}

void SealCrcTrailer(std::uint8_t* frame, std::size_t len)
{
    const std::uint16_t crc = Crc16Modbus(frame, len - 2);
    frame[len - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[len - 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool CrcTrailerMatches(const std::uint8_t* frame, std::size_t len)
{
    if (len < 3)
        return false;
    const std::uint16_t crc = Crc16Modbus(frame, len - 2);
    return frame[len - 2] == (crc & 0xFF) && frame[len - 1] == (crc >> 8);
}
