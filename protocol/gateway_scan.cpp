/*
 * Builds the list of line settings to try and runs one read exchange per setting over a single
 * port that stays open between tries. ScanForGateway sets the line, lets ReadDeviceParamsQuietly
 * ask, and keeps the block and address of an answer. After an unanswered try, DiscardUntil must
 * run before the line changes again. Port failures leave through EndScan, other endings through
 * the bottom of ScanForGateway, and both close an open port.
 */
#include "protocol/gateway_scan.h"

#include "link/serial_io.h"
#include "link/serial_port.h"
#include "link/transact.h"
#include "platform/app_message_box.h"
#include "platform/clock.h"
#include "protocol/device_commands.h"
#include "protocol/frames.h"
#include "protocol/gateway_facts.h"
#include "texts/texts.h"

namespace {
constexpr int PARITY_ORDER[] = {0, 1, 2};

constexpr DWORD RateOfText(const char* text)
{
    DWORD v = 0;
    for (; *text; ++text)
        v = v * 10 + static_cast<DWORD>(*text - '0');
    return v;
}

// The scan order holds every rate of the lists, each once.
constexpr bool ScanOrderCoversTheLists()
{
    constexpr std::size_t n = sizeof SCAN_BAUD_ORDER / sizeof SCAN_BAUD_ORDER[0];
    // Equal lengths plus exactly one match for each listed rate make the two arrays permutations
    // of each other, so a rate added to only one of them stops the build.
    if (n != sizeof BAUD_RATE_TEXTS / sizeof BAUD_RATE_TEXTS[0])
        return false;
    for (const char* text : BAUD_RATE_TEXTS) {
        int seen = 0;
        for (DWORD rate : SCAN_BAUD_ORDER)
            seen += rate == RateOfText(text) ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(ScanOrderCoversTheLists(), "SCAN_BAUD_ORDER must list every rate of BAUD_RATE_TEXTS once");

bool Listed(DWORD baud)
{
    for (DWORD rate : SCAN_BAUD_ORDER)
        if (rate == baud)
            return true;
    return false;
}

// The setting already at the front turns up again in the loops; skipping it here keeps its early
// place.
void AddOnce(std::vector<ScanLine>& tries, const ScanLine& line)
{
    for (const ScanLine& t : tries)
        if (t == line)
            return;
    tries.push_back(line);
}

// Throws away what arrives until the try's deadline, so that the next try
// starts on a quiet line.
void DiscardUntil(CSerialPort& port, std::int64_t endMs)
{
    std::uint8_t chunk[XFER_MAX_CHUNK];
    while (MonotonicMs() < endMs) {
        SerialReadNow(port, chunk, sizeof chunk);
        SleepMs(10);
    }
    SerialPurge(port);
}
}  // namespace

std::vector<ScanLine> GatewayScanOrder(const ScanLine* first)
{
    std::vector<ScanLine> tries;
    if (first && Listed(first->baud) && first->parity >= 0 && first->parity <= 2 && first->stopBits >= 0 &&
        first->stopBits <= 1)
        tries.push_back(*first);
    // Stop bits change slowest and the rate fastest: 2 x 3 x 11 = 66 tries, with or without first,
    // since a listed first is only moved to the front.
    for (int stopBits : {0, 1})
        for (int parity : PARITY_ORDER)
            for (DWORD baud : SCAN_BAUD_ORDER)
                AddOnce(tries, {baud, parity, stopBits});
    return tries;
}

std::string ScanLineText(const ScanLine& line)
{
    // Parity or stop bits out of range read as None and 1bit, which keeps both indexes inside the
    // name arrays.
    const int parity = line.parity >= 0 && line.parity <= 2 ? line.parity : 0;
    return std::to_string(line.baud) + ", " + PARITY_NAMES[parity] + ", " + STOPBIT_NAMES[line.stopBits == 1 ? 1 : 0];
}

std::int32_t ScanTryDeadlineMs(const ScanLine& line)
{
    return TransactDeadlineMs(SerialBitsPerChar(line.parity, line.stopBits), line.baud, READ_REPLY_SIZE);
}

namespace {
// A port that fails the scan: its message, the port closed.
ScanResult& EndScan(ScanResult& result, CSerialPort& port, const std::string& text)
{
    if (port.m_bOpen)
        ClosePort(port);
    AppMessageBox(text, MB_ICONEXCLAMATION);
    // Settings found earlier in a scan with all set stay in result.found beside this outcome.
    result.outcome = ScanOutcome::PortFailed;
    return result;
}
}  // namespace

ScanResult ScanForGateway(const std::string& name, int address, const std::vector<ScanLine>& tries, bool all,
                          const ScanProgress& progress)
{
    ScanResult result;
    CSerialPort port;
    port.m_nAddress = address;
    const int count = static_cast<int>(tries.size());
    for (int i = 0; i < count; ++i) {
        const ScanLine& line = tries[static_cast<std::size_t>(i)];
        if (progress && !progress(i, count, line)) {
            result.outcome = ScanOutcome::Cancelled;
            break;
        }
        if (!port.m_bOpen) {
            SerialOpenFailure failure;
            if (!OpenPortQuietly(port, name, line.baud, line.parity, line.stopBits, failure)) {
                // A rate this driver does not take is just not here; a port
                // that will not open ends the scan, with one message.
                if (failure.lineRefused)
                    continue;
                return EndScan(result, port, failure.text);
            }
        } else {
            switch (SetPortLine(port, line.baud, line.parity, line.stopBits)) {
            case SerialLineResult::Set: break;
            case SerialLineResult::RateRefused: continue;
            case SerialLineResult::Failed:
                // Not a rate matter: every later try would fail the same way.
                return EndScan(result, port,
                               port.m_bGone ? SerialGoneText(port.m_strName) : Text(TextKey::MsgPortStateError));
            }
        }

        const std::int64_t start = MonotonicMs();
        ScanFound found;
        found.line = line;
        // Counted only once the line has taken the settings: if the driver refuses one rate, its
        // six settings drop out and a full unanswered scan of 66 ends at 60.
        ++result.tries;
        // A false result means a valid reply, so this branch is the success.
        if (!ReadDeviceParamsQuietly(port, found.block, &found.address)) {
            result.found.push_back(found);
            if (!all)
                break;
            continue;
        }
        if (port.m_bGone)
            return EndScan(result, port, SerialGoneText(port.m_strName));
        // The deadline runs from before the request, so time the exchange already spent is not
        // waited again.
        DiscardUntil(port, start + ScanTryDeadlineMs(line));
    }
    if (port.m_bOpen)
        ClosePort(port);
    // Cancelled stands even when answers were collected before the callback stopped the scan.
    if (result.outcome != ScanOutcome::Cancelled)
        result.outcome = result.found.empty() ? ScanOutcome::NotFound : ScanOutcome::Found;
    return result;
}
