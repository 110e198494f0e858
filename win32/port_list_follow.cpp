#include "win32/port_list_follow.h"

#include "window/control_ids.h"

namespace {
// <dbt.h> values, without the header's structures.
constexpr WPARAM DBT_DEVNODES_CHANGED_ = 0x0007;
constexpr WPARAM DBT_DEVICEARRIVAL_ = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE_ = 0x8004;

constexpr UINT_PTR PORT_LIST_TIMER = 0x4B50;
// Long enough to gather the notices of one adapter, short enough that the
// list follows within a glance.
constexpr UINT SETTLE_MS = 250;
}  // namespace

bool CPortListFollow::OnMessage(HWND hDlg, UINT msg, WPARAM wParam, CKT5530Dlg* logic, CWin32Controls& controls)
{
    if (!logic)
        return false;
    switch (msg) {
    case WM_DEVICECHANGE:
        if ((wParam == DBT_DEVNODES_CHANGED_ || wParam == DBT_DEVICEARRIVAL_ || wParam == DBT_DEVICEREMOVECOMPLETE_) &&
            !m_bSettling && SetTimer(hDlg, PORT_LIST_TIMER, SETTLE_MS, nullptr))
            m_bSettling = true;
        return false;
    case WM_TIMER:
        if (wParam != PORT_LIST_TIMER)
            return false;
        KillTimer(hDlg, PORT_LIST_TIMER);
        m_bSettling = false;
        // The opened list holds the notes in its texts: the logic must not see them.
        if (controls.ListNotesOpened(IDC_PORT))
            m_bMissed = true;
        else
            logic->OnDevicesChanged();
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDC_PORT)
            return false;
        if (HIWORD(wParam) == CBN_DROPDOWN) {
            logic->OnPortListDropDown();
            controls.ShowListNotes(IDC_PORT, true);
            return true;
        }
        if (HIWORD(wParam) == CBN_CLOSEUP) {
            controls.ShowListNotes(IDC_PORT, false);
            if (m_bMissed) {
                m_bMissed = false;
                logic->OnDevicesChanged();
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}
