#include "qt/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "qt/app_icon.h"
#include "qt/dialog_units.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("关于 KT-5530"));
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 9));
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixels(units, 0, 0, 170, 62).size());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("AboutIcon"));
    icon->setGeometry(DialogUnitsToPixels(units, 14, 14, 20, 20));
    icon->setPixmap(KtAppIcon().pixmap(icon->size()));

    // Plain text, so that an ampersand would show as it is.
    auto* version = new QLabel(QStringLiteral("KT-5530，版本 1.1"), this);
    version->setObjectName(QStringLiteral("AboutVersion"));
    version->setTextFormat(Qt::PlainText);
    version->setGeometry(DialogUnitsToPixels(units, 42, 14, 114, 8));

    auto* notice = new QLabel(QStringLiteral("版权所有 (C) 2026 KT网关开发组"), this);
    notice->setObjectName(QStringLiteral("AboutNotice"));
    notice->setTextFormat(Qt::PlainText);
    notice->setGeometry(DialogUnitsToPixels(units, 42, 26, 114, 8));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(DialogUnitsToPixels(units, 113, 41, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
