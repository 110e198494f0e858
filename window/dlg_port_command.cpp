#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "window/decimal_text.h"
#include "window/kt5530_dlg.h"

namespace {
void EnablePcPortLists(CKT5530Dlg& dlg, bool enable)
{
    for (QComboBox* list : {&dlg.m_cbPcBaud, &dlg.m_cbPort, &dlg.m_cbPcParity, &dlg.m_cbPcStopBits})
        list->setEnabled(enable);
}
}  // namespace

void CKT5530Dlg::OnBnClickedOpenPort()
{
    if (m_serial.m_bOpen) {
        ClosePort(m_serial);
        m_btnOpenPort.setText(QStringLiteral("打开端口"));
        m_btnOpenPort.SetFaceColor(CLR_BUTTON_FACE, true);
        EnablePcPortLists(*this, true);
        m_cbWorkMode.clear();
        // A write must follow a read made on the newly opened port.
        m_bParamsRead = FALSE;
        return;
    }

    if (!UpdateData(TRUE))
        return;
    if (m_cbPort.currentIndex() < 0) {
        AppMessageBox("请选择端口！");
        return;
    }
    m_strPortName = m_cbPort.currentText();
    if (m_strPortName.size() < 4) {
        AppMessageBox("请选择正确的端口！");
        return;
    }

    CWaitCursor wait;
    const QString baudText = m_cbPcBaud.currentText();
    if (baudText.size() < 3) {
        AppMessageBox("请设置正确的PC串口波特率！");
        return;
    }
    const std::int32_t baud = LeadingIntOrZero(baudText);
    if (baud < 600 || baud > 115200) {
        AppMessageBox("PC串口波特率超出支持范围：600-115200！");
        return;
    }
    m_cbWorkMode.clear();
    if (OpenPort(m_serial, m_strPortName.toLocal8Bit().toStdString(), static_cast<DWORD>(baud), m_nPcParity,
                 m_nPcStopBits)) {
        m_btnOpenPort.setText(QStringLiteral("关闭端口"));
        m_btnOpenPort.SetFaceColor(CLR_BUTTON_FACE_OPEN, true);
        EnablePcPortLists(*this, false);
        SavePortSettings();
    }
    wait.Restore();
}
