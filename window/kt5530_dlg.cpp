#include "window/kt5530_dlg.h"

#include "link/port_list.h"
#include "platform/app_message_box.h"
#include "texts/texts.h"

std::vector<std::string> CKT5530Dlg::SystemPorts() { return ListSerialPorts(); }

std::string CKT5530Dlg::SystemPortDescription(const std::string& name) { return DescribeSerialPort(name); }

CKT5530Dlg::CKT5530Dlg(CDlgControls& controls, std::string settingsPath, PortLister listPorts,
                       PortDescriber describePort)
    : m_ui(controls),
      m_strSettingsPath(std::move(settingsPath)),
      m_listPorts(std::move(listPorts)),
      m_describePort(std::move(describePort))
{
}

CKT5530Dlg::~CKT5530Dlg()
{
    // No poll may come into a logic that is going.
    if (m_check.polling) {
        m_check.polling = false;
        m_ui.ModbusCheck().StopPollTimer();
    }
    // The program ends right after the window; releasing the port here only
    // makes that explicit for anyone who destroys a window earlier.
    if (m_serial.m_bOpen)
        ClosePort(m_serial);
    // The settings reach the disk now, after the port is closed; a failure is
    // told once, in the window's language, naming the file.
    if (!m_iniFile.WriteBack())
        AppMessageBox(TextWith(TextKey::MsgSettingsNotSaved, {m_strSettingsPath}), MB_ICONEXCLAMATION);
    // The core's messages are Chinese again, as in a program without a window.
    SetShownLanguage(TextLanguage::Chinese);
}

void CKT5530Dlg::WriteSettingsNow()
{
    // Written now, before the ending session may end the process; the record
    // stays due, so that it is written once more, with whatever the running
    // command changed since, when the logic is destroyed (and a failure told then).
    const bool due = m_iniFile.m_bWriteBack;
    m_iniFile.WriteBack();
    m_iniFile.m_bWriteBack = due;
}
