#pragma once
// Keeps every frame that the exchanges send and receive while it lives, for
// the traffic view. It runs inside the exchange, so it only copies the bytes
// and takes the time: the frames are written down and shown after the
// exchange (Take), never while the line is being timed.
#include <vector>

#include "link/frame_trace.h"

class CTrafficRecorder {
public:
    // Becomes the exchange's observer (link/transact.h) ...
    CTrafficRecorder();
    // ... and stops being it.
    ~CTrafficRecorder();
    CTrafficRecorder(const CTrafficRecorder&) = delete;
    CTrafficRecorder& operator=(const CTrafficRecorder&) = delete;

    // The frames recorded since the last call, oldest first.
    std::vector<TracedFrame> Take();

private:
    std::vector<TracedFrame> m_frames;
};
