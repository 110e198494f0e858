#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "protocol/gateway_facts.h"
#include "window/control_ids.h"
#include "window/decimal_text.h"
#include "window/kt5530_dlg.h"

namespace {
void EnablePcPortLists(CDlgControls& ui, bool enable)
{
    for (int id : {IDC_PC_BAUD, IDC_PORT, IDC_PC_PARITY, IDC_PC_STOPBITS})
        ui.EnableWindow(id, enable);
}
}  // namespace

void CKT5530Dlg::ClosePortAsCommand()
{
    // A running check gives the port up first.
    StopModbusPolling();
    ClosePort(m_serial);
    m_ui.SetText(IDC_OPEN_PORT, Text(TextKey::OpenPort));
    m_ui.SetFaceColor(IDC_OPEN_PORT, CLR_BUTTON_FACE);
    EnablePcPortLists(m_ui, true);
    // The list was left alone while the port was open: adapters may have
    // come or gone meanwhile, the port's own among them after a pull.
    RelistPorts();
    m_ui.ResetContent(IDC_WORK_MODE);
    // A write must follow a read made on the newly opened port.
    m_bParamsRead = FALSE;
}

void CKT5530Dlg::CloseVanishedPort()
{
    if (m_serial.m_bOpen && m_serial.m_bGone) {
        NoteDisconnectInTraffic(m_serial.m_strName);
        ClosePortAsCommand();
    }
}

void CKT5530Dlg::OnBnClickedOpenPort()
{
    const CommandScope command(*this);
    if (m_serial.m_bOpen) {
        ClosePortAsCommand();
        return;
    }

    if (!UpdateData(TRUE))
        return;
    const int selected = m_ui.GetCurSel(IDC_PORT);
    if (selected < 0) {
        AppMessageBox(Text(TextKey::MsgSelectPort));
        return;
    }
    m_strPortName = m_ui.GetLBText(IDC_PORT, selected);
    if (Utf16Length(m_strPortName) < 4) {
        AppMessageBox(Text(TextKey::MsgSelectValidPort));
        return;
    }

    CWaitCursor wait;
    const std::string baudText = m_ui.GetText(IDC_PC_BAUD);
    if (Utf16Length(baudText) < 3) {
        AppMessageBox(Text(TextKey::MsgSetValidPcBaud));
        return;
    }
    const std::int32_t baud = LeadingIntOrZero(baudText);
    if (baud < static_cast<std::int32_t>(BAUD_RATE_MIN) || baud > static_cast<std::int32_t>(BAUD_RATE_MAX)) {
        AppMessageBox(Text(TextKey::MsgPcBaudOutOfRange));
        return;
    }
    m_ui.ResetContent(IDC_WORK_MODE);
    if (OpenPort(m_serial, m_strPortName, static_cast<DWORD>(baud), m_form.m_nPcParity, m_form.m_nPcStopBits)) {
        m_ui.SetText(IDC_OPEN_PORT, Text(TextKey::ClosePort));
        m_ui.SetFaceColor(IDC_OPEN_PORT, CLR_BUTTON_FACE_OPEN);
        EnablePcPortLists(m_ui, false);
        SavePortSettings();
    }
    wait.Restore();
}
