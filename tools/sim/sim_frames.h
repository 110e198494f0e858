#pragma once
// Finding requests in the byte stream and building replies.
#include <cstddef>
#include <cstdint>
#include <vector>

// Collects received bytes and hands out whole requests: from the tag, 13 bytes
// for a read and 49 for a write; and MODBUS requests of a plant's master,
// told by their shape: 8 bytes whose last two are their CRC (a read, or
// another function of that length). Other bytes before a request are line
// noise and dropped.
class RequestAssembler {
public:
    void Add(const std::uint8_t* data, std::size_t n);
    // Takes the next complete request into frame; false when none is complete yet.
    bool Next(std::vector<std::uint8_t>& frame);
    // Drops an incomplete request (the sender went quiet in the middle of it).
    void Reset() { m_buf.clear(); }
    bool Pending() const { return !m_buf.empty(); }

private:
    std::vector<std::uint8_t> m_buf;
};

// The length of the MODBUS requests the simulator answers.
constexpr std::size_t SIM_MODBUS_REQUEST_SIZE = 8;

// True for a frame Next handed out as a MODBUS request (the gateway's own
// requests are 13 or 49 bytes long).
inline bool IsModbusRequest(const std::vector<std::uint8_t>& frame)
{
    return frame.size() == SIM_MODBUS_REQUEST_SIZE;
}

// Reply status codes of the gateway.
constexpr std::uint8_t SIM_REPLY_CRC_ERROR = 0x81;    // request trailer wrong
constexpr std::uint8_t SIM_STATUS_OK = 0x00;
constexpr std::uint8_t SIM_STATUS_BAD_ADDRESS = 0x66; // bytes 9..10 not 00 24
constexpr std::uint8_t SIM_STATUS_BAD_PARAMS = 0x67;  // written block refused

// Appends the CRC-16/MODBUS trailer, low byte first.
void AppendTrailer(std::vector<std::uint8_t>& frame);
// True when the last two bytes are the trailer of the bytes before them.
bool TrailerMatches(const std::vector<std::uint8_t>& frame);
