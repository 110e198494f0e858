// An adapter pulled while the window waits: the device notice the port list
// follows also tells the open port's device has gone, so the technician hears
// of it at once instead of at the next button.
#include <chrono>

#include "link/frame_trace.h"
#include "platform/app_message_box.h"
#include "window/kt5530_dlg.h"

void CKT5530Dlg::NoteDisconnectInTraffic(const std::string& name)
{
    // The exchange's frames first, so that the line follows what it ended.
    MoveTrafficToLog();
    const TrafficLogChange change = AppendTrafficLines(
        m_trafficLog, {TraceTimeStamp(std::chrono::system_clock::now()) + " " + SerialGoneText(name)});
    m_ui.UpdateTrafficView(change.dropped, change.added);
}

BOOL CKT5530Dlg::ClosePulledPort()
{
    if (!m_serial.m_bOpen || !SerialDeviceGone(m_serial))
        return FALSE;
    const CommandScope command(*this);
    const std::string name = m_serial.m_strName;
    NoteDisconnectInTraffic(name);
    // Closed before the box: behind it the window already offers "打开端口",
    // which the box names.
    ClosePortAsCommand();
    AppMessageBox(SerialGoneText(name) + "\n" + TextWith(TextKey::MsgPortGoneNextStep, {Text(TextKey::OpenPort)}));
    return TRUE;
}

CKT5530Dlg::CommandScope::~CommandScope()
{
    if (--m_dlg.m_nCommandsRunning > 0 || !m_dlg.m_bDevicesChangedInCommand)
        return;
    m_dlg.m_bDevicesChangedInCommand = FALSE;
    // A pull the command's exchange met has been told and closed by it; one
    // while its box was up has not. A session that is ending hears nothing.
    if (!m_dlg.m_bStopRequested)
        m_dlg.ClosePulledPort();
}
