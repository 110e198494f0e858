#pragma once
// Monotonic time and pauses, in whole milliseconds.
#include <cstdint>

// Milliseconds on a monotonic clock since an arbitrary start.
std::int64_t MonotonicMs();
void SleepMs(int ms);
