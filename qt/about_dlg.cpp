/*
 * Builds the About box in its constructor: caption and font first, then the icon, two texts and a
 * button, placed from layout rows given in dialog units. The units are measured from the dialog's
 * own font, so the font has to be set before any size or position is worked out. Each control has
 * the dialog as its parent, which deletes it.
 */
#include "qt/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "qt/app_icon.h"
#include "qt/dialog_units.h"
#include "window/about_layout.h"

namespace {
QRect At(const DialogBaseUnits& units, const AboutRow& row)
{
    return DialogUnitsToPixels(units, row.x, row.y, row.w, row.h);
}
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromUtf8(Text(TextKey::AboutCaption)));
    setFont(QFont(QString::fromUtf8(ABOUT_FONT_FACE), ABOUT_FONT_POINTS));
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixels(units, 0, 0, ABOUT_WIDTH_DU, ABOUT_HEIGHT_DU).size());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("AboutIcon"));
    icon->setGeometry(At(units, ABOUT_ICON));
    // The pixmap is requested at the label's size, so setGeometry has to come first.
    icon->setPixmap(KtAppIcon().pixmap(icon->size()));

    // Plain text, so that an ampersand would show as it is.
    auto* version = new QLabel(QString::fromUtf8(Text(ABOUT_VERSION.text)), this);
    version->setObjectName(QStringLiteral("AboutVersion"));
    version->setTextFormat(Qt::PlainText);
    version->setGeometry(At(units, ABOUT_VERSION));

    auto* notice = new QLabel(QString::fromUtf8(Text(ABOUT_NOTICE.text)), this);
    notice->setObjectName(QStringLiteral("AboutNotice"));
    notice->setTextFormat(Qt::PlainText);
    notice->setGeometry(At(units, ABOUT_NOTICE));

    auto* ok = new QPushButton(QString::fromUtf8(Text(ABOUT_OK.text)), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(At(units, ABOUT_OK));
    // As the default button it also answers Enter; accept() then ends the caller's exec().
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
