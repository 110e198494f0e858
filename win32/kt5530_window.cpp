#include "win32/kt5530_window.h"

#include "win32/dlg_template.h"
#include "win32/list_wheel.h"
#include "win32/resource_ids.h"
#include "win32/system_menu.h"
#include "win32/win32_platform.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"

namespace {
void SetResult(HWND hDlg, LRESULT result) { SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, result); }

BOOL CALLBACK CancelCommandDialog(HWND h, LPARAM window)
{
    // A box, a file dialog or the About box that a command waits on: Cancel
    // (Esc) ends each, an OK-only box included. Disabled ones are owners
    // under a modal one; the configuration window is not a command's.
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (h != reinterpret_cast<HWND>(window) && IsWindowVisible(h) && IsWindowEnabled(h) &&
        lstrcmpW(cls, L"#32770") == 0)
        PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
}
}  // namespace

template <class Call>
auto CKT5530Window::InLogicCall(Call call) -> decltype(call())
{
    struct Scope {
        CKT5530Window& w;
        ~Scope() { w.LeaveLogicCall(); }
    } scope{*this};
    ++m_nLogicCalls;
    return call();
}

void CKT5530Window::LeaveLogicCall()
{
    if (--m_nLogicCalls > 0 || !m_bEndAfterCommand)
        return;
    // The command that the session's end came through has returned.
    m_bEndAfterCommand = false;
    EndLogic();
    HoldMessageBoxes(false);
    if (HWND h = m_controls.Dialog())
        EndDialog(h, IDCANCEL);
}

CKT5530Window::CKT5530Window(std::string settingsPath, CKT5530Dlg::PortLister listPorts,
                             CKT5530Dlg::PortDescriber describePort)
    : m_logic(std::make_unique<CKT5530Dlg>(m_controls, std::move(settingsPath), std::move(listPorts),
                                           std::move(describePort)))
{
    // The traffic window's buttons reach the logic while it lives.
    m_controls.SetTrafficCommands(
        [this] { InLogicCall([this] { if (m_logic) m_logic->OnBnClickedTrafficClear(); }); },
        [this] { InLogicCall([this] { if (m_logic) m_logic->OnBnClickedTrafficSave(); }); });
    // So do the check window's controls and its timer.
    m_controls.ModbusCheckWindow().SetCaller([this](CModbusCheckWindow::Handler handler) {
        InLogicCall([this, handler] {
            if (m_logic)
                (m_logic.get()->*handler)();
        });
    });
    HINSTANCE instance = GetModuleHandleW(nullptr);
    m_hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    m_hSmallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

CKT5530Window::~CKT5530Window()
{
    Destroy();
    if (m_hIcon != nullptr)
        DestroyIcon(m_hIcon);
    if (m_hSmallIcon != nullptr)
        DestroyIcon(m_hSmallIcon);
}

INT_PTR CKT5530Window::DoModal()
{
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(ConfigDialogSpec());
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                                   reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                                   &CKT5530Window::DialogProc, reinterpret_cast<LPARAM>(this));
    m_controls.Attach(nullptr);
    DeleteDlgPaintObjects(m_paint);
    EndLogic();
    return result;
}

HWND CKT5530Window::Create()
{
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(ConfigDialogSpec());
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                      nullptr, &CKT5530Window::DialogProc, reinterpret_cast<LPARAM>(this));
}

void CKT5530Window::Destroy()
{
    if (HWND h = m_controls.Dialog()) {
        DestroyWindow(h);
        m_controls.Attach(nullptr);
    }
    DeleteDlgPaintObjects(m_paint);
    EndLogic();
}

void CKT5530Window::EndLogic()
{
    // The logic's destructor closes the port and writes the settings back.
    m_logic.reset();
}

INT_PTR CALLBACK CKT5530Window::DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    auto* self = reinterpret_cast<CKT5530Window*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (self == nullptr)
        return FALSE;
    return self->InLogicCall([&] { return self->OnMessage(hDlg, msg, wParam, lParam); });
}

INT_PTR CKT5530Window::OnMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = FALSE;
    if (OnLookMessage(msg, wParam, lParam, m_controls, m_paint, result))
        return result;
    if (m_portList.OnMessage(hDlg, msg, wParam, m_logic.get(), m_controls))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        return TRUE;  // the dialog manager focuses the first control that can take it
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        if (m_logic && m_logic->OnSysCommand(static_cast<unsigned>(wParam), static_cast<long>(lParam))) {
            SetResult(hDlg, 0);
            return TRUE;
        }
        return FALSE;  // move, size, minimise, restore, close: the system's handling
    case WM_INITMENUPOPUP:
        // The system menu is about to open: whether a command can run
        // depends on the port and on what was read.
        if (HIWORD(lParam) && m_logic)
            for (const MenuCommandRow& row : MENU_COMMANDS)
                ShowSystemMenuEntry(reinterpret_cast<HMENU>(wParam), row,
                                    m_logic->IsMenuCommandEnabled(row.id) != FALSE);
        return FALSE;
    case WM_SETCURSOR:
        if (BusyCursorWanted()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            SetResult(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_ENDSESSION:
        if (wParam)
            OnEndSession(hDlg);
        SetResult(hDlg, 0);
        return TRUE;
    case WM_ENABLE:
        // A box, the scan's progress or another command has the window
        // disabled: the traffic window's buttons, which start commands too, with it.
        m_controls.EnableTrafficCommands(wParam != FALSE);
        m_controls.ModbusCheckWindow().EnableCommands(wParam != FALSE);
        return FALSE;
    case WM_DESTROY:
        ForgetMessageBoxOwner(hDlg);
        return FALSE;
    default:
        return FALSE;
    }
}

void CKT5530Window::OnEndSession(HWND hDlg)
{
    // Logging off ends the process without ending the modal run, as soon as
    // this message is answered: the settings go to disk before that. The
    // window ends too: a session that goes on after all (a program closed
    // for an update) would keep a window whose buttons have no logic behind
    // them.
    if (m_nLogicCalls <= 1 || !m_logic) {
        // Only this message is in the logic's hands: nothing runs under it.
        EndLogic();
        EndDialog(hDlg, IDCANCEL);
        return;
    }
    // A command waits in a nested loop below: it keeps its logic. It stops
    // at its next step, shows nothing more, and the window ends once it has
    // returned (LeaveLogicCall).
    m_logic->WriteSettingsNow();
    m_logic->RequestStop();
    HoldMessageBoxes(true);
    EnumThreadWindows(GetCurrentThreadId(), &CancelCommandDialog, reinterpret_cast<LPARAM>(hDlg));
    m_bEndAfterCommand = true;
}

void CKT5530Window::OnInitDialog(HWND hDlg)
{
    m_controls.Attach(hDlg);
    // Boxes from here on, start-up's included, are owned by the window.
    SetMessageBoxOwner(hDlg);
    m_paint = SetUpDlgLook(hDlg);
    for (const ControlRow& row : DLG_CONTROLS)
        if (row.kind == ControlKind::List)
            WheelOnlyWhenFocused(GetDlgItem(hDlg, row.id));
    m_controls.FillItemLists();

    AddSystemMenuEntries(hDlg);
    SendMessageW(hDlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(hDlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));

    if (m_logic)
        m_logic->OnInitDialog();
}

void CKT5530Window::OnCommand(int id, int code)
{
    if (!m_logic)
        return;
    // Esc and the close box arrive as IDCANCEL too. IDOK (Enter) has no
    // handler: its button is hidden and disabled.
    if (id == IDCANCEL) {
        m_logic->OnCancel();
        return;
    }
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case IDC_OPEN_PORT: m_logic->OnBnClickedOpenPort(); break;
    case IDC_READ: m_logic->OnBnClickedRead(); break;
    case IDC_WRITE: m_logic->OnBnClickedWrite(); break;
    default: break;
    }
}
