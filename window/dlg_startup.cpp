#include "window/control_ids.h"
#include "window/kt5530_dlg.h"
#include "window/menu_commands.h"

BOOL CKT5530Dlg::OnInitDialog()
{
    // The front end has created the controls and filled their item lists;
    // the first pass shows the constructed form values.
    UpdateData(FALSE);
    // The About entry, the icons and the buttons' font are the front end's.
    ExchangeSettings(TRUE);
    // The front end built the window in Chinese; a stored English replaces it
    // before anything is shown.
    if (LoadLanguage(m_iniFile) == TextLanguage::English) {
        SetShownLanguage(TextLanguage::English);
        ShowLanguage();
    }
    StyleButtons();
    m_ui.SetTextColor(IDC_LBL_WORK_MODE, CLR_RED);
    m_ui.SetTextColor(IDC_LBL_BROADCAST, CLR_BLUE);
    FillPortList();
    ShowStoredSettings();
    // A stored value that fails its check has been reported; the window opens anyway.
    UpdateData(TRUE);
    // The front end now focuses the first control in tab order.
    return TRUE;
}

void CKT5530Dlg::StyleButtons()
{
    for (int id : {IDC_ADDR_SET, IDC_OPEN_PORT, IDC_READ, IDC_WRITE, IDCANCEL}) {
        m_ui.SetTextColor(id, id == IDC_ADDR_SET ? CLR_RED : CLR_BUTTON_TEXT);
        m_ui.SetFaceColor(id, CLR_BUTTON_FACE);
    }
}

BOOL CKT5530Dlg::OnSysCommand(unsigned nID, long /*lParam*/)
{
    const CommandScope command(*this);
    switch (nID & 0xFFF0) {
    case IDM_ABOUTBOX: m_ui.ShowAboutBox(); return TRUE;
    case IDM_SCAN_GATEWAY: OnScanGateway(); return TRUE;
    case IDM_SAVE_PARAMS: OnSaveParamsToFile(); return TRUE;
    case IDM_LOAD_PARAMS: OnLoadParamsFromFile(); return TRUE;
    case IDM_TRAFFIC_LOG: OnShowTrafficLog(); return TRUE;
    case IDM_MODBUS_CHECK: OnShowModbusCheck(); return TRUE;
    case IDM_LANGUAGE: OnSwitchLanguage(); return TRUE;
    default: return FALSE;
    }
}

BOOL CKT5530Dlg::IsMenuCommandEnabled(unsigned nID) const
{
    switch (nID & 0xFFF0) {
    // Both need the gateway's own bytes from a block read since the port opened.
    case IDM_SAVE_PARAMS:
    case IDM_LOAD_PARAMS: return m_bParamsRead;
    default: return TRUE;
    }
}

void CKT5530Dlg::OnCancel()
{
    StopModbusPolling();
    m_ui.EndDialog(IDCANCEL);
}
