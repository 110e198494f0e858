#pragma once
// The few Windows-style names the tool's records and messages use, so that
// the record definitions read the same on every platform we build for. On
// Windows they are the system's own (from <windows.h>), so that system
// headers and ours can meet in one file without a clash.
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;

// Message box kinds and dialog button IDs, with the values the original
// platform gives them.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNO = 0x04;  // a question: Yes and No instead of OK
constexpr unsigned MB_ICONEXCLAMATION = 0x30;  // warnings, refusals, errors
constexpr unsigned MB_ICONINFORMATION = 0x40;  // success and settings-file notices
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
#endif

static_assert(sizeof(DWORD) == 4, "DWORD is 32 bits on every platform");
