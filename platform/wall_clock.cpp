/*
 * Reads the time through an atomic function pointer, so the clock can be swapped while other
 * threads read it.
 */
#include "platform/wall_clock.h"

#include <atomic>

namespace {
std::time_t SystemWallClock() { return std::time(nullptr); }

std::atomic<WallClock> g_wallClock{&SystemWallClock};
}  // namespace

std::time_t WallClockNow() { return g_wallClock.load()(); }

WallClock SetWallClock(WallClock clock)
{
    const WallClock previous = g_wallClock.exchange(clock ? clock : &SystemWallClock);
    // The default clock is reported as nullptr, which SetWallClock accepts to put it back.
    return previous == &SystemWallClock ? nullptr : previous;
}
