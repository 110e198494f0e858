/*
 * Runs libmodbus as an RTU server on one thread while a second thread copies bytes between two
 * pseudo-terminal pairs. A request written to the master-side device goes through Relay to the
 * device libmodbus opened; Serve answers it from the register map, and the answer returns the same
 * way. A mutex guards the map, while the flags and the request counter are atomics. Both threads
 * must be joined before the context and the map are freed.
 */
#include "libmodbus_server.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <modbus/modbus.h>

#include <stdexcept>

LibmodbusServer::LibmodbusServer(int address, int registers)
{
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
    m_ctx = modbus_new_rtu(m_serverSide.slavePath().c_str(), 9600, 'N', 8, 1);
    if (!m_ctx || modbus_set_slave(m_ctx, address) != 0 || modbus_connect(m_ctx) != 0)
        throw std::runtime_error("libmodbus cannot open " + m_serverSide.slavePath());
    // Wakes up now and then, so that the destructor can stop it.
    modbus_set_indication_timeout(m_ctx, 0, 50000);
    // No coils or discrete inputs; with 200 registers, libmodbus itself refuses a read of 190 to
    // 209 with exception 02.
    m_map = modbus_mapping_new(0, 0, registers, registers);
    if (!m_map)
        throw std::runtime_error("modbus_mapping_new failed");
    // Started last, because the threads use the context and the map at once.
    m_relay = std::thread([this] { Relay(); });
    m_server = std::thread([this] { Serve(); });
}

LibmodbusServer::~LibmodbusServer()
{
    // Set before the byte is written: Relay polls without a time limit and looks at the flag only
    // after waking. Serve sees it after its next time-out.
    m_stop = true;
    const char b = 0;
    (void)!write(m_wake[1], &b, 1);
    m_relay.join();
    m_server.join();
    modbus_close(m_ctx);
    modbus_free(m_ctx);
    modbus_mapping_free(m_map);
    close(m_wake[0]);
    close(m_wake[1]);
}

void LibmodbusServer::SetRegisters(int function, int first, const std::vector<std::uint16_t>& values)
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    std::uint16_t* table = function == 4 ? m_map->tab_input_registers : m_map->tab_registers;
    for (std::size_t i = 0; i < values.size(); ++i)
        table[static_cast<std::size_t>(first) + i] = values[i];
}

void LibmodbusServer::Relay()
{
    const int a = m_masterSide.master();
    const int b = m_serverSide.master();
    for (;;) {
        pollfd p[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(p, 3, -1) < 0 && errno != EINTR)
            return;
        if (m_stop)
            return;
        std::uint8_t buf[512];
        for (int k = 0; k < 2; ++k) {
            if (!(p[k].revents & POLLIN))
                continue;
            const ssize_t n = read(p[k].fd, buf, sizeof buf);
            // Bytes are read even while muted, so they are lost and not delivered late once the
            // mute ends.
            if (n <= 0 || m_mute)
                continue;
            // Both masters are non-blocking; a pseudo-terminal takes a few hundred bytes at once.
            const int to = k == 0 ? b : a;
            for (ssize_t sent = 0; sent < n;) {
                const ssize_t w = write(to, buf + sent, static_cast<std::size_t>(n - sent));
                if (w > 0)
                    sent += w;
                else if (errno == EAGAIN) {
                    pollfd out{to, POLLOUT, 0};
                    poll(&out, 1, 100);
                } else
                    break;
            }
        }
    }
}

void LibmodbusServer::Serve()
{
    std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stop) {
        const int rc = modbus_receive(m_ctx, query);
        if (rc <= 0)
            continue;  // a time-out, another address, a damaged request
        ++m_requests;
        // Held through the reply, so an answer cannot mix registers from before and after one
        // SetRegisters call.
        std::lock_guard<std::mutex> lock(m_mapMutex);
        if (m_forced != 0)
            modbus_reply_exception(m_ctx, query, static_cast<unsigned>(m_forced.load()));
        else
            modbus_reply(m_ctx, query, rc, m_map);
    }
}
