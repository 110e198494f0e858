#pragma once
// A MODBUS RTU server that nobody here wrote, for the master's tests: Debian's
// libmodbus on one pseudo-terminal, joined to a second one by a relay thread
// that stands for the cable. The code under test opens masterSidePath() as
// it opens any serial port.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_peer.h"

struct _modbus;
struct _modbus_mapping_t;

class LibmodbusServer {
public:
    // A server at address with registers holding and input registers
    // (0..count-1 each); throws std::runtime_error when it cannot start.
    LibmodbusServer(int address, int registers);
    ~LibmodbusServer();
    LibmodbusServer(const LibmodbusServer&) = delete;
    LibmodbusServer& operator=(const LibmodbusServer&) = delete;

    const std::string& masterSidePath() const { return m_masterSide.slavePath(); }

    // Sets registers from first on (function 3: holding, 4: input).
    void SetRegisters(int function, int first, const std::vector<std::uint16_t>& values);
    // From now on every request is answered with this exception (0: answered normally).
    void ForceException(std::uint8_t code) { m_forced = code; }
    // Requests the server took for its own address.
    int Requests() const { return m_requests; }
    // Stops answering: the relay drops whatever comes.
    void Mute(bool mute) { m_mute = mute; }

private:
    void Relay();
    void Serve();

    PtyPair m_masterSide;  // the side the code under test opens
    PtyPair m_serverSide;  // the side libmodbus opens
    _modbus* m_ctx = nullptr;
    _modbus_mapping_t* m_map = nullptr;
    std::mutex m_mapMutex;
    std::atomic<int> m_forced{0};
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_mute{false};
    std::atomic<bool> m_stop{false};
    int m_wake[2] = {-1, -1};
    std::thread m_relay;
    std::thread m_server;
};
