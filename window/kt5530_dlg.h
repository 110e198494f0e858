#pragma once
// The configuration window: the one window of the tool and the owner of all
// of its state (port, parameter blocks, settings).
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/color_group_box.h"
#include "controls/mfc_button.h"
#include "controls/transparent_static.h"
#include "link/serial_port.h"
#include "platform/win_types.h"
#include "protocol/device_params.h"
#include "settings/config_file.h"
#include "settings/settings_table.h"

class QLineEdit;
class QMenu;
class CKT5530Dlg;

// One exchange pass between the form values and the controls.
struct CDataExchange {
    CKT5530Dlg* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to form values, with validation
};

class CKT5530Dlg : public QDialog {
    Q_OBJECT
public:
    // Where the port list comes from; the system's serial ports by default.
    using PortLister = std::function<std::vector<std::string>()>;
    static std::vector<std::string> SystemPorts();

    explicit CKT5530Dlg(std::string settingsPath = SettingsFilePath(),
                        PortLister listPorts = &CKT5530Dlg::SystemPorts, QWidget* parent = nullptr);
    ~CKT5530Dlg() override;

    // Form exchange. UpdateData(TRUE) returns FALSE after the first failed
    // check, which has shown its message and focused the failing edit.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    bool DoDataExchange(CDataExchange* pDX);

    // Start-up and window-wide events.
    BOOL OnInitDialog();
    void OnSysCommand(unsigned nID, long lParam = 0);
    QIcon OnQueryDragIcon() const { return m_hIcon; }
    void OnPaint();

    // Commands.
    void OnBnClickedOpenPort();
    void OnBnClickedRead();
    void OnBnClickedWrite();
    void OnCancel();

    // Settings and the window.
    BOOL ExchangeSettings(BOOL bLoad);
    void FillPortList();
    void ShowStoredSettings();
    void SavePortSettings();
    void SaveDeviceSettings();

    // Form and parameter block.
    void FormToDevice();
    void DeviceToForm();

    // A control by its ID; nullptr for an unknown ID.
    QWidget* GetDlgItem(int id) const;
    QComboBox* GetComboBox(int id) const;
    QLineEdit* GetEdit(int id) const;
    // The menu that holds the About entry (the window's context menu here).
    QMenu* GetSystemMenu() const { return m_pSysMenu; }

    // Members, in construction order; destroyed in reverse, so m_iniFile
    // (declared last) writes the settings back before anything else goes.
    QIcon m_hIcon;
    BOOL m_bBackgroundPending = TRUE;
    QPixmap m_bmpBackground;
    IniValues m_iniValues = {};
    CSerialPort m_serial;

    // Labels: 1011, 1037..1061, 1069, 1071, 1073, then the two coloured ones.
    static constexpr int LABEL_COUNT = 29;
    CTransparentStatic m_lblStatic[LABEL_COUNT];
    CTransparentStatic m_lblWorkMode;       // 1062
    CTransparentStatic m_lblBroadcastHint;  // 1075
    CColorGroupBox m_grpBox[6];             // 1063..1068

    CMFCButton m_btnAddrSet;   // 1010
    CMFCButton m_btnOpenPort;  // 1003
    CMFCButton m_btnRead;      // 1005
    CMFCButton m_btnWrite;     // 1036
    CMFCButton m_btnExit;      // 2

    QComboBox m_cbPort;
    QComboBox m_cbWorkMode;
    QComboBox m_cbPcBaud;
    QComboBox m_cbRs232Baud;
    QComboBox m_cbRs485Baud;
    QComboBox m_cbPreambles;
    QComboBox m_cbHartAddr[DEVICE_HART_CHANNELS];
    QComboBox m_cbHartDataSel[DEVICE_HART_CHANNELS];
    QComboBox m_cbPcParity;
    QComboBox m_cbPcStopBits;
    QComboBox m_cbRs485Parity;
    QComboBox m_cbRs232Parity;
    QComboBox m_cbRs232StopBits;
    QComboBox m_cbRs485StopBits;
    QComboBox m_cbHartErrorMode;
    QComboBox m_cbHartMaster;
    QComboBox m_cbFloatFormat;

    // Form values: list indexes (-1 = nothing selected) and edit numbers.
    int m_nFloatFormat = 0;
    int m_nHartAddr[DEVICE_HART_CHANNELS] = {};
    int m_nHartDataSel[DEVICE_HART_CHANNELS] = {};
    int m_nHartErrorMode = 0;
    int m_nHartMaster = 0;
    int m_nRs232Parity = 0;
    int m_nRs485Parity = 0;
    int m_nPcParity = 0;
    int m_nPcStopBits = 0;
    int m_nPreambles = 1;
    int m_nRs232StopBits = 0;
    int m_nRs485StopBits = 0;
    int m_nDeviceAddr = 1;
    int m_nRs232Addr = 1;
    int m_nRs485Addr = 1;
    int m_nHartInterval = 0;

    QString m_strPortName;
    DeviceParams m_readParams;
    DeviceParams m_writeParams;
    BOOL m_bParamsRead = FALSE;

protected:
    void setVisible(bool visible) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    QWidget* MemberControl(int id);
    int* ListFormValue(int id);
    int* TextFormValue(int id);
    void StyleButtons(const QFont& font);

    std::map<int, QWidget*> m_controls;
    std::string m_strSettingsPath;
    PortLister m_listPorts;
    QMenu* m_pSysMenu = nullptr;
    bool m_bInitDone = false;

public:
    CConfigFile m_iniFile;
};
