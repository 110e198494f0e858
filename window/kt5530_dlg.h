#pragma once
// The configuration window's logic: the one window of the tool and the owner
// of all of its state (port, parameter blocks, settings). It reaches its
// controls only through CDlgControls, so it runs under any front end (and
// under an in-memory one in tests).
#include <functional>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "platform/win_types.h"
#include "protocol/device_params.h"
#include "protocol/gateway_scan.h"
#include "settings/config_file.h"
#include "settings/settings_table.h"
#include "window/dlg_controls.h"
#include "window/dlg_form.h"
#include "window/modbus_check.h"
#include "protocol/frame_meaning.h"
#include "window/traffic_log.h"
#include "window/traffic_recorder.h"

class CKT5530Dlg;

// One exchange pass between the form values and the controls.
struct CDataExchange {
    CKT5530Dlg* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to form values, with validation
};

class CKT5530Dlg {
public:
    // Where the port list comes from; the system's serial ports by default.
    using PortLister = std::function<std::vector<std::string>()>;
    static std::vector<std::string> SystemPorts();
    // What a listed port is (a device's maker and product), shown in the
    // opened list only; the system's own words by default.
    using PortDescriber = std::function<std::string(const std::string& name)>;
    static std::string SystemPortDescription(const std::string& name);

    // The controls must outlive the window's logic.
    explicit CKT5530Dlg(CDlgControls& controls, std::string settingsPath = SettingsFilePath(),
                        PortLister listPorts = &CKT5530Dlg::SystemPorts,
                        PortDescriber describePort = &CKT5530Dlg::SystemPortDescription);
    ~CKT5530Dlg();
    CKT5530Dlg(const CKT5530Dlg&) = delete;
    CKT5530Dlg& operator=(const CKT5530Dlg&) = delete;

    // Start-up, once, before the window is first shown (see dlg_controls.h).
    BOOL OnInitDialog();
    // TRUE when the command was the window's own (the About box); FALSE hands
    // it to the front end's default handling.
    BOOL OnSysCommand(unsigned nID, long lParam = 0);
    // Whether a window-menu command (window/menu_commands.h) can run now; a
    // front end asks each time its menu opens.
    BOOL IsMenuCommandEnabled(unsigned nID) const;

    // Commands.
    void OnBnClickedOpenPort();
    void OnBnClickedRead();
    void OnBnClickedWrite();
    void OnCancel();

    // The port list follows the adapters: listed again, as at start-up, when
    // it is about to open and when devices came or went, as long as the port
    // is closed, and when the port closes (dlg_port_list.cpp). When devices
    // came or went while the port is open and no command runs, a port whose
    // device has gone is closed and said so (dlg_pulled_port.cpp); during a
    // command that is looked at once the command is over.
    void OnPortListDropDown();
    void OnDevicesChanged();

    // Window-menu commands (window/menu_commands.h).
    void OnScanGateway();
    void OnSaveParamsToFile();
    void OnLoadParamsFromFile();
    void OnShowTrafficLog();
    void OnShowModbusCheck();
    // Switches between Chinese and English at once and remembers the choice
    // in the settings file (dlg_language.cpp).
    void OnSwitchLanguage();

    // The session ends while a command runs (its box, file dialog or the
    // scan's progress let the news in): the command stops at its next step,
    // a scan between tries, a read or write once its exchange is over. The
    // front end ends the window only after the command has returned.
    void RequestStop() { m_bStopRequested = TRUE; }
    BOOL StopRequested() const { return m_bStopRequested; }
    // Writes the settings file back now, as the destructor will again, for a
    // front end that must have it on disk before it answers the system.
    void WriteSettingsNow();

    // Read-only state, for tests and front ends.
    const CSerialPort& SerialPort() const { return m_serial; }
    BOOL ParamsRead() const { return m_bParamsRead; }
    // The last block known to be in the gateway (read, or written since).
    const DeviceParams& LastBlock() const { return m_readParams; }
    const DlgForm& Form() const { return m_form; }
    const IniValues& StoredSettings() const { return m_iniValues; }

    // --- Traffic view ---
    // The traffic window's buttons.
    void OnBnClickedTrafficClear();
    void OnBnClickedTrafficSave();
    // Every exchange of this window so far, written down (window/traffic_log.h).
    const TrafficLog& Traffic() const { return m_trafficLog; }

    // --- MODBUS check (dlg_modbus_check.cpp) ---
    // The check window's calls (window/modbus_check_controls.h). The check
    // reads over the open port at its own line settings and puts the port's
    // back after each read. While it polls, read, write, finding a gateway
    // and closing the port stop the polling first.
    void OnModbusCheckPortChanged();
    void OnModbusCheckReadOnce();
    void OnModbusCheckStart();
    void OnModbusCheckStop();
    void OnModbusCheckUnsigned32();
    void OnModbusCheckTimer();
    void OnModbusCheckClosed();
    BOOL ModbusCheckPolling() const { return m_check.polling ? TRUE : FALSE; }

private:
    // Form exchange. UpdateData(TRUE) returns FALSE after the first failed
    // check, which has shown its message and focused the failing edit.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    bool DoDataExchange(CDataExchange* pDX);

    // Settings and the window.
    BOOL ExchangeSettings(BOOL bLoad);
    void FillPortList();
    void RelistPorts();
    void ShowStoredSettings();
    void SavePortSettings();
    // What "关闭端口" does: the port closed, its lists enabled (the port list
    // listed again), the button back.
    void ClosePortAsCommand();
    // After a failed exchange: a port whose device has vanished (its message
    // has been shown) is closed as "关闭端口" does, so it can be opened anew.
    void CloseVanishedPort();
    // While no command runs: the open port's device gone (an adapter pulled)
    // is closed as after an exchange, noted in the traffic view and told with
    // the next step. TRUE when it was (dlg_pulled_port.cpp).
    BOOL ClosePulledPort();
    // "端口已断开：<name>" as a line of the traffic view, after the frames before it.
    void NoteDisconnectInTraffic(const std::string& name);

    // Held by every command that may let the front end's events in (a box, a
    // file dialog, the search's progress): a device notice that arrives then
    // is looked at when the last one ends, never inside the command.
    class CommandScope {
    public:
        explicit CommandScope(CKT5530Dlg& dlg) : m_dlg(dlg) { ++m_dlg.m_nCommandsRunning; }
        ~CommandScope();
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        CKT5530Dlg& m_dlg;
    };
    void SaveDeviceSettings();
    void StyleButtons();
    // Sets every text of the window in the shown language, keeping each
    // list's selection; the front end then sets its own.
    void ShowLanguage();

    // Form and parameter block.
    void FormToDevice();
    void DeviceToForm();

    // --- Configuration files (dlg_params_file.cpp) ---
    // Where the file dialog starts: the folder chosen last, this run or before.
    std::string ParamsFileFolder() const;
    void RememberParamsFileFolder(const std::string& path);
    // The folder chosen last this run, kept also when the settings file cannot hold it.
    std::string m_strParamsFolder;

    // --- Finding a gateway (dlg_scan_gateway.cpp) ---
    bool ScanSettingsShown(ScanLine& line) const;
    // A line naming a window menu entry where this front end keeps that menu
    // (dlg_transfer.cpp): after a read met silence or garbage, that the line
    // settings may be wrong and how to reach "搜索网关..."; after a write, how
    // to reach "保存参数到文件...".
    std::string MenuHintText(TextKey contextMenu, TextKey systemMenu, TextKey entry) const;
    void ShowScanSettings(const ScanLine& line);

    CDlgControls& m_ui;
    std::string m_strSettingsPath;
    PortLister m_listPorts;
    PortDescriber m_describePort;

    // --- MODBUS check ---
    struct ModbusCheckState {
        bool made = false;     // the front end's window exists
        bool polling = false;
        CheckRequest request;  // what the polling reads
        bool replied = false;  // a read has been made since the window was made
        std::time_t when = 0;  // and when its reply was judged
        ModbusReply reply;
        std::string portName;  // the port it came over, for its message
        std::vector<std::uint16_t> registers;  // the last registers that came
        ModbusRead registersRead;              // and what they answered
    } m_check;
    // The form's section of the chosen gateway port into the check's line fields.
    void FillCheckFromForm();
    // The fields read and checked; false after showing why (nothing sent).
    bool ReadCheckRequest(bool polling, CheckRequest& request);
    // One read at the check's line, the port's own line put back after it.
    // False when the check cannot go on (the port failed or is not open):
    // the polling has stopped then, and the reason has been shown once.
    bool CheckOnce(const CheckRequest& request);
    void ShowCheckResults();
    void EnableCheckFields();
    // Stops a running poll, so that another command has the port.
    void StopModbusPolling();

    // --- Traffic view ---
    // Writes down the frames recorded since the last call and shows them in
    // the traffic window. Every command calls it after its exchanges (never
    // during one, so the view costs the line no time).
    void MoveTrafficToLog();
    // From the window's start, whether or not the view has been opened.
    CTrafficRecorder m_trafficRecorder;
    TrafficLog m_trafficLog;
    // The last request written down, which tells what the next reply is
    // (kept across Clear: the reply may come after it).
    FrameContext m_trafficContext;
    // Where the last log was saved; the next save starts there.
    std::string m_strTrafficFolder;

    // Members, in construction order; the destructor writes m_iniFile back
    // after closing the port, and tells when that failed.
    IniValues m_iniValues = {};
    CSerialPort m_serial;
    DlgForm m_form;
    std::string m_strPortName;
    DeviceParams m_readParams;
    DeviceParams m_writeParams;
    BOOL m_bParamsRead = FALSE;
    BOOL m_bStopRequested = FALSE;
    // Commands running (nested: a command's box may start another), and
    // whether devices came or went meanwhile.
    int m_nCommandsRunning = 0;
    BOOL m_bDevicesChangedInCommand = FALSE;
    CConfigFile m_iniFile;
};
