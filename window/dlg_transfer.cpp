#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "protocol/device_commands.h"
#include "protocol/write_checks.h"
#include "window/kt5530_dlg.h"

void CKT5530Dlg::OnBnClickedRead()
{
    if (!m_serial.m_bOpen) {
        AppMessageBox("端口没有打开！");
        return;
    }
    if (!UpdateData(TRUE))
        return;
    m_serial.m_nAddress = m_form.m_nDeviceAddr;

    CWaitCursor wait;
    const BOOL read = ReadDeviceParams(m_serial, m_readParams);
    MoveTrafficToLog();
    if (!read) {
        CloseVanishedPort();
        return;
    }
    wait.Restore();
    DeviceToForm();
    AppMessageBox("参数读取完成！", MB_ICONINFORMATION);
    m_bParamsRead = TRUE;
}

void CKT5530Dlg::OnBnClickedWrite()
{
    if (!m_bParamsRead) {
        AppMessageBox("请先读取参数！");
        return;
    }
    if (!UpdateData(TRUE))
        return;
    if (!m_serial.m_bOpen) {
        AppMessageBox("端口没有打开！");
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
    AppMessageBox(PortSettingsChanged(m_writeParams, m_readParams) ? MSG_WRITE_OK_PORTS_CHANGED : MSG_WRITE_OK,
                  MB_ICONINFORMATION);
    m_readParams = m_writeParams;
}
