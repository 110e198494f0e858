/*
 * Makes a named pipe and runs a thread that tries to open it for writing about every 5 ms until
 * the object is destroyed.
 */
#include "support/fifo_peer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

FifoPeer::FifoPeer(std::string path) : m_path(std::move(path))
{
    m_made = mkfifo(m_path.c_str(), 0600) == 0;
    if (!m_made)
        return;
    m_writer = std::thread([this] {
        while (!m_stop) {
            // Succeeds only while a reader has it open; never waits itself.
            const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FifoPeer::~FifoPeer()
{
    m_stop = true;
    if (m_writer.joinable())
        m_writer.join();
    // Only a pipe made here is removed; a file already at that path stays.
    if (m_made)
        unlink(m_path.c_str());
}
