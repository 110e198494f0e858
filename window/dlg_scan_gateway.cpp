#include "platform/app_message_box.h"
#include "window/control_ids.h"
#include "window/decimal_text.h"
#include "window/kt5530_dlg.h"

namespace {
// The window asks the broadcast address: whatever its own address, a single
// gateway on the line answers it, and says its address in the reply.
constexpr int SCAN_ADDRESS = 0;

std::string FoundText(const std::string& port, const ScanFound& found)
{
    return TextWith(TextKey::MsgScanFound, {port, ScanLineText(found.line), std::to_string(found.address)});
}
}  // namespace

bool CKT5530Dlg::ScanSettingsShown(ScanLine& line) const
{
    // What the lists show now (the stored settings, or the user's choice) goes first.
    const int parity = m_ui.GetCurSel(IDC_PC_PARITY);
    const int stopBits = m_ui.GetCurSel(IDC_PC_STOPBITS);
    const std::int32_t baud = LeadingIntOrZero(m_ui.GetText(IDC_PC_BAUD));
    if (parity < 0 || stopBits < 0 || baud <= 0)
        return false;
    line = {static_cast<DWORD>(baud), parity, stopBits};
    return true;
}

void CKT5530Dlg::ShowScanSettings(const ScanLine& line)
{
    m_ui.SetCurSel(IDC_PC_BAUD, m_ui.FindStringExact(IDC_PC_BAUD, std::to_string(line.baud)));
    m_ui.SetCurSel(IDC_PC_PARITY, line.parity);
    m_ui.SetCurSel(IDC_PC_STOPBITS, line.stopBits);
}

void CKT5530Dlg::OnScanGateway()
{
    const CommandScope command(*this);
    // Trying line settings needs the port to itself: an open port is closed
    // as "关闭端口" does (the settings stay), so the search is there when the
    // read has just failed. A running check stops first.
    StopModbusPolling();
    if (m_serial.m_bOpen)
        ClosePortAsCommand();
    const int selected = m_ui.GetCurSel(IDC_PORT);
    if (selected < 0) {
        AppMessageBox(Text(TextKey::MsgSelectPort));
        return;
    }
    const std::string port = m_ui.GetLBText(IDC_PORT, selected);
    if (Utf16Length(port) < 4) {
        AppMessageBox(Text(TextKey::MsgSelectValidPort));
        return;
    }

    ScanLine shown;
    const std::vector<ScanLine> tries = GatewayScanOrder(ScanSettingsShown(shown) ? &shown : nullptr);
    m_ui.BeginScanProgress(Text(TextKey::ScanCaption), static_cast<int>(tries.size()));
    // Cancel is seen between tries: the running exchange ends first.
    const ScanResult result =
        ScanForGateway(port, SCAN_ADDRESS, tries, false, [&](int index, int count, const ScanLine& line) {
            // Between tries: the last try's frames go to the traffic view now.
            MoveTrafficToLog();
            const std::string text = TextWith(
                TextKey::ScanTrying, {port, ScanLineText(line), std::to_string(index + 1), std::to_string(count)});
            const bool cancelled = m_ui.StepScanProgress(index, text);
            // The session may have ended while the step let the messages through.
            return !cancelled && !m_bStopRequested;
        });
    MoveTrafficToLog();
    m_ui.EndScanProgress();

    switch (result.outcome) {
    case ScanOutcome::Found: {
        const ScanFound& found = result.found.front();
        // Only the lists change: the port stays closed unless the user takes the offer.
        ShowScanSettings(found.line);
        if (AppMessageBox(FoundText(port, found), MB_ICONINFORMATION | MB_YESNO) != IDYES)
            break;
        // As "打开端口" then "参数读取", at the address the gateway answered with
        // (the scan asked them all).
        m_ui.SetText(IDC_DEVICE_ADDR, std::to_string(found.address));
        OnBnClickedOpenPort();
        if (m_serial.m_bOpen)
            OnBnClickedRead();
        break;
    }
    case ScanOutcome::NotFound:
        AppMessageBox(TextWith(TextKey::MsgScanNotFound, {port}));
        break;
    case ScanOutcome::Cancelled:
        break;  // the user knows
    case ScanOutcome::PortFailed:
        // Its message has been shown; a pulled adapter leaves the list.
        RelistPorts();
        break;
    }
}
