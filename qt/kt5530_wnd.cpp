#include "qt/kt5530_wnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>

#include "qt/about_dlg.h"
#include "qt/app_icon.h"
#include "qt/color_group_box.h"
#include "qt/combo_box.h"
#include "qt/dialog_units.h"
#include "qt/file_dialog.h"
#include "qt/mfc_button.h"
#include "qt/modbus_check_dlg.h"
#include "qt/qt_platform.h"
#include "qt/traffic_dlg.h"
#include "qt/transparent_static.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/menu_commands.h"

namespace {
constexpr Qt::WindowFlags DLG_WINDOW_FLAGS = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                             Qt::WindowCloseButtonHint;
// Window-menu commands the platform handles for a dialog.
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string U8(const QString& text) { return text.toStdString(); }
}  // namespace

CKT5530Wnd::CKT5530Wnd(std::string settingsPath, CKT5530Dlg::PortLister listPorts,
                       CKT5530Dlg::PortDescriber describePort, const QStringList& deviceFolders, QWidget* parent)
    : QDialog(parent, DLG_WINDOW_FLAGS), m_hIcon(KtAppIcon())
{
    setWindowTitle(QString::fromUtf8(Text(TextKey::DlgCaption)));
    setFont(QFont(QString::fromUtf8(DLG_FONT_FACE), DLG_FONT_POINTS, QFont::Normal, false));
    setWindowIcon(m_hIcon);
    CreateControls();
    m_logic = std::make_unique<CKT5530Dlg>(*this, std::move(settingsPath), std::move(listPorts),
                                           std::move(describePort));
    FollowDevices(deviceFolders);
}

void CKT5530Wnd::FollowDevices(const QStringList& deviceFolders)
{
    // The logic lists the ports again (or leaves an open port's list alone);
    // before start-up has filled the list there is nothing to follow.
    auto* portList = static_cast<CComboBox*>(m_controls[IDC_PORT]);
    portList->ShowItemNotes();
    connect(portList, &CComboBox::aboutToDropDown, this, [this] {
        if (m_bInitDone)
            m_logic->OnPortListDropDown();
    });
    auto* watch = new CDeviceWatch(deviceFolders, this);
    connect(watch, &CDeviceWatch::devicesChanged, this, [this, portList] {
        if (!m_bInitDone || !m_logic)
            return;
        // The opened list is left as it opened: its height, its highlighted
        // item and the key that chooses it belong to the items it showed.
        if (portList->IsDroppedDown())
            m_bDevicesMissed = true;
        else
            m_logic->OnDevicesChanged();
    });
    // Queued: the item chosen as the list closes is set after closedUp, and
    // the logic keeps that one.
    connect(
        portList, &CComboBox::closedUp, this,
        [this] {
            if (!m_bDevicesMissed || !m_logic)
                return;
            m_bDevicesMissed = false;
            m_logic->OnDevicesChanged();
        },
        Qt::QueuedConnection);
}

CKT5530Wnd::~CKT5530Wnd()
{
    // The logic first, while every control exists (it writes the settings
    // back); then the check window, whose hiding then finds no logic to call.
    m_logic.reset();
    delete m_pCheckDlg;
    m_pCheckDlg = nullptr;
}

void CKT5530Wnd::CreateControls()
{
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    resize(DialogUnitsToPixels(units, 0, 0, DLG_WIDTH_DU, DLG_HEIGHT_DU).size());

    QWidget* previousTabStop = nullptr;
    for (const ControlRow& row : DLG_CONTROLS) {
        const QString text = QString::fromUtf8(Text(row.text));
        QWidget* control = nullptr;
        QRect place = DialogUnitsToPixels(units, row.x, row.y, row.w, row.h);
        switch (row.kind) {
        case ControlKind::DefaultButton:
        case ControlKind::Button: {
            // Button 1 has no member on the original platform either: a plain button.
            auto* button = row.kind == ControlKind::DefaultButton ? new QPushButton(this) : new CMFCButton(this);
            button->setText(text);
            // Enter never presses a button on its own: the window's default
            // button is hidden and disabled, so the key does nothing.
            button->setAutoDefault(false);
            button->setDefault(row.kind == ControlKind::DefaultButton);
            control = button;
            break;
        }
        case ControlKind::Label: {
            auto* label = new CTransparentStatic(this);
            label->setText(text);
            control = label;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new CColorGroupBox(this);
            box->setTitle(text);
            control = box;
            break;
        }
        case ControlKind::List: {
            // Made apart from the window and measured there: the closed list
            // is as tall as the application font needs (the table gives the
            // opened height), which is how the window has always looked.
            auto* list = new CComboBox;
            for (int i = 0; i < ItemCount(row.items); ++i)
                list->addItem(Q(ItemText(row.items, i)));
            list->setMaxVisibleItems(30);
            place.setHeight(list->sizeHint().height());
            list->setParent(this);
            control = list;
            break;
        }
        case ControlKind::Edit: control = new QLineEdit(this); break;
        case ControlKind::EtchedLine: {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            control = line;
            break;
        }
        }
        control->setGeometry(place);
        if (row.hidden) {
            control->hide();
            control->setEnabled(false);
        }
        if (row.id == IDC_STATIC) {
            control->setObjectName(QStringLiteral("IDC_STATIC"));
            continue;
        }
        control->setObjectName(QStringLiteral("IDC_%1").arg(row.id));
        m_controls[row.id] = control;
        if (control->focusPolicy() & Qt::TabFocus) {
            if (previousTabStop)
                setTabOrder(previousTabStop, control);
            previousTabStop = control;
        }
    }

    const std::pair<int, void (CKT5530Dlg::*)()> commands[] = {
        {IDC_OPEN_PORT, &CKT5530Dlg::OnBnClickedOpenPort},
        {IDC_READ, &CKT5530Dlg::OnBnClickedRead},
        {IDC_WRITE, &CKT5530Dlg::OnBnClickedWrite},
        {IDCANCEL, &CKT5530Dlg::OnCancel},
    };
    for (const auto& [id, handler] : commands)
        connect(static_cast<QPushButton*>(m_controls[id]), &QPushButton::clicked, this,
                [this, handler = handler] { (m_logic.get()->*handler)(); });
}

void CKT5530Wnd::CreateSystemMenu()
{
    // Linux window managers own the window menu, so the About entry sits in
    // the window's context menu: a separator, then the item. Qt would hide a
    // separator that opens a menu; this one must show.
    m_pSysMenu = new QMenu(this);
    m_pSysMenu->setSeparatorsCollapsible(false);
    // A greyed entry says in its tooltip what it waits for.
    m_pSysMenu->setToolTipsVisible(true);
    m_pSysMenu->addSeparator();
    QAction* about = m_pSysMenu->addAction(QString());
    about->setData(static_cast<int>(TextKey::MenuAbout));
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
    m_pSysMenu->addSeparator();
    for (const MenuCommandRow& row : MENU_COMMANDS) {
        QAction* action = m_pSysMenu->addAction(QString());
        action->setData(static_cast<int>(row.text));
        connect(action, &QAction::triggered, this, [this, id = row.id] { OnSysCommand(id); });
        // Whether a command can run depends on the port and on what was read.
        connect(m_pSysMenu, &QMenu::aboutToShow, action, [this, action, id = row.id, needs = row.needs] {
            const bool enabled = m_logic && m_logic->IsMenuCommandEnabled(id);
            action->setEnabled(enabled);
            action->setToolTip(enabled || needs == TextKey::NoText ? QString() : QString::fromUtf8(Text(needs)));
        });
    }
    ShowMenuTexts();
}

void CKT5530Wnd::ShowMenuTexts()
{
    // Each entry keeps the key of its text.
    for (QAction* action : m_pSysMenu->actions())
        if (!action->isSeparator())
            action->setText(QString::fromUtf8(Text(static_cast<TextKey>(action->data().toInt()))));
}

void CKT5530Wnd::ShowLanguage()
{
    setWindowTitle(QString::fromUtf8(Text(TextKey::DlgCaption)));
    if (m_pSysMenu)
        ShowMenuTexts();
    if (m_pTrafficDlg)
        m_pTrafficDlg->ShowTexts();
    if (m_pCheckDlg)
        m_pCheckDlg->ShowTexts();
    ShowQtTranslation(ShownLanguage());
}

QWidget* CKT5530Wnd::GetDlgItem(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

QComboBox* CKT5530Wnd::GetComboBox(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }

QLineEdit* CKT5530Wnd::GetEdit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

void CKT5530Wnd::OnSysCommand(unsigned nID)
{
    if (m_logic->OnSysCommand(nID))
        return;
    switch (nID & 0xFFF0) {
    case SC_MINIMIZE: showMinimized(); break;
    case SC_RESTORE: showNormal(); break;
    case SC_CLOSE: m_logic->OnCancel(); break;
    default: break;
    }
}

// --- Lists ---

void CKT5530Wnd::ResetContent(int id)
{
    if (QComboBox* list = GetComboBox(id))
        list->clear();
}

int CKT5530Wnd::AddString(int id, const std::string& text)
{
    QComboBox* list = GetComboBox(id);
    return list ? InsertString(id, list->count(), text) : -1;
}

int CKT5530Wnd::InsertString(int id, int index, const std::string& text)
{
    QComboBox* list = GetComboBox(id);
    if (!list)
        return -1;
    if (index < 0 || index > list->count())
        index = list->count();
    // Qt selects the first item put into an empty list; the interface does not.
    const bool none = list->currentIndex() < 0;
    list->insertItem(index, Q(text));
    if (none)
        list->setCurrentIndex(-1);
    return index;
}

int CKT5530Wnd::FindStringExact(int id, const std::string& text) const
{
    QComboBox* list = GetComboBox(id);
    if (!list || text.empty())
        return -1;
    return list->findText(Q(text), Qt::MatchFixedString);
}

int CKT5530Wnd::GetCount(int id) const
{
    QComboBox* list = GetComboBox(id);
    return list ? list->count() : 0;
}

int CKT5530Wnd::GetCurSel(int id) const
{
    QComboBox* list = GetComboBox(id);
    return list ? list->currentIndex() : -1;
}

void CKT5530Wnd::SetCurSel(int id, int index)
{
    if (QComboBox* list = GetComboBox(id))
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

std::string CKT5530Wnd::GetLBText(int id, int index) const
{
    QComboBox* list = GetComboBox(id);
    return list && index >= 0 && index < list->count() ? U8(list->itemText(index)) : std::string();
}

void CKT5530Wnd::SetItemNote(int id, int index, const std::string& note)
{
    QComboBox* list = GetComboBox(id);
    if (list && index >= 0 && index < list->count())
        list->setItemData(index, note.empty() ? QVariant() : QVariant(Q(note)), CComboBox::NoteRole);
}

// --- Texts ---

std::string CKT5530Wnd::GetText(int id) const
{
    QWidget* control = GetDlgItem(id);
    if (auto* list = qobject_cast<QComboBox*>(control))
        return U8(list->currentText());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return U8(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return U8(button->text());
    if (auto* label = qobject_cast<QLabel*>(control))
        return U8(label->text());
    if (auto* group = qobject_cast<CColorGroupBox*>(control))
        return U8(group->title());
    return {};
}

void CKT5530Wnd::SetText(int id, const std::string& text)
{
    QWidget* control = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Q(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(Q(text));
    else if (auto* label = qobject_cast<CTransparentStatic*>(control))
        label->SetLabelText(Q(text));
    else if (auto* group = qobject_cast<CColorGroupBox*>(control))
        group->setTitle(Q(text));
}

void CKT5530Wnd::SelectAll(int id)
{
    if (QLineEdit* edit = GetEdit(id))
        edit->selectAll();
}

// --- Any control ---

void CKT5530Wnd::SetFocus(int id)
{
    if (QWidget* control = GetDlgItem(id))
        control->setFocus(Qt::OtherFocusReason);
}

void CKT5530Wnd::EnableWindow(int id, bool enable)
{
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(enable);
}

void CKT5530Wnd::ShowWindow(int id, bool show)
{
    if (QWidget* control = GetDlgItem(id))
        control->setVisible(show);
}

void CKT5530Wnd::SetFaceColor(int id, DlgColor color)
{
    if (auto* button = qobject_cast<CMFCButton*>(GetDlgItem(id))) {
        // A styled button fills its face itself, whatever the theme.
        button->m_bTransparent = false;
        button->m_bDontUseWinXPTheme = true;
        button->SetFaceColor(color, true);
    }
}

void CKT5530Wnd::SetTextColor(int id, DlgColor color)
{
    QWidget* control = GetDlgItem(id);
    if (auto* button = qobject_cast<CMFCButton*>(control))
        button->SetTextColor(color);
    else if (auto* label = qobject_cast<CTransparentStatic*>(control))
        label->SetLabelColor(color);
}

// --- The window ---

void CKT5530Wnd::ShowAboutBox()
{
    CAboutDlg dlgAbout(this);
    dlgAbout.exec();
}

void CKT5530Wnd::EndDialog(int result)
{
    if (result == IDCANCEL)
        QDialog::reject();
    else if (result == IDOK)
        QDialog::accept();
    else
        done(result);
}

// --- Traffic view ---

void CKT5530Wnd::ShowTrafficView(const std::vector<std::string>& lines)
{
    if (!m_pTrafficDlg)
        m_pTrafficDlg = new CTrafficDlg(
            this, [this] { m_logic->OnBnClickedTrafficClear(); }, [this] { m_logic->OnBnClickedTrafficSave(); });
    m_pTrafficDlg->SetLines(lines);
    m_pTrafficDlg->show();
    m_pTrafficDlg->raise();
    m_pTrafficDlg->activateWindow();
}

void CKT5530Wnd::UpdateTrafficView(std::size_t dropped, const std::vector<std::string>& added)
{
    if (m_pTrafficDlg)
        m_pTrafficDlg->UpdateLines(dropped, added);
}

// --- MODBUS check ---

CModbusCheckControls& CKT5530Wnd::ModbusCheck()
{
    if (!m_pCheckDlg)
        m_pCheckDlg = new CModbusCheckDlg(this, [this] { return m_logic.get(); });
    return *m_pCheckDlg;
}

void CKT5530Wnd::reject() { m_logic->OnCancel(); }

// --- File dialogs ---

bool CKT5530Wnd::AskFileName(bool save, FileKind kind, const std::string& folder, const std::string& suggestedName,
                             std::string& path)
{
    return AskFileNameQt(this, save, kind, folder, suggestedName, path);
}

// --- Finding a gateway ---

void CKT5530Wnd::BeginScanProgress(const std::string& caption, int steps)
{
    EndScanProgress();
    m_pScanProgress = new QProgressDialog(this);
    m_pScanProgress->setWindowTitle(Q(caption));
    m_pScanProgress->setCancelButtonText(QString::fromUtf8(Text(TextKey::ScanCancel)));
    m_pScanProgress->setRange(0, steps);
    // Up at once and until the search ends, whatever the bar shows.
    m_pScanProgress->setMinimumDuration(0);
    m_pScanProgress->setAutoClose(false);
    m_pScanProgress->setAutoReset(false);
    m_pScanProgress->setWindowModality(Qt::WindowModal);
    m_pScanProgress->setValue(0);
    m_pScanProgress->show();
}

bool CKT5530Wnd::StepScanProgress(int step, const std::string& text)
{
    if (!m_pScanProgress)
        return false;
    m_pScanProgress->setLabelText(Q(text));
    m_pScanProgress->setValue(step);
    // The exchanges block this thread; between them Cancel, Esc and paints get through.
    QCoreApplication::processEvents();
    // A quit signal meanwhile has ended the window: the search ends with it.
    return m_pScanProgress->wasCanceled() || !isVisible();
}

void CKT5530Wnd::EndScanProgress()
{
    delete m_pScanProgress;
    m_pScanProgress = nullptr;
}

void CKT5530Wnd::setVisible(bool visible)
{
    // Start-up runs once, after the controls exist and before the window is first seen.
    if (visible && !m_bInitDone) {
        m_bInitDone = true;
        CreateSystemMenu();
        if (m_logic->OnInitDialog()) {
            // Like the dialog manager, start on the first control that can take the focus.
            for (QWidget* control = nextInFocusChain(); control != this; control = control->nextInFocusChain()) {
                if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && !control->isHidden() &&
                    control->parentWidget() == this) {
                    control->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    }
    QDialog::setVisible(visible);
}

// One fill of the client area in the window colour: it covers any window size
// and costs no more than copying a prepared picture would. Labels and group
// boxes draw over it without backgrounds of their own. The window manager
// shows the icon of a minimised window, so there is nothing to paint then.
void CKT5530Wnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(CLR_WINDOW_BACKGROUND));
}

void CKT5530Wnd::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pSysMenu)
        m_pSysMenu->exec(event->globalPos());
}
