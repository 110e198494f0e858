#pragma once
// A small MODBUS RTU server on a real pseudo-terminal for the check window's
// tests: answers reads of holding and input registers at address 1 from a
// table of registers, notes the line's rate as each request arrives, and
// hangs its line up (a pulled adapter) when request number hangUpAt comes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_peer.h"

class RegisterServer {
public:
    explicit RegisterServer(std::vector<std::uint16_t> registers, int hangUpAt = 0);
    ~RegisterServer();
    RegisterServer(const RegisterServer&) = delete;
    RegisterServer& operator=(const RegisterServer&) = delete;

    const std::string& path() const { return m_pair.slavePath(); }
    // The line's rate at each request, in order.
    std::vector<unsigned> RequestRates() const;
    // Every byte that came, requests or not.
    std::size_t BytesReceived() const;

private:
    void Run();
    void Answer(const std::vector<std::uint8_t>& request);

    PtyPair m_pair;
    std::vector<std::uint16_t> m_registers;
    int m_hangUpAt;
    mutable std::mutex m_mutex;
    std::vector<unsigned> m_rates;
    std::size_t m_received = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
