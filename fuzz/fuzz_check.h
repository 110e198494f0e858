#pragma once
// An invariant of a fuzz target: when it does not hold, the target says which
// and aborts, so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
