#pragma once
// A named pipe in a folder, and a writer that keeps trying to open it while
// it lives. A reader that waits in its open (as an ordinary open of a FIFO
// without a writer does) is let go at once and then reads nothing, so that a
// test of a FIFO fails instead of hanging.
#include <atomic>
#include <string>
#include <thread>

class FifoPeer {
public:
    explicit FifoPeer(std::string path);
    ~FifoPeer();
    FifoPeer(const FifoPeer&) = delete;
    FifoPeer& operator=(const FifoPeer&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }
    // True once someone held the FIFO open for reading.
    bool openedByAReader() const { return m_opened; }

private:
    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};
