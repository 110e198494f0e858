#include "qt/qt_platform.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"

namespace {
constexpr char TRANSLATOR_NAME[] = "QtChinese";

int ShowMessageBox(const std::string& textUtf8, unsigned type)
{
    // Only the information icon is asked for by name; everything else warns.
    const QMessageBox::Icon icon =
        (type & 0xF0) == MB_ICONINFORMATION ? QMessageBox::Information : QMessageBox::Warning;
    const bool question = (type & 0x0F) == MB_YESNO;
    QMessageBox box(icon, QCoreApplication::applicationName(), QString::fromUtf8(textUtf8.c_str()),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
    // Enter takes the offer; Esc and the close box are No.
    if (question)
        box.setDefaultButton(QMessageBox::Yes);
    // The user reads the box with the normal arrow; a busy cursor returns after it.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int pressed = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    if (!question)
        return IDOK;
    return pressed == QMessageBox::Yes ? IDYES : IDNO;
}
}  // namespace

void SetApplicationNameFromExecutable()
{
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

void InstallQtPlatform()
{
    SetAppMessageBoxHandler(&ShowMessageBox);
    BusyCursorHooks hooks;
    hooks.begin = [] { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); };
    hooks.end = [] { QApplication::restoreOverrideCursor(); };
    hooks.restore = [] {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    };
    SetBusyCursorHooks(std::move(hooks));
}

bool InstallQtTranslation()
{
    // Owned by the application, so it lives as long as the texts it gives.
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(QString::fromLatin1(TRANSLATOR_NAME));
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    if (ShownLanguage() == TextLanguage::English)
        QCoreApplication::removeTranslator(translator);
    return true;
}

void ShowQtTranslation(TextLanguage language)
{
    const QObject* app = QCoreApplication::instance();
    for (QTranslator* translator : app->findChildren<QTranslator*>(QString::fromLatin1(TRANSLATOR_NAME))) {
        // Installing one already installed only moves it to the front.
        if (language == TextLanguage::English)
            QCoreApplication::removeTranslator(translator);
        else
            QCoreApplication::installTranslator(translator);
    }
}
