#pragma once
// The few Windows-style scalar names the tool's records use, so that the
// record definitions read the same on every platform we build for.
#include <cstdint>

using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
