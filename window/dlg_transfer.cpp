#include "link/transact.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "protocol/device_commands.h"
#include "protocol/write_checks.h"
#include "window/kt5530_dlg.h"

std::string CKT5530Dlg::MenuHintText(TextKey contextMenu, TextKey systemMenu, TextKey entry) const
{
    const TextKey hint = m_ui.MenuPlace() == WindowMenuPlace::SystemMenu ? systemMenu : contextMenu;
    return TextWith(hint, {Text(entry)});
}

void CKT5530Dlg::OnBnClickedRead()
{
    const CommandScope command(*this);
    // The read needs the port at its own line: a running check stops first.
    StopModbusPolling();
    if (!m_serial.m_bOpen) {
        AppMessageBox(Text(TextKey::MsgPortNotOpen));
        return;
    }
    if (!UpdateData(TRUE))
        return;
    m_serial.m_nAddress = m_form.m_nDeviceAddr;

    CWaitCursor wait;
    const char* failure = ReadDeviceParamsQuietly(m_serial, m_readParams);
    if (failure) {
        // Silence or garbage says little by itself: a wrong speed gives it
        // too, and the finder is the way out of that.
        std::string text = ExchangeFailureText(m_serial, failure);
        if (ReadFailureMayBeLineSettings(m_serial, failure))
            text += "\n" + MenuHintText(TextKey::HintScanContextMenu, TextKey::HintScanSystemMenu,
                                         TextKey::MenuScanGateway);
        AppMessageBox(text);
    }
    MoveTrafficToLog();
    if (failure) {
        CloseVanishedPort();
        return;
    }
    wait.Restore();
    DeviceToForm();
    AppMessageBox(Text(TextKey::MsgReadDone), MB_ICONINFORMATION);
    m_bParamsRead = TRUE;
}

void CKT5530Dlg::OnBnClickedWrite()
{
    const CommandScope command(*this);
    StopModbusPolling();
    if (!m_bParamsRead) {
        AppMessageBox(Text(TextKey::MsgReadParamsFirst));
        return;
    }
    if (!UpdateData(TRUE))
        return;
    if (!m_serial.m_bOpen) {
        AppMessageBox(Text(TextKey::MsgPortNotOpen));
        return;
    }
    FormToDevice();
    if (const char* refusal = WriteRangeRefusal(m_writeParams)) {
        AppMessageBox(refusal);
        return;
    }
    m_serial.m_nAddress = m_form.m_nDeviceAddr;

    CWaitCursor wait;
    const BOOL written = WriteDeviceParams(m_serial, m_writeParams);
    MoveTrafficToLog();
    wait.Restore();
    if (!written) {
        // The form goes back to what the gateway holds.
        DeviceToForm();
        CloseVanishedPort();
        return;
    }
    SaveDeviceSettings();
    // A changed baud rate, parity or stop bits takes effect only after the gateway restarts.
    // The record of what was written is the next move, and its entry sits in
    // a menu a newcomer would not look for.
    const TextKey done = PortSettingsChanged(m_writeParams, m_readParams) ? TextKey::MsgWriteOkPortsChanged
                                                                          : TextKey::MsgWriteOk;
    AppMessageBox(std::string(Text(done)) + "\n" +
                      MenuHintText(TextKey::HintRecordContextMenu, TextKey::HintRecordSystemMenu,
                                   TextKey::MenuSaveParams),
                  MB_ICONINFORMATION);
    m_readParams = m_writeParams;
}
