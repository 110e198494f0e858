#pragma once
// The calendar time written into records a person reads (the date of a saved
// configuration). Tests put a clock of their own in its place.
#include <ctime>

std::time_t WallClockNow();

// nullptr puts the system's clock back. Returns the clock it replaces.
using WallClock = std::time_t (*)();
WallClock SetWallClock(WallClock clock);
