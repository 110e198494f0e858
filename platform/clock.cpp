/*
 * Wraps the steady clock and thread sleeps; changes to the system time do not affect differences
 * between MonotonicMs values.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

std::int64_t MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SleepUs(std::int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }
