#pragma once
// The other end of a serial line for tests: a real pseudo-terminal pair. The
// code under test opens slavePath() exactly as it opens a serial port; the peer
// holds the master side, records every byte written to the line and answers
// with scripted chunks, stays silent, or vanishes like a pulled USB adapter.
// The slave starts with the settings of a fresh terminal (echo, canonical
// input, XON/XOFF on), so whatever the line needs must come from the opener.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A pseudo-terminal pair without a thread: safe to fork() beside it.
class PtyPair {
public:
    PtyPair();   // throws std::runtime_error when no pseudo-terminal can be had
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int master() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }
    // Closes the master and the peer's own slave descriptor: the line hangs up.
    void Close();
    // What was written to the slave side and not yet read here, once 200 ms
    // pass without more (a program's standard error on a terminal).
    std::string ReadShown() const;

private:
    int m_master = -1;
    int m_slaveHold = -1;  // keeps the terminal alive while the opener under test comes and goes
    std::string m_slavePath;
};

struct PtyChunk {
    int delayMs = 0;  // pause before the bytes are written
    Bytes bytes;
};

// One scripted answer: once requestLength further bytes have arrived, the
// chunks are written in order; with vanish the master is closed afterwards.
struct PtyAnswer {
    std::size_t requestLength = 0;
    std::vector<PtyChunk> chunks;
    bool vanish = false;
};

class PtyPeer {
public:
    PtyPeer();   // silent until answers are queued
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& slavePath() const { return m_pair.slavePath(); }

    // Queues an answer; answers run one after another, each counting its
    // request bytes from the end of the previous request.
    void Expect(PtyAnswer answer);
    // Shorthand: after requestLength bytes, answer with reply in one chunk.
    void Reply(std::size_t requestLength, Bytes reply) { Expect({requestLength, {{0, std::move(reply)}}, false}); }

    // Writes bytes to the line now, from the calling thread (unscripted input).
    void Send(const Bytes& bytes);

    // Every byte received from the line so far.
    Bytes Received() const;
    // Waits until at least n bytes have been received in total (false after limitMs).
    bool WaitReceived(std::size_t n, int limitMs = 10000) const;
    // Waits until every queued answer has been written (false after limitMs).
    bool WaitAnswered(int limitMs = 10000) const;

private:
    void Run();
    bool Pump(int timeoutMs);               // reads what has arrived; false when stopping
    bool WriteAll(const Bytes& bytes);      // false when stopping or the line is gone
    bool PumpFor(int ms);

    PtyPair m_pair;
    int m_wake[2] = {-1, -1};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Bytes m_received;
    std::size_t m_consumed = 0;
    std::deque<PtyAnswer> m_answers;
    bool m_stop = false;
    bool m_busy = false;
    std::thread m_thread;
};
