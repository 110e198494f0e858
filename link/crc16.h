#pragma once
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final
// exclusive-or. Each user decides the byte order in which it stores the result.
std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t count);
