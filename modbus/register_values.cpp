/*
 * Converts between a pair of 16-bit registers and a 32-bit value in four byte orders, and turns
 * values into text. Both directions share the table kPlaces: PairBits gathers the wire bytes by it
 * and BitsToPair scatters them by it, so they stay inverse only while each row is a permutation of
 * 0..3. PairAsFloat and FloatToPair add a reinterpretation of the same bits.
 */
#include "modbus/register_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Where each of A, B, C, D (most significant first) goes on the wire, by order.
struct WirePlaces {
    FloatOrder order;
    const char* name;
    int placeOf[4];  // placeOf[k]: wire position (0..3) of byte k of A B C D
};
constexpr WirePlaces kPlaces[] = {
    {FloatOrder::Abcd, "ABCD", {0, 1, 2, 3}},
    {FloatOrder::Dcba, "DCBA", {3, 2, 1, 0}},
    {FloatOrder::Badc, "BADC", {1, 0, 3, 2}},
    {FloatOrder::Cdab, "CDAB", {2, 3, 0, 1}},
};
static_assert(sizeof kPlaces / sizeof kPlaces[0] == FLOAT_ORDER_COUNT, "one row per order");

const WirePlaces& PlacesOf(FloatOrder order)
{
    for (const WirePlaces& p : kPlaces)
        if (p.order == order)
            return p;
    // Reached only by a value that is none of the four enumerators; it is treated as ABCD.
    return kPlaces[0];
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

const char* FloatOrderName(FloatOrder order) { return PlacesOf(order).name; }

bool FloatOrderFromName(const std::string& name, FloatOrder& order)
{
    // Must come first, since the loop below indexes four characters; order is left untouched on
    // false.
    if (name.size() != 4)
        return false;
    for (const WirePlaces& p : kPlaces) {
        bool same = true;
        for (int i = 0; i < 4; ++i)
            same = same && Upper(name[static_cast<std::size_t>(i)]) == p.name[i];
        if (same) {
            order = p.order;
            return true;
        }
    }
    return false;
}

std::uint32_t PairBits(std::uint16_t first, std::uint16_t second, FloatOrder order)
{
    // Registers go high byte first: the wire carries these four in turn.
    const std::uint8_t wire[4] = {static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first & 0xFF),
                                  static_cast<std::uint8_t>(second >> 8), static_cast<std::uint8_t>(second & 0xFF)};
    const WirePlaces& p = PlacesOf(order);
    std::uint32_t bits = 0;
    // For CDAB, registers 0x0000 and 0x4088 put 00 00 40 88 on the wire; places 2, 3, 0, 1 then
    // give 0x40880000, which is 4.25.
    for (int k = 0; k < 4; ++k)
        bits = bits << 8 | wire[p.placeOf[k]];
    return bits;
}

float PairAsFloat(std::uint16_t first, std::uint16_t second, FloatOrder order)
{
    const std::uint32_t bits = PairBits(first, second, order);
    float value;
    // Copying the bytes keeps the bit pattern; a pointer cast would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BitsToPair(std::uint32_t bits, FloatOrder order, std::uint16_t& first, std::uint16_t& second)
{
    const WirePlaces& p = PlacesOf(order);
    std::uint8_t wire[4] = {};
    // k = 0 takes the top byte (shift 24), k = 3 the lowest (shift 0).
    for (int k = 0; k < 4; ++k)
        wire[p.placeOf[k]] = static_cast<std::uint8_t>(bits >> (8 * (3 - k)));
    first = static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
    second = static_cast<std::uint16_t>(wire[2] << 8 | wire[3]);
}

void FloatToPair(float value, FloatOrder order, std::uint16_t& first, std::uint16_t& second)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    BitsToPair(bits, order, first, second);
}

std::string FloatText(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    // Not printf: the window's process may run under a locale with a decimal comma.
    char text[32];
    // to_chars writes no terminating zero, so the string's end comes from r.ptr; seven digits with
    // sign and exponent fit easily.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    return std::string(text, r.ptr);
}

std::string RegisterHex(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

std::string RegisterUnsigned(std::uint16_t value) { return std::to_string(value); }

// The cast reads the top bit as the sign: 0x8000 gives -32768.
std::string RegisterSigned(std::uint16_t value) { return std::to_string(static_cast<std::int16_t>(value)); }
