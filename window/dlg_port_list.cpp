// The port list: filled at start-up, and listed again by the same rule while
// the port is closed and when it closes, so adapters plugged in after the
// start can be chosen and a pulled one is no longer offered.
#include "window/control_ids.h"
#include "window/kt5530_dlg.h"
#include "window/settings_view.h"

void CKT5530Dlg::FillPortList()
{
    for (const std::string& name : m_listPorts()) {
        const int index = m_ui.AddString(IDC_PORT, name);
        m_ui.SetItemNote(IDC_PORT, index, m_describePort(name));
    }
}

void CKT5530Dlg::RelistPorts()
{
    // An open port's list is disabled and names the port in use.
    if (m_serial.m_bOpen)
        return;
    const std::string selected = m_ui.GetText(IDC_PORT);
    m_ui.ResetContent(IDC_PORT);
    FillPortList();
    // A name that went away falls back as a stored port that is missing does.
    const int found = m_ui.FindStringExact(IDC_PORT, selected);
    m_ui.SetCurSel(IDC_PORT, found >= 0 ? found : SettingFallbackItem(INI_PC_COM));
}

void CKT5530Dlg::OnPortListDropDown() { RelistPorts(); }

void CKT5530Dlg::OnDevicesChanged()
{
    // Inside a command (its box, its dialog, the search's progress) the port
    // is the command's: its exchange tells a pull itself.
    if (m_nCommandsRunning > 0)
        m_bDevicesChangedInCommand = TRUE;
    else if (ClosePulledPort())
        return;  // listed again as it closed
    RelistPorts();
}
