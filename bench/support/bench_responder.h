#pragma once
// A tiny MODBUS RTU responder for the benchmarks, on a pseudo-terminal of its
// own: it answers every 8-byte read request with a reply of the registers
// asked for, paced at one character time a byte from the moment the request
// is complete, as a device on a real line would send it. No echo, no
// thinking time: the benchmark measures the master.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class BenchResponder {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    BenchResponder(unsigned baud, float bitsPerChar);
    ~BenchResponder();
    BenchResponder(const BenchResponder&) = delete;
    BenchResponder& operator=(const BenchResponder&) = delete;

    const std::string& path() const { return m_path; }
    // Requests answered so far.
    int answered() const { return m_answered; }
    // Mean ms from a request's last byte to the reply's first byte leaving,
    // beyond the pacing (the responder's own time).
    double meanLateMs() const { return m_answered ? m_lateMsSum.load() / m_answered : 0.0; }

private:
    void Run();

    double m_charMs;
    int m_master = -1;
    int m_slaveHold = -1;
    int m_wake[2] = {-1, -1};
    std::string m_path;
    std::atomic<int> m_answered{0};
    std::atomic<double> m_lateMsSum{0.0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
