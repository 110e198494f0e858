/*
 * Shows a modal About box from a dialog template encoded in memory and closes it on OK or Cancel.
 */
#include "win32/about_box.h"

#include "win32/dlg_template.h"
#include "win32/resource_ids.h"

namespace {
INT_PTR CALLBACK AboutProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

void ShowAboutBox(HWND owner)
{
    // The call below returns only once the box has closed, so this local buffer outlives its use.
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(AboutDialogSpec(IDR_MAINFRAME));
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                            &AboutProc, 0);
}
