#include "ctl_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "link/port_list.h"
#include "link/serial_port.h"
#include "platform/app_message_box.h"
#include "protocol/device_commands.h"
#include "protocol/gateway_facts.h"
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
        m_serial.m_nAddress = o.address;
        m_ok = OpenPort(m_serial, o.port, o.baud, o.parity, o.stopBits) == TRUE;
    }
    ~OpenedPort()
    {
        if (m_serial.m_bOpen)
            ClosePort(m_serial);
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
    if (r == ParamsTextRead::Unreadable) {
        std::fprintf(stderr, "kt5530ctl: %s cannot be read: %s\n", InputName(file).c_str(),
                     reason.c_str());
        status = CTL_EXIT_USAGE;
        return false;
    }
    if (r == ParamsTextRead::TooLarge) {
        std::fprintf(stderr, "kt5530ctl: %s: %s\n", InputName(file).c_str(), PARAMS_TEXT_TOO_LARGE);
        status = CTL_EXIT_FAILED;
        return false;
    }
    return true;
}
}  // namespace

int RunPorts()
{
    for (const std::string& name : ListSerialPorts())
        std::printf("%s\n", name.c_str());
    return CTL_EXIT_OK;
}

int RunRead(const CtlOptions& o)
{
    OpenedPort port(o);
    if (!port.ok())
        return CTL_EXIT_FAILED;
    DeviceParams block;
    if (!ReadDeviceParams(port.serial(), block))
        return CTL_EXIT_FAILED;
    std::fputs(FormatDeviceParamsText(block).c_str(), stdout);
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
    if (!ReadDeviceParams(port.serial(), read))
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
    if (!WriteDeviceParams(port.serial(), block))
        return CTL_EXIT_FAILED;
    AppMessageBox(PortSettingsChanged(block, read) ? MSG_WRITE_OK_PORTS_CHANGED : MSG_WRITE_OK,
                  MB_ICONINFORMATION);
    return CTL_EXIT_OK;
}
