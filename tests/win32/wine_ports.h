#pragma once
// The COM ports scripts/wine-tests.sh registers for Wine before its server
// starts, each backed by a Linux-side peer on a pseudo-terminal.
#include <cstdlib>
#include <string>

// The COM name given in the environment variable, or empty when the test runs
// outside the harness.
inline std::string WinePort(const char* variable)
{
    const char* v = std::getenv(variable);
    return v ? v : "";
}

#define REQUIRE_WINE_PORT(name, variable)                                                  \
    const std::string name = WinePort(variable);                                           \
    ASSERT_FALSE(name.empty()) << variable " is not set: run through scripts/wine-tests.sh"
