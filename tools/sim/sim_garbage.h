#pragma once
// What a client receives when its end of the line runs at another speed or
// with other stop bits than the gateway's: not the reply but damaged bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes for a reply of replySize bytes sent at simBaud and received at
// lineBaud: about replySize × lineBaud / simBaud of them (a faster receiver
// cuts each character into several, a slower one merges several into one),
// at least 1, at most SIM_GARBAGE_MAX. No run of them from the first byte on
// ends in a valid CRC trailer, so a tool can never take them for a reply.
// seed varies the bytes from reply to reply.
constexpr std::size_t SIM_GARBAGE_MAX = 8192;
std::vector<std::uint8_t> WrongSpeedBytes(std::size_t replySize, unsigned lineBaud, unsigned simBaud,
                                          std::uint32_t seed);
