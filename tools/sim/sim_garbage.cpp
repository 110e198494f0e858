#include "sim_garbage.h"

#include <algorithm>
#include <cmath>

namespace {
// The simulator keeps its own CRC step: it is the oracle the tool is tested against.
std::uint16_t CrcStep(std::uint16_t crc, std::uint8_t byte)
{
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    return crc;
}
}  // namespace

std::vector<std::uint8_t> WrongSpeedBytes(std::size_t replySize, unsigned lineBaud, unsigned simBaud,
                                          std::uint32_t seed)
{
    const double ratio = simBaud > 0 ? static_cast<double>(lineBaud) / simBaud : 1.0;
    const double wanted = std::round(static_cast<double>(replySize) * ratio);
    const std::size_t count =
        static_cast<std::size_t>(std::clamp(wanted, 1.0, static_cast<double>(SIM_GARBAGE_MAX)));

    std::vector<std::uint8_t> out;
    out.reserve(count);
    std::uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    // CRC of every byte but the last two: what a trailer ending at the next byte must equal.
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        auto b = static_cast<std::uint8_t>(state >> 24);
        // A faster receiver sees a stretched start bit first: a low byte, which
        // also keeps the tool's noise rule from skipping into the run.
        if (i == 0)
            b &= 0x7F;
        if (i >= 2)
            crc = CrcStep(crc, out[i - 2]);
        // Never let the run so far end in a valid trailer.
        if (i >= 3 && out[i - 1] == (crc & 0xFF) && b == (crc >> 8))
            ++b;
        out.push_back(b);
    }
    return out;
}
