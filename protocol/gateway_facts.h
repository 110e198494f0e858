#pragma once
// What the gateway understands, stated once for the window and kt5530ctl:
// the rates its ports and the PC port run at, the names of parity and stop
// bits in the order of their codes, the work modes and the disabled channel.
// (The simulator keeps its own literal table on purpose: it is the oracle
// these are tested against.)
#include <cstddef>
#include <cstdint>

#include "texts/texts.h"

// Every rate a list offers, in list order. Texts, because that is how the
// lists show them and how the window reads them back.
constexpr const char* BAUD_RATE_TEXTS[] = {"600",   "1200",  "2400",  "4800",  "9600",  "14400",
                                           "19200", "38400", "56000", "57600", "115200"};
constexpr std::uint32_t BAUD_RATE_MIN = 600;
constexpr std::uint32_t BAUD_RATE_MAX = 115200;
// In RS232-to-RS485 mode the gateway times the RS485 direction switch from the
// RS232 rate, which its hardware manages only up to this rate unless it says
// otherwise (highBaudRelay).
constexpr std::uint32_t RELAY_BAUD_MAX = 38400;

// Parity codes 0, 1, 2 and stop-bit codes 1, 2 (list index = code - 1).
constexpr const char* PARITY_NAMES[] = {"None", "Odd", "Even"};
constexpr const char* STOPBIT_NAMES[] = {"1bit", "2bits"};

// hartAddr value of a channel that is not polled.
constexpr std::uint8_t HART_CHANNEL_DISABLED = 0xFF;
// Channels 1..8 use bits 0..7 of hartDataSel; bits 8..15 are reserved.
constexpr std::uint16_t HART_DATA_SEL_MASK = 0x00FF;

// Work modes by code. A gateway with extendedModes set offers all four; one
// without knows only the first and the last (transparent is code 3 there too).
constexpr std::uint8_t WORK_MODE_HART_TO_MODBUS = 0;
constexpr std::uint8_t WORK_MODE_RS232_TO_RS485 = 1;
constexpr std::uint8_t WORK_MODE_TRANSPARENT = 3;
constexpr TextKey WORK_MODES_EXTENDED[] = {TextKey::ItemWorkModeHartToModbus, TextKey::ItemWorkModeRs232ToRs485,
                                           TextKey::ItemWorkModeRs232ToHartModem, TextKey::ItemWorkModeTransparent};
constexpr TextKey WORK_MODES_BASIC[] = {TextKey::ItemWorkModeHartToModbus, TextKey::ItemWorkModeTransparent};

// The words of the coded one-byte fields, by code (a channel's data selection
// by its bit of hartDataSel): the window's lists and the configuration file's notes.
constexpr TextKey HART_DATA_SEL_ITEMS[] = {TextKey::ItemPvOnly, TextKey::ItemAllVariables};
constexpr TextKey HART_MASTER_ITEMS[] = {TextKey::ItemPrimaryMaster, TextKey::ItemSecondaryMaster};
constexpr TextKey FLOAT_FORMAT_ITEMS[] = {TextKey::ItemFloatAbcd, TextKey::ItemFloatDcba, TextKey::ItemFloatBadc,
                                          TextKey::ItemFloatCdab};
constexpr TextKey HART_ERROR_ITEMS[] = {TextKey::ItemKeepLastValue, TextKey::ItemNanOnError};

// Index of text in names (exact, case-sensitive), or -1.
template <std::size_t N>
constexpr int IndexOfName(const char* const (&names)[N], const char* text)
{
    for (std::size_t i = 0; text && i < N; ++i) {
        const char* a = names[i];
        const char* b = text;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b)
            return static_cast<int>(i);
    }
    return -1;
}
