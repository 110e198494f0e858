#pragma once
// Registers as a master reads them: each as hex, unsigned and signed
// 16-bit, and each pair (n, n+1) as a 32-bit float or unsigned integer in the
// four byte orders the form's float format list names.
#include <cstdint>
#include <string>

// In the order of the form's list, so that a block's floatFormat is the index.
// Named by the bytes on the wire: for a value whose IEEE-754 bytes are A B C D
// (A most significant), ABCD sends A B C D, DCBA sends D C B A, BADC sends
// B A D C, CDAB sends C D A B. Registers go high byte first on the wire.
enum class FloatOrder { Abcd = 0, Dcba = 1, Badc = 2, Cdab = 3 };
constexpr FloatOrder FLOAT_ORDERS[] = {FloatOrder::Abcd, FloatOrder::Dcba, FloatOrder::Badc, FloatOrder::Cdab};
constexpr int FLOAT_ORDER_COUNT = 4;

// "ABCD", "DCBA", "BADC", "CDAB".
const char* FloatOrderName(FloatOrder order);
// Order by its name in any case ("cdab"); false when none.
bool FloatOrderFromName(const std::string& name, FloatOrder& order);

// The value A B C D held by the pair (first, second) sent in order.
std::uint32_t PairBits(std::uint16_t first, std::uint16_t second, FloatOrder order);
float PairAsFloat(std::uint16_t first, std::uint16_t second, FloatOrder order);
// The registers that carry bits in order: what a server sends.
void BitsToPair(std::uint32_t bits, FloatOrder order, std::uint16_t& first, std::uint16_t& second);
void FloatToPair(float value, FloatOrder order, std::uint16_t& first, std::uint16_t& second);

// A float as a master's table shows it: up to 7 significant digits
// ("4.25", "1.6e+18"), "NaN", "+Inf", "-Inf".
std::string FloatText(float value);
// A register: "0x01A4", "420", "420" (signed: "-1" for 0xFFFF).
std::string RegisterHex(std::uint16_t value);
std::string RegisterUnsigned(std::uint16_t value);
std::string RegisterSigned(std::uint16_t value);
