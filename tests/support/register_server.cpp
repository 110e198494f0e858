/*
 * Serves register reads from one thread that does both the reading and the writing on the line.
 * Run gathers bytes in a buffer, cuts it into pieces of the fixed request size and hands each to
 * Answer, which notes the rate, then hangs up, stays silent or replies. The rates and the byte
 * count are shared with the test under m_mutex; m_stop is atomic and is looked at between polls.
 */
#include "support/register_server.h"

#include <poll.h>
#include <unistd.h>

#include "link/crc16.h"
#include "modbus/modbus_frames.h"
#include "support/line_probe.h"

// m_thread is declared last, so the members Run uses are built before it starts.
RegisterServer::RegisterServer(std::vector<std::uint16_t> registers, int hangUpAt)
    : m_registers(std::move(registers)), m_hangUpAt(hangUpAt), m_thread([this] { Run(); })
{
}

RegisterServer::~RegisterServer()
{
    m_stop = true;
    m_thread.join();
}

std::vector<unsigned> RegisterServer::RequestRates() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rates;
}

std::size_t RegisterServer::BytesReceived() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void RegisterServer::Run()
{
    std::vector<std::uint8_t> in;
    while (!m_stop && m_pair.master() >= 0) {
        pollfd p{m_pair.master(), POLLIN, 0};
        // The 10 ms limit is what lets the loop notice m_stop on a silent line.
        if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        std::uint8_t buf[256];
        const ssize_t n = read(m_pair.master(), buf, sizeof buf);
        if (n <= 0)
            continue;
        in.insert(in.end(), buf, buf + n);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received += static_cast<std::size_t>(n);
        }
        // One read may bring part of a request or several; a remainder stays in the buffer for the
        // next read.
        while (in.size() >= MODBUS_READ_REQUEST_SIZE && m_pair.master() >= 0) {
            const std::vector<std::uint8_t> request(in.begin(), in.begin() + MODBUS_READ_REQUEST_SIZE);
            in.erase(in.begin(), in.begin() + MODBUS_READ_REQUEST_SIZE);
            Answer(request);
        }
    }
}

void RegisterServer::Answer(const std::vector<std::uint8_t>& request)
{
    int number = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rates.push_back(ProbeLine(m_pair.master()).outSpeed);
        number = static_cast<int>(m_rates.size());
    }
    // Counting starts at 1, so the default 0 never hangs up.
    if (number == m_hangUpAt) {
        m_pair.Close();
        return;
    }
    if (!CrcTrailerMatches(request.data(), request.size()) || request[0] != 1 ||
        (request[1] != MODBUS_READ_HOLDING && request[1] != MODBUS_READ_INPUT))
        return;
    const std::size_t start = static_cast<std::size_t>(request[2] << 8 | request[3]);
    const std::size_t count = static_cast<std::size_t>(request[4] << 8 | request[5]);
    std::vector<std::uint8_t> reply = {request[0], request[1], static_cast<std::uint8_t>(2 * count)};
    for (std::size_t i = 0; i < count; ++i) {
        // Addresses past the table read as 0: with 4 registers, start 2 and count 3 give registers
        // 2 and 3, then 0.
        const std::uint16_t value = start + i < m_registers.size() ? m_registers[start + i] : 0;
        reply.push_back(static_cast<std::uint8_t>(value >> 8));
        reply.push_back(static_cast<std::uint8_t>(value));
    }
    reply.resize(reply.size() + 2);
    SealCrcTrailer(reply.data(), reply.size());
    if (write(m_pair.master(), reply.data(), reply.size()) != static_cast<ssize_t>(reply.size()))
        return;  // the test sees the read fail
}
