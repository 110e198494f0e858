#include "window/traffic_recorder.h"

#include <chrono>
#include <utility>

#include "link/transact.h"

CTrafficRecorder::CTrafficRecorder()
{
    // A read is two frames; room for a few exchanges saves the allocation
    // inside the exchange in the usual case.
    m_frames.reserve(16);
    SetTransactTrace([this](FrameKind kind, const std::uint8_t* data, std::size_t n) {
        m_frames.push_back(TracedFrame{kind, std::chrono::system_clock::now(), {data, data + n}});
    });
}

CTrafficRecorder::~CTrafficRecorder() { SetTransactTrace(nullptr); }

std::vector<TracedFrame> CTrafficRecorder::Take()
{
    std::vector<TracedFrame> frames;
    frames.reserve(16);
    frames.swap(m_frames);
    return frames;
}
