#include "ctl_commands.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ctl_output.h"
#include "ctl_stop.h"
#include "link/port_list.h"
#include "link/serial_port.h"
#include "link/transact.h"
#include "platform/app_message_box.h"
#include "platform/console_text.h"
#include "platform/wall_clock.h"
#include "protocol/device_commands.h"
#include "protocol/gateway_facts.h"
#include "protocol/gateway_scan.h"
#include "protocol/params_record.h"
#include "protocol/params_text.h"
#include "protocol/params_text_file.h"
#include "protocol/write_block.h"
#include "protocol/write_checks.h"

namespace {
// Fields the gateway fills in itself: they go back exactly as read.
constexpr const char* GATEWAY_OWNED[] = {"highBaudRelay", "extendedModes"};

class OpenedPort {
public:
    explicit OpenedPort(const CtlOptions& o)
    {
        InstallStopRequests();
        m_serial.m_nAddress = o.address;
        m_ok = OpenPort(m_serial, o.port, o.baud, o.parity, o.stopBits) == TRUE;
        EndIfStopRequested();
    }
    ~OpenedPort() { Close(); }
    void Close()
    {
        if (m_serial.m_bOpen)
            ClosePort(m_serial);
    }
    // Between the steps of a command: a stop request releases the port and
    // ends the program here, before the next step begins.
    void EndIfStopRequested()
    {
        if (const int request = StopRequest()) {
            Close();
            EndForStopRequest(request);
        }
    }
    OpenedPort(const OpenedPort&) = delete;
    OpenedPort& operator=(const OpenedPort&) = delete;
    bool ok() const { return m_ok; }
    CSerialPort& serial() { return m_serial; }

private:
    CSerialPort m_serial;
    bool m_ok = false;
};

std::string InputName(const std::string& file) { return file == "-" ? "standard input" : file; }

// Reads FILE ("-": standard input). On failure tells why and gives the exit status.
bool ReadInput(const std::string& file, std::string& text, int& status)
{
    std::string reason;
    const ParamsTextRead r = file == "-" ? ReadParamsTextStream(stdin, text, reason)
                                         : ReadParamsTextFile(file, text, reason);
    switch (r) {
    case ParamsTextRead::Read:
        break;
    case ParamsTextRead::Unreadable:
        std::fprintf(stderr, "kt5530ctl: %s cannot be read: %s\n", InputName(file).c_str(), reason.c_str());
        status = CTL_EXIT_USAGE;
        return false;
    // Not a file to write from, as a folder is not: a usage error, and nothing was read.
    case ParamsTextRead::NotRegular:
        std::fprintf(stderr, "kt5530ctl: %s: %s\n", InputName(file).c_str(), reason.c_str());
        status = CTL_EXIT_USAGE;
        return false;
    case ParamsTextRead::TooLarge:
        std::fprintf(stderr, "kt5530ctl: %s: %s\n", InputName(file).c_str(), reason.c_str());
        status = CTL_EXIT_FAILED;
        return false;
    }
    return true;
}

// Progress of a scan on standard error: a bar redrawn in place for a person
// at a terminal, one line a try for a file or a pipe.
class ScanProgressPrinter {
public:
    explicit ScanProgressPrinter(std::string port) : m_port(std::move(port)), m_bar(IsConsole(stderr)) {}
    ~ScanProgressPrinter() { Finish(); }
    ScanProgressPrinter(const ScanProgressPrinter&) = delete;
    ScanProgressPrinter& operator=(const ScanProgressPrinter&) = delete;

    void Show(int index, int count, const ScanLine& line)
    {
        const std::string what = std::to_string(index + 1) + "/" + std::to_string(count) + " " + ScanLineText(line);
        if (!m_bar) {
            WriteStandardError("kt5530ctl: scan " + m_port + ": try " + what + "\n");
            return;
        }
        constexpr int WIDTH = 30;
        const int filled = count > 0 ? index * WIDTH / count : 0;
        // Blanks after the text wipe a longer one drawn before.
        DrawProgressLine("[" + std::string(static_cast<std::size_t>(filled), '#') +
                         std::string(static_cast<std::size_t>(WIDTH - filled), '.') + "] " + what + "          ");
    }
    // Leaves the line of the bar, so that what follows starts on its own.
    void Finish() { EndProgressLine(); }

private:
    std::string m_port;
    bool m_bar;
};

std::string FoundLine(const std::string& port, const ScanFound& f)
{
    return "port=" + port + " baud=" + std::to_string(f.line.baud) + " parity=" + PARITY_NAMES[f.line.parity] +
           " stop=" + (f.line.stopBits == 1 ? "2" : "1") + " addr=" + std::to_string(f.address) + "\n";
}
// Each setting that answered, then the block of the first.
void PrintFound(const std::string& port, const std::vector<ScanFound>& found)
{
    for (const ScanFound& f : found)
        WriteStandardOutput(FoundLine(port, f));
    if (!found.empty())
        WriteStandardOutput(FormatDeviceParamsText(found.front().block));
}
}  // namespace

int RunScan(const CtlOptions& o)
{
    const ScanLine given{o.baud, o.parity, o.stopBits};
    const std::vector<ScanLine> tries = GatewayScanOrder(&given);
    ScanResult result;
    InstallStopRequests();
    // A port that fails late in a scan --all must not cost what was found
    // before: its message is held back and told after the findings.
    std::vector<std::pair<std::string, unsigned>> held;
    const AppMessageBoxHandler shown =
        SetAppMessageBoxHandler([&](const std::string& text, unsigned type) {
            held.emplace_back(text, type);
            return IDOK;
        });
    {
        ScanProgressPrinter printer(o.port);
        // A stop request ends the scan before its next try; the scan then
        // closes the port.
        result = ScanForGateway(o.port, o.addressGiven ? o.address : 0, tries, o.all,
                                [&](int index, int count, const ScanLine& line) {
                                    if (StopRequest() != 0)
                                        return false;
                                    printer.Show(index, count, line);
                                    return true;
                                });
    }
    SetAppMessageBoxHandler(shown);
    // What was found before the port failed, then the port's own message.
    if (result.outcome == ScanOutcome::PortFailed) {
        PrintFound(o.port, result.found);
        std::fflush(stdout);
    }
    for (const auto& [text, type] : held)
        AppMessageBox(text, type);
    if (const int request = StopRequest())
        EndForStopRequest(request);
    if (result.outcome == ScanOutcome::PortFailed)
        return CTL_EXIT_FAILED;
    if (result.found.empty()) {
        // Only the settings really tried: a rate the driver refused was no try.
        std::fprintf(stderr, "kt5530ctl: scan %s: no gateway answered at any of the %d settings\n",
                     o.port.c_str(), result.tries);
        return CTL_EXIT_FAILED;
    }
    PrintFound(o.port, result.found);
    return CTL_EXIT_OK;
}

int RunPorts(const CtlOptions& o)
{
    for (const std::string& name : ListSerialPorts()) {
        if (o.longList)
            WriteStandardOutput(name + "\t" + DescribeSerialPort(name) + "\n");
        else
            std::printf("%s\n", name.c_str());
    }
    return CTL_EXIT_OK;
}

int RunRead(const CtlOptions& o)
{
    OpenedPort port(o);
    if (!port.ok())
        return CTL_EXIT_FAILED;
    DeviceParams block;
    const char* failure = ReadDeviceParamsQuietly(port.serial(), block);
    if (failure) {
        AppMessageBox(ExchangeFailureText(port.serial(), failure), MB_ICONEXCLAMATION);
        // Silence or garbage is what a wrong speed gives too; scan finds the right one.
        if (ReadFailureMayBeLineSettings(port.serial(), failure))
            WriteStandardError("kt5530ctl: the PC port's baud rate or stop bits may not match the gateway; "
                               "'kt5530ctl --port " + o.port + " scan' finds them\n");
    }
    port.EndIfStopRequested();
    if (failure)
        return CTL_EXIT_FAILED;
    // The same record the window saves, its notes in the window's first language.
    const ParamsRecordLine line{o.port, o.baud, o.parity, o.stopBits, o.address};
    const std::string record = FormatParamsRecord(block, line, RecordTimeText(WallClockNow()), ShownLanguage());
    // Its notes are Chinese: a Windows console shows them only as wide text.
    if (IsConsole(stdout))
        WriteConsoleText(stdout, record);
    else
        WriteStandardOutput(record);
    return CTL_EXIT_OK;
}

int RunWrite(const CtlOptions& o)
{
    // Everything about the file is settled before the port is touched.
    std::string text;
    int status = CTL_EXIT_OK;
    if (!ReadInput(o.file, text, status))
        return status;
    std::vector<ParamsTextSetting> settings;
    std::string error;
    if (!ParseDeviceParamsText(text, settings, error)) {
        std::fprintf(stderr, "kt5530ctl: %s: %s\n", InputName(o.file).c_str(), error.c_str());
        return CTL_EXIT_FAILED;
    }

    OpenedPort port(o);
    if (!port.ok())
        return CTL_EXIT_FAILED;
    DeviceParams read;
    const bool readDone = ReadDeviceParams(port.serial(), read) == TRUE;
    // Nothing is written once a stop was asked for.
    port.EndIfStopRequested();
    if (!readDone)
        return CTL_EXIT_FAILED;

    DeviceParams edited = read;
    ApplyDeviceParamsText(settings, edited);
    for (const char* name : GATEWAY_OWNED) {
        int f = FindParamsTextField(name);
        for (const ParamsTextSetting& s : settings)
            if (s.field == f && s.value != GetParamsTextField(read, f))
                std::fprintf(stderr,
                             "kt5530ctl: %s: line %d: %s is the gateway's own; kept at %u\n",
                             InputName(o.file).c_str(), s.line, name, GetParamsTextField(read, f));
    }
    // What read printed may carry the gateway's reserved bits: a round trip
    // must still go through, so they are cleared rather than refused.
    const int dataSel = FindParamsTextField("hartDataSel");
    for (const ParamsTextSetting& s : settings)
        if (s.field == dataSel && (s.value & ~std::uint32_t{HART_DATA_SEL_MASK}) != 0)
            std::fprintf(stderr,
                         "kt5530ctl: %s: line %d: bits 8..15 of hartDataSel are reserved; "
                         "written as %u\n",
                         InputName(o.file).c_str(), s.line, s.value & HART_DATA_SEL_MASK);
    DeviceParams block = PrepareWriteBlock(read, edited);

    if (const char* refusal = WriteRangeRefusal(block)) {
        AppMessageBox(refusal, MB_ICONEXCLAMATION);
        return CTL_EXIT_FAILED;
    }
    const bool written = WriteDeviceParams(port.serial(), block) == TRUE;
    port.Close();
    if (!written)
        return CTL_EXIT_FAILED;
    AppMessageBox(PortSettingsChanged(block, read) ? Text(TextKey::MsgWriteOkPortsChanged) : Text(TextKey::MsgWriteOk),
                  MB_ICONINFORMATION);
    return CTL_EXIT_OK;
}
