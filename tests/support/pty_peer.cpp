/*
 * Runs the master side of a pseudo-terminal against a script of answers. Expect queues an answer
 * and writes a byte to the wake pipe, which gets the thread out of its poll; Run then compares the
 * bytes received but not yet consumed with the front answer, and writes its chunks once enough
 * have come. Pump does the thread's reading, also during the delays before chunks, and wakes a
 * waiting test through m_changed. m_mutex guards the received bytes, the queue and the flags,
 * while the line itself is written without it.
 */
#include "support/pty_peer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

PtyPair::PtyPair()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        throw std::runtime_error("posix_openpt failed");
    char name[128];
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        close(m_master);
        throw std::runtime_error("pseudo-terminal set-up failed");
    }
    m_slavePath = name;
    // Without O_NONBLOCK a write to a full line would block inside write, where WriteAll could not
    // notice m_stop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // While one slave descriptor stays open the master never reads a hang-up,
    // however often the code under test opens and closes the port.
    m_slaveHold = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveHold < 0) {
        close(m_master);
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    }
}

PtyPair::~PtyPair() { Close(); }

std::string PtyPair::ReadShown() const
{
    std::string shown;
    char buf[4096];
    // The 200 ms start anew after each read, so they bound the silence and not the whole call.
    for (pollfd p{m_master, POLLIN, 0}; poll(&p, 1, 200) > 0;) {
        const ssize_t n = read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        shown.append(buf, static_cast<std::size_t>(n));
    }
    return shown;
}

void PtyPair::Close()
{
    // Master first: its close hangs up every open slave descriptor.
    if (m_master >= 0)
        close(m_master);
    if (m_slaveHold >= 0)
        close(m_slaveHold);
    // Resetting both makes a second call do nothing, as when the destructor runs after a vanish.
    m_master = -1;
    m_slaveHold = -1;
}

PtyPeer::PtyPeer()
{
    // Non-blocking, so that Pump's drain loop ends when the pipe is empty instead of waiting for
    // another byte.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
    m_thread = std::thread([this] { Run(); });
}

PtyPeer::~PtyPeer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    const char b = 0;
    (void)!write(m_wake[1], &b, 1);
    // The thread polls the wake pipe, so it must have ended before the descriptors are closed.
    m_thread.join();
    close(m_wake[0]);
    close(m_wake[1]);
}

void PtyPeer::Expect(PtyAnswer answer)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }
    const char b = 0;
    (void)!write(m_wake[1], &b, 1);
}

void PtyPeer::Send(const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_pair.master(), bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("pseudo-terminal write failed");
        else {
            pollfd p{m_pair.master(), POLLOUT, 0};
            poll(&p, 1, 50);
        }
    }
}

Bytes PtyPeer::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool PtyPeer::WaitReceived(std::size_t n, int limitMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return m_received.size() >= n; });
}

bool PtyPeer::WaitAnswered(int limitMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An answer leaves the queue before its chunks are written; without m_busy this would report
    // it as done too early.
    return m_changed.wait_for(lock, std::chrono::milliseconds(limitMs),
                              [&] { return m_answers.empty() && !m_busy; });
}

bool PtyPeer::Pump(int timeoutMs)
{
    pollfd fds[2] = {{m_pair.master(), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    const int r = poll(fds, 2, timeoutMs);
    if (r < 0 && errno != EINTR)
        return false;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(m_wake[0], drain, sizeof drain) > 0) {
        }
    }
    if (fds[0].revents & POLLIN) {
        std::uint8_t buf[4096];
        const ssize_t n = read(m_pair.master(), buf, sizeof buf);
        if (n > 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.insert(m_received.end(), buf, buf + n);
            m_changed.notify_all();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_stop;
}

bool PtyPeer::PumpFor(int ms)
{
    using Clock = std::chrono::steady_clock;
    // Pump returns as soon as bytes arrive, so the rest is worked out from a fixed end: if data
    // comes after 30 of 100 ms, the next Pump waits at most 70.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return true;
        if (!Pump(static_cast<int>(left)))
            return false;
    }
}

bool PtyPeer::WriteAll(const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_pair.master(), bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The opener is not reading: wait for room, but give up when told to stop.
        pollfd fds[2] = {{m_pair.master(), POLLOUT, 0}, {m_wake[0], POLLIN, 0}};
        poll(fds, 2, 50);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return false;
    }
    return true;
}

void PtyPeer::Run()
{
    for (;;) {
        PtyAnswer answer;
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            // With two answers of 8 bytes each and 10 received, the first is taken and m_consumed
            // becomes 8; the 2 left over do not reach 8, so the second waits until 16 have come.
            if (!m_answers.empty() && m_received.size() - m_consumed >= m_answers.front().requestLength) {
                answer = std::move(m_answers.front());
                m_answers.pop_front();
                m_consumed += answer.requestLength;
                m_busy = true;
                have = true;
            }
        }
        if (have) {
            for (const PtyChunk& chunk : answer.chunks) {
                if (!PumpFor(chunk.delayMs) || !WriteAll(chunk.bytes))
                    break;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
            if (answer.vanish) {
                // Dropping the answers still queued lets WaitAnswered return, since the thread
                // ends here and would not write them.
                m_pair.Close();
                m_answers.clear();
                m_changed.notify_all();
                return;
            }
            m_changed.notify_all();
            continue;
        }
        // No time limit is needed: new input, Expect and the destructor each end the poll.
        if (!Pump(-1))
            return;
    }
}
