#include "window/kt5530_dlg.h"

#include <cstdio>

#include "link/port_list.h"
#include "platform/paths.h"
#include "settings/safe_replace.h"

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
    // The program ends right after the window; releasing the port here only
    // makes that explicit for anyone who destroys a window earlier.
    if (m_serial.m_bOpen)
        ClosePort(m_serial);
    // The core's messages are Chinese again, as in a program without a window.
    SetShownLanguage(TextLanguage::Chinese);
}

void CKT5530Dlg::WriteSettingsNow()
{
    // Written as the settings record writes itself back when destroyed; a
    // file that could not be opened is left alone there too.
    if (m_iniFile.m_pFile == nullptr)
        return;
    std::string content;
    for (int i = 0; i < m_iniFile.m_nCount; ++i) {
        content += m_iniFile.m_keys[i];
        content += '=';
        content += m_iniFile.m_values[i];
        content += TEXT_LINE_END;
    }
    // Windows replaces no file that is held open: the record lets its file
    // go for the replace and holds the new one, which it writes back again
    // when destroyed.
    std::fclose(m_iniFile.m_pFile);
    ReplaceFileContent(m_iniFile.m_szPath, content);
    m_iniFile.m_pFile = OpenFileForUpdate(m_iniFile.m_szPath);
}
