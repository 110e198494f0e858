#pragma once
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final
// exclusive-or. Each user decides the byte order in which it stores the result.
std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t count);

// Frame trailers carry the CRC of the bytes before them, low byte first.
// SealCrcTrailer writes it into frame[len-2..len-1] (len >= 2);
// CrcTrailerMatches tests it (false when len < 3).
void SealCrcTrailer(std::uint8_t* frame, std::size_t len);
bool CrcTrailerMatches(const std::uint8_t* frame, std::size_t len);
