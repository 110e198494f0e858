#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "protocol/device_commands.h"
#include "window/kt5530_dlg.h"

namespace {
constexpr std::uint32_t GATEWAY_BAUD_MIN = 600;
constexpr std::uint32_t GATEWAY_BAUD_MAX = 115200;
// Without the gateway's relay for high rates, its RS232 side steers the RS485
// direction and cannot run above this rate in the "RS232 TO RS485" mode.
constexpr std::uint32_t RS232_TO_RS485_BAUD_MAX = 38400;
constexpr std::uint8_t WORK_MODE_RS232_TO_RS485 = 1;

bool BaudOutOfRange(std::uint32_t baud) { return baud < GATEWAY_BAUD_MIN || baud > GATEWAY_BAUD_MAX; }

// Baud rate, parity and stop bits of both gateway ports; the gateway applies
// them only after a restart.
bool PortSettingsDiffer(const DeviceParams& a, const DeviceParams& b)
{
    return a.rs485Baud != b.rs485Baud || a.rs485Parity != b.rs485Parity || a.rs485StopBits != b.rs485StopBits ||
           a.rs232Baud != b.rs232Baud || a.rs232Parity != b.rs232Parity || a.rs232StopBits != b.rs232StopBits;
}
}  // namespace

void CKT5530Dlg::OnBnClickedRead()
{
    if (!m_serial.m_bOpen) {
        AppMessageBox("端口没有打开！");
        return;
    }
    if (!UpdateData(TRUE))
        return;
    m_serial.m_nAddress = m_nDeviceAddr;

    CWaitCursor wait;
    if (!ReadDeviceParams(m_serial, m_readParams))
        return;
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
    if (BaudOutOfRange(m_writeParams.rs485Baud)) {
        AppMessageBox("RS485端口波特率超出范围：600-115200！");
        return;
    }
    if (BaudOutOfRange(m_writeParams.rs232Baud)) {
        AppMessageBox("RS232端口波特率超出范围：600-115200！");
        return;
    }
    if (m_writeParams.highBaudRelay == 0 && m_writeParams.rs232Baud > RS232_TO_RS485_BAUD_MAX &&
        m_writeParams.workMode == WORK_MODE_RS232_TO_RS485) {
        AppMessageBox("在RS232转RS485模式下，RS232端口最高波特率为38400。 \n"
                      "（RS232端口的波特率作为自动控制RS485数据流的依据）。");
        return;
    }
    m_serial.m_nAddress = m_nDeviceAddr;

    CWaitCursor wait;
    const BOOL written = WriteDeviceParams(m_serial, m_writeParams);
    wait.Restore();
    if (!written) {
        // The form goes back to what the gateway holds.
        DeviceToForm();
        return;
    }
    SaveDeviceSettings();
    AppMessageBox(PortSettingsDiffer(m_writeParams, m_readParams)
                      ? "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。"
                      : "参数设置成功！",
                  MB_ICONINFORMATION);
    m_readParams = m_writeParams;
}
