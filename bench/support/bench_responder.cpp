/*
 * Plays the device end of a MODBUS line for timing runs. The constructor opens a pseudo-terminal
 * and a wake pipe, then starts a thread in Run, which gathers a request, builds the reply and
 * meters it out by the clock. The counters and the stop flag are atomic because the caller's
 * thread shares them with that one.
 */
#include "support/bench_responder.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "link/crc16.h"

namespace {
using Clock = std::chrono::steady_clock;
}

BenchResponder::BenchResponder(unsigned baud, float bitsPerChar) : m_charMs(bitsPerChar * 1000.0 / baud)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0 || pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_path = name;
    // Held open so that the master never reads a hang-up between the master's opens.
    m_slaveHold = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw mode keeps the terminal layer from echoing requests or altering binary bytes such as
    // 0x0D.
    termios t{};
    tcgetattr(m_slaveHold, &t);
    cfmakeraw(&t);
    tcsetattr(m_slaveHold, TCSANOW, &t);
    m_thread = std::thread([this] { Run(); });
}

BenchResponder::~BenchResponder()
{
    // Set before the wake byte is written: the thread waits in poll without a timeout and must
    // find the flag true once woken.
    m_stop = true;
    const char b = 0;
    (void)!write(m_wake[1], &b, 1);
    m_thread.join();
    // Closed only after the join, as Run uses these descriptors until it returns.
    close(m_master);
    close(m_slaveHold);
    close(m_wake[0]);
    close(m_wake[1]);
}

void BenchResponder::Run()
{
    std::vector<std::uint8_t> request;
    while (!m_stop) {
        pollfd p[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        if (m_stop || !(p[0].revents & POLLIN))
            continue;
        std::uint8_t buf[256];
        const ssize_t n = read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        const auto complete = Clock::now();
        request.insert(request.end(), buf, buf + n);
        // A request may arrive in pieces, which add up here until 8 bytes are in.
        if (request.size() < 8)
            continue;
        const std::uint8_t* q = request.data();
        // Register count, high byte first: 0x00 0x7D gives 125, so 250 data bytes and a 255-byte
        // reply with header and CRC.
        const int count = q[4] << 8 | q[5];
        std::vector<std::uint8_t> reply = {q[0], q[1], static_cast<std::uint8_t>(2 * count)};
        for (int i = 0; i < count; ++i) {
            reply.push_back(static_cast<std::uint8_t>(i >> 8));
            reply.push_back(static_cast<std::uint8_t>(i));
        }
        reply.resize(reply.size() + 2);
        SealCrcTrailer(reply.data(), reply.size());
        request.clear();
        // Paced: each byte leaves once its character time on the line is over,
        // written in passes a millisecond apart.
        const auto start = Clock::now();
        m_lateMsSum = m_lateMsSum.load() + std::chrono::duration<double, std::milli>(start - complete).count();
        std::size_t sent = 0;
        while (sent < reply.size() && !m_stop) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Counted from the start of the reply, so a late pass catches up. At 9600 baud and 10
            // bits a character takes 1.04 ms, so after 5 ms 4 bytes are due.
            std::size_t due = static_cast<std::size_t>(ms / m_charMs);
            if (due > reply.size())
                due = reply.size();
            if (due > sent) {
                const ssize_t w = write(m_master, reply.data() + sent, due - sent);
                if (w > 0)
                    sent += static_cast<std::size_t>(w);
            }
            if (sent < reply.size()) {
                const double next = (sent + 1) * m_charMs - ms;
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(next < 1.0 ? next * 1000 : 1000)));
            }
        }
        ++m_answered;
    }
}
