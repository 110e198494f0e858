#include "window/kt5530_dlg.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <iterator>

#include "controls/app_icon.h"
#include "link/port_list.h"
#include "window/control_ids.h"
#include "window/dialog_units.h"
#include "window/dlg_layout.h"

namespace {
// IDs of the labels in m_lblStatic, in member order.
constexpr int STATIC_LABEL_IDS[CKT5530Dlg::LABEL_COUNT] = {
    1011, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050,
    1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1069, 1071, 1073};
constexpr int GROUP_BOX_FIRST_ID = 1063;

constexpr Qt::WindowFlags DLG_WINDOW_FLAGS = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                             Qt::WindowCloseButtonHint;
}  // namespace

std::vector<std::string> CKT5530Dlg::SystemPorts() { return ListSerialPorts(); }

CKT5530Dlg::CKT5530Dlg(std::string settingsPath, PortLister listPorts, QWidget* parent)
    : QDialog(parent, DLG_WINDOW_FLAGS),
      m_hIcon(KtAppIcon()),
      m_strSettingsPath(std::move(settingsPath)),
      m_listPorts(std::move(listPorts))
{
    setWindowTitle(QStringLiteral("KT-5530参数配置软件 KT网关开发组"));
    QFont font(QStringLiteral("Microsoft Sans Serif"), 12, QFont::Normal, false);
    setFont(font);
    CreateControls();
}

CKT5530Dlg::~CKT5530Dlg()
{
    // The program ends right after the window; releasing the port here only
    // makes that explicit for anyone who destroys a window earlier.
    if (m_serial.m_bOpen)
        ClosePort(m_serial);
}

void CKT5530Dlg::CreateControls()
{
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    resize(DialogUnitsToPixels(units, 0, 0, DLG_WIDTH_DU, DLG_HEIGHT_DU).size());

    QWidget* previousTabStop = nullptr;
    for (const ControlRow& row : DLG_CONTROLS) {
        const QString text = QString::fromUtf8(row.text);
        QWidget* control = MemberControl(row.id);
        QRect place = DialogUnitsToPixels(units, row.x, row.y, row.w, row.h);
        switch (row.kind) {
        case ControlKind::DefaultButton:
        case ControlKind::Button: {
            auto* button = control ? static_cast<QPushButton*>(control) : new QPushButton(this);
            button->setText(text);
            // Enter never presses a button on its own: the window's default
            // button is hidden and disabled, so the key does nothing.
            button->setAutoDefault(false);
            button->setDefault(row.kind == ControlKind::DefaultButton);
            control = button;
            break;
        }
        case ControlKind::Label:
            static_cast<QLabel*>(control)->setText(text);
            break;
        case ControlKind::GroupBox:
            static_cast<CColorGroupBox*>(control)->setTitle(text);
            // A group box only frames; clicks go through to what it encloses.
            control->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ControlKind::List: {
            auto* list = static_cast<QComboBox*>(control);
            const ItemTexts items = ItemListTexts(row.items);
            for (std::size_t i = 0; i < items.count; ++i)
                list->addItem(QString::fromUtf8(items.texts[i]));
            list->setMaxVisibleItems(30);
            // The table gives the opened height; the closed list is as tall as its font needs.
            place.setHeight(list->sizeHint().height());
            break;
        }
        case ControlKind::Edit:
            control = new QLineEdit(this);
            break;
        case ControlKind::EtchedLine: {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            control = line;
            break;
        }
        }
        control->setParent(this);
        control->setGeometry(place);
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

    for (int id : {IDOK, IDC_ADDR_SET}) {
        m_controls[id]->hide();
        m_controls[id]->setEnabled(false);
    }

    connect(&m_btnOpenPort, &QPushButton::clicked, this, &CKT5530Dlg::OnBnClickedOpenPort);
    connect(&m_btnRead, &QPushButton::clicked, this, &CKT5530Dlg::OnBnClickedRead);
    connect(&m_btnWrite, &QPushButton::clicked, this, &CKT5530Dlg::OnBnClickedWrite);
    connect(&m_btnExit, &QPushButton::clicked, this, &CKT5530Dlg::OnCancel);
}

QWidget* CKT5530Dlg::MemberControl(int id)
{
    if (id >= IDC_HART_ADDR1 && id < IDC_HART_ADDR1 + DEVICE_HART_CHANNELS)
        return &m_cbHartAddr[id - IDC_HART_ADDR1];
    if (id >= IDC_HART_DATASEL1 && id < IDC_HART_DATASEL1 + DEVICE_HART_CHANNELS)
        return &m_cbHartDataSel[id - IDC_HART_DATASEL1];
    if (id >= GROUP_BOX_FIRST_ID && id < GROUP_BOX_FIRST_ID + static_cast<int>(std::size(m_grpBox)))
        return &m_grpBox[id - GROUP_BOX_FIRST_ID];
    for (int i = 0; i < LABEL_COUNT; ++i)
        if (STATIC_LABEL_IDS[i] == id)
            return &m_lblStatic[i];
    switch (id) {
    case IDC_LBL_WORK_MODE: return &m_lblWorkMode;
    case IDC_LBL_BROADCAST: return &m_lblBroadcastHint;
    case IDC_ADDR_SET: return &m_btnAddrSet;
    case IDC_OPEN_PORT: return &m_btnOpenPort;
    case IDC_READ: return &m_btnRead;
    case IDC_WRITE: return &m_btnWrite;
    case IDCANCEL: return &m_btnExit;
    case IDC_PORT: return &m_cbPort;
    case IDC_WORK_MODE: return &m_cbWorkMode;
    case IDC_PC_BAUD: return &m_cbPcBaud;
    case IDC_RS232_BAUD: return &m_cbRs232Baud;
    case IDC_RS485_BAUD: return &m_cbRs485Baud;
    case IDC_PREAMBLES: return &m_cbPreambles;
    case IDC_PC_PARITY: return &m_cbPcParity;
    case IDC_PC_STOPBITS: return &m_cbPcStopBits;
    case IDC_RS485_PARITY: return &m_cbRs485Parity;
    case IDC_RS232_PARITY: return &m_cbRs232Parity;
    case IDC_RS232_STOPBITS: return &m_cbRs232StopBits;
    case IDC_RS485_STOPBITS: return &m_cbRs485StopBits;
    case IDC_HART_ERROR: return &m_cbHartErrorMode;
    case IDC_HART_MASTER: return &m_cbHartMaster;
    case IDC_FLOAT_FORMAT: return &m_cbFloatFormat;
    default: return nullptr;
    }
}

QWidget* CKT5530Dlg::GetDlgItem(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

QComboBox* CKT5530Dlg::GetComboBox(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }

QLineEdit* CKT5530Dlg::GetEdit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

void CKT5530Dlg::setVisible(bool visible)
{
    // Start-up runs once, after the controls exist and before the window is first seen.
    if (visible && !m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CKT5530Dlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pSysMenu)
        m_pSysMenu->exec(event->globalPos());
}

void CKT5530Dlg::OnCancel() { reject(); }
