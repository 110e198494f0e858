#pragma once
// Finding a gateway whose line settings are unknown: one port, one read
// request per candidate setting, in a fixed order, until a valid read reply
// comes back. What kt5530ctl scan and the window's "搜索网关..." both run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/device_params.h"
#include "platform/win_types.h"

// One PC line setting: parity and stop bits as the window's list indexes
// (parity 0 None, 1 Odd, 2 Even; stop bits 0 one, 1 two).
struct ScanLine {
    DWORD baud = 9600;
    int parity = 0;
    int stopBits = 0;
};
inline bool operator==(const ScanLine& a, const ScanLine& b)
{
    return a.baud == b.baud && a.parity == b.parity && a.stopBits == b.stopBits;
}

// Rates in the order a scan tries them: the gateway's default first, then
// the usual MODBUS rates, the rare ones last. Every rate of the lists once.
constexpr DWORD SCAN_BAUD_ORDER[] = {9600, 19200, 38400, 115200, 57600, 4800, 2400, 1200, 600, 14400, 56000};

// The tries of a scan, without duplicates: first (when given), then every
// rate at None/1bit, then every rate at Odd and at Even, then the same three
// parities with 2 stop bits. A first setting outside the lists is dropped.
std::vector<ScanLine> GatewayScanOrder(const ScanLine* first);

// Settings as one line of text for progress and results, e.g. "19200, Even, 2bits".
std::string ScanLineText(const ScanLine& line);

// The longest a try can take: the read's receive deadline at these settings.
std::int32_t ScanTryDeadlineMs(const ScanLine& line);

struct ScanFound {
    ScanLine line;
    std::uint8_t address = 0;  // the address the gateway answered with (its own)
    DeviceParams block;
};

enum class ScanOutcome {
    Found,       // at least one setting answered
    NotFound,    // every try went unanswered
    Cancelled,   // the progress callback stopped the scan before its end
    PortFailed,  // the port could not be opened, took no line settings or vanished; its message has been shown
};

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::NotFound;
    std::vector<ScanFound> found;  // in the order of the tries
    int tries = 0;                 // exchanges made (a rate the driver refused is no try)
};

// Told before each try: its index (0-based), the number of tries and its
// settings. Returning false ends the scan before that try (Cancelled).
using ScanProgress = std::function<bool(int index, int count, const ScanLine& line)>;

// Opens port once and tries each setting with one ordinary read request to
// address (0: any single gateway on the line). A try counts only when a
// valid read reply comes back; anything else (silence, garbage from a wrong
// speed, a rate the driver does not take) is "not here", shown to nobody. A
// try that ends early without an answer still waits out its deadline,
// discarding what arrives, so that a wrong speed's late bytes cannot spoil
// the next try. Stops at the first answer unless all is set. A port that
// cannot be opened, a line setting refused for any reason but its rate (a
// file, /dev/null) and a device that vanishes end the scan with the port's
// one message ("端口已断开：<name>" for a vanished device). The port is closed
// again at the end; nothing is written to the gateway.
ScanResult ScanForGateway(const std::string& port, int address, const std::vector<ScanLine>& tries, bool all,
                          const ScanProgress& progress);
