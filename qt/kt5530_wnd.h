#pragma once
// The configuration window on Qt: the controls of the layout table as Qt
// widgets, offered to the window's logic (CKT5530Dlg) through CDlgControls,
// and the window's own events (start-up before the first show, painting,
// the context menu with the About entry, Esc and the close box) handed to it.
#include <QDialog>
#include <QIcon>
#include <map>
#include <memory>
#include <string>

#include "qt/device_watch.h"
#include "window/dlg_controls.h"
#include "window/kt5530_dlg.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QProgressDialog;
class CTrafficDlg;
class CModbusCheckDlg;

class CKT5530Wnd : public QDialog, public CDlgControls {
    Q_OBJECT
public:
    // deviceFolders: where serial devices come and go (the port list follows them).
    explicit CKT5530Wnd(std::string settingsPath = SettingsFilePath(),
                        CKT5530Dlg::PortLister listPorts = &CKT5530Dlg::SystemPorts,
                        CKT5530Dlg::PortDescriber describePort = &CKT5530Dlg::SystemPortDescription,
                        const QStringList& deviceFolders = CDeviceWatch::SystemFolders(), QWidget* parent = nullptr);
    ~CKT5530Wnd() override;

    // The window's logic; its commands are what the buttons call.
    CKT5530Dlg& Logic() { return *m_logic; }
    const CKT5530Dlg& Logic() const { return *m_logic; }

    // A control by its ID; nullptr for an unknown ID.
    QWidget* GetDlgItem(int id) const;
    QComboBox* GetComboBox(int id) const;
    QLineEdit* GetEdit(int id) const;
    // The menu that holds the About entry (the window's context menu here).
    QMenu* GetSystemMenu() const { return m_pSysMenu; }

    // Window-menu commands: the About entry goes to the logic, the rest are
    // handled here as the platform would.
    void OnSysCommand(unsigned nID);

    // CDlgControls
    void ResetContent(int id) override;
    int AddString(int id, const std::string& text) override;
    int InsertString(int id, int index, const std::string& text) override;
    int FindStringExact(int id, const std::string& text) const override;
    int GetCount(int id) const override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetLBText(int id, int index) const override;
    void SetItemNote(int id, int index, const std::string& note) override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void SelectAll(int id) override;
    void SetFocus(int id) override;
    void EnableWindow(int id, bool enable) override;
    void ShowWindow(int id, bool show) override;
    void SetFaceColor(int id, DlgColor color) override;
    void SetTextColor(int id, DlgColor color) override;
    void ShowAboutBox() override;
    void EndDialog(int result) override;
    bool AskFileName(bool save, FileKind kind, const std::string& folder, const std::string& suggestedName,
                     std::string& path) override;

    // --- Finding a gateway ---
    void BeginScanProgress(const std::string& caption, int steps) override;
    bool StepScanProgress(int step, const std::string& text) override;
    void EndScanProgress() override;
    // The progress dialog while a search runs, else nullptr.
    QProgressDialog* ScanProgressDialog() const { return m_pScanProgress; }

    // --- Traffic view ---
    void ShowTrafficView(const std::vector<std::string>& lines) override;
    void UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added) override;
    // --- MODBUS check ---
    CModbusCheckControls& ModbusCheck() override;
    // The check window; nullptr until it is first opened.
    CModbusCheckDlg* ModbusCheckDialog() const { return m_pCheckDlg; }
    // --- Language ---
    void ShowLanguage() override;
    // Linux window managers own the title bar's menu: ours is the context menu.
    WindowMenuPlace MenuPlace() const override { return WindowMenuPlace::ContextMenu; }
    // The traffic window; nullptr until it is first opened.
    CTrafficDlg* TrafficDialog() const { return m_pTrafficDlg; }

public slots:
    // Esc, the close box and the close command come here: the logic decides.
    void reject() override;

protected:
    void setVisible(bool visible) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void CreateSystemMenu();
    void ShowMenuTexts();
    void FollowDevices(const QStringList& deviceFolders);

    std::map<int, QWidget*> m_controls;
    QIcon m_hIcon;
    QMenu* m_pSysMenu = nullptr;
    bool m_bInitDone = false;
    // Devices changed while the port list was open; it follows when it closes.
    bool m_bDevicesMissed = false;
    // Finding a gateway: the progress dialog while a search runs.
    QProgressDialog* m_pScanProgress = nullptr;
    // --- Traffic view ---
    // Made at its first opening; closing it only hides it. A child of the
    // window, so it goes with it.
    CTrafficDlg* m_pTrafficDlg = nullptr;
    // The check window, made like the traffic window.
    CModbusCheckDlg* m_pCheckDlg = nullptr;
    // Last member: destroyed first, so the settings are written back while
    // the controls still exist.
    std::unique_ptr<CKT5530Dlg> m_logic;
};
