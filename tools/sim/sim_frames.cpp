#include "sim_frames.h"

#include <algorithm>

#include "link/crc16.h"
#include "protocol/frames.h"

void RequestAssembler::Add(const std::uint8_t* data, std::size_t n)
{
    m_buf.insert(m_buf.end(), data, data + n);
}

namespace {
// Where a MODBUS request lies whole in bytes [0, end): its offset, or -1.
// A master's frame is whole or nothing, so a frame that would run into the
// gateway's tag is none.
std::ptrdiff_t FindModbusRequest(const std::vector<std::uint8_t>& buf, std::size_t end)
{
    for (std::size_t at = 0; at + SIM_MODBUS_REQUEST_SIZE <= end; ++at)
        if (CrcTrailerMatches(buf.data() + at, SIM_MODBUS_REQUEST_SIZE))
            return static_cast<std::ptrdiff_t>(at);
    return -1;
}
}  // namespace

bool RequestAssembler::Next(std::vector<std::uint8_t>& frame)
{
    const std::uint8_t* tag = reinterpret_cast<const std::uint8_t*>(FRAME_TAG);
    for (;;) {
        auto at = std::search(m_buf.begin(), m_buf.end(), tag, tag + FRAME_TAG_SIZE);
        const std::ptrdiff_t modbus = FindModbusRequest(m_buf, static_cast<std::size_t>(at - m_buf.begin()));
        if (modbus >= 0) {
            const auto begin = m_buf.begin() + modbus;
            const auto end = begin + static_cast<std::ptrdiff_t>(SIM_MODBUS_REQUEST_SIZE);
            frame.assign(begin, end);
            m_buf.erase(m_buf.begin(), end);
            return true;
        }
        if (at == m_buf.end()) {
            // Keep a tail that may be the start of a tag or of a MODBUS
            // request still arriving.
            std::size_t keep = std::min<std::size_t>(
                m_buf.size(), std::max<std::size_t>(FRAME_TAG_SIZE, SIM_MODBUS_REQUEST_SIZE) - 1);
            m_buf.erase(m_buf.begin(), m_buf.end() - static_cast<std::ptrdiff_t>(keep));
            return false;
        }
        m_buf.erase(m_buf.begin(), at);
        if (m_buf.size() <= 8)
            return false;
        std::size_t need = 0;
        if (m_buf[8] == CMD_READ_PARAMS)
            need = READ_REQUEST_SIZE;
        else if (m_buf[8] == CMD_WRITE_PARAMS)
            need = WRITE_REQUEST_SIZE;
        if (need == 0) {
            // Unknown command: not a request of ours; look for the next tag.
            m_buf.erase(m_buf.begin());
            continue;
        }
        if (m_buf.size() < need)
            return false;
        frame.assign(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(need));
        m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(need));
        return true;
    }
}

void AppendTrailer(std::vector<std::uint8_t>& frame)
{
    frame.resize(frame.size() + 2);
    SealCrcTrailer(frame.data(), frame.size());
}

bool TrailerMatches(const std::vector<std::uint8_t>& frame)
{
    return CrcTrailerMatches(frame.data(), frame.size());
}
