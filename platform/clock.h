#pragma once
// Monotonic time and pauses, in whole milliseconds.
#include <cstdint>

// Milliseconds on a monotonic clock since an arbitrary start.
std::int64_t MonotonicMs();
void SleepMs(int ms);
// A pause shorter than a millisecond where the system offers one (Windows
// rounds it up to its timer's tick).
void SleepUs(std::int64_t us);
