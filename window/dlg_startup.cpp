#include <QAction>
#include <QMenu>

#include "app/about_dlg.h"
#include "window/control_ids.h"
#include "window/kt5530_dlg.h"

namespace {
// Window-menu commands that the window handles itself besides the About box.
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;
}  // namespace

BOOL CKT5530Dlg::OnInitDialog()
{
    // The item lists were filled when the controls were made; the first pass
    // shows the constructed form values.
    UpdateData(FALSE);

    // The About entry. Linux window managers own the window menu, so it sits
    // in the window's context menu.
    m_pSysMenu = new QMenu(this);
    m_pSysMenu->addSeparator();
    QAction* about = m_pSysMenu->addAction(QStringLiteral("关于 KT-5530(&A)..."));
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });

    setWindowIcon(m_hIcon);
    const QFont buttonFont = m_lblWorkMode.font();
    ExchangeSettings(TRUE);
    StyleButtons(buttonFont);
    m_lblWorkMode.SetLabelColor(CLR_RED);
    m_lblBroadcastHint.SetLabelColor(CLR_BLUE);
    FillPortList();
    ShowStoredSettings();
    // A stored value that fails its check has been reported; the window opens anyway.
    UpdateData(TRUE);

    // Like the dialog manager, start on the first control that can take the focus.
    for (QWidget* control = nextInFocusChain(); control != this; control = control->nextInFocusChain()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && !control->isHidden() &&
            control->parentWidget() == this) {
            control->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return TRUE;
}

void CKT5530Dlg::StyleButtons(const QFont& font)
{
    CMFCButton* const buttons[] = {&m_btnAddrSet, &m_btnOpenPort, &m_btnRead, &m_btnWrite, &m_btnExit};
    for (CMFCButton* button : buttons) {
        button->setFont(font);
        button->update();
        button->m_bTransparent = false;
        button->m_bDontUseWinXPTheme = true;
        button->SetTextColor(button == &m_btnAddrSet ? CLR_RED : CLR_BUTTON_TEXT);
        button->SetFaceColor(CLR_BUTTON_FACE, true);
    }
}

void CKT5530Dlg::OnSysCommand(unsigned nID, long /*lParam*/)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout(this);
        dlgAbout.exec();
        return;
    }
    switch (nID & 0xFFF0) {
    case SC_MINIMIZE: showMinimized(); break;
    case SC_RESTORE: showNormal(); break;
    case SC_CLOSE: OnCancel(); break;
    default: break;
    }
}
