#pragma once
// The Windows window's port list follows the adapters: the logic lists the
// ports again when the list is about to open (CBN_DROPDOWN) and when devices
// came or went (WM_DEVICECHANGE, gathered by a short timer so that a burst
// of notices is one re-listing). The opened list shows each port's note.
#include <windows.h>

#include "win32/win32_controls.h"
#include "window/kt5530_dlg.h"

class CPortListFollow {
public:
    // Handles what concerns the port list; true when the message is done
    // (the dialog procedure returns TRUE), false to let it go on.
    bool OnMessage(HWND hDlg, UINT msg, WPARAM wParam, CKT5530Dlg* logic, CWin32Controls& controls);

private:
    bool m_bSettling = false;
    // Devices changed while the list was open; it follows when it closes.
    bool m_bMissed = false;
};
