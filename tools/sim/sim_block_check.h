#pragma once
// What the gateway checks in a block it is asked to store.
#include <string>

#include "protocol/device_params.h"

// Empty when the gateway would store written; otherwise why it refuses it.
// own is the block the gateway holds: it owns highBaudRelay and extendedModes.
std::string CheckWrittenBlock(const DeviceParams& written, const DeviceParams& own);

// The checks, for --help.
extern const char SIM_BLOCK_CHECKS_HELP[];
