// The configuration tool: one modal window; the settings are written back
// when it is destroyed, right before the program ends.
#include <QApplication>
#include <QSocketNotifier>
#include <memory>

#include "platform/quit_signals.h"
#include "platform/std_descriptors.h"
#include "qt/app_icon.h"
#include "qt/kt5530_wnd.h"
#include "qt/qt_platform.h"

int main(int argc, char* argv[])
{
    // Before the quit signals' pipe or anything else takes a descriptor: a
    // closed 0..2 must not be handed out.
    if (!EnsureStdDescriptorsOpen())
        return 1;
    // Caught from the start, so a signal never ends the program unsaved.
    const int quitFd = InstallQuitSignals();
    QApplication app(argc, argv);
    SetApplicationNameFromExecutable();
    QApplication::setWindowIcon(KtAppIcon());
    InstallQtPlatform();
    // Without Qt's translation its own buttons stay English: nothing to warn about.
    InstallQtTranslation();
    int quitSignal = 0;
    {
        CKT5530Wnd dlg;
        // A quit signal ends the window as its exit button does.
        std::unique_ptr<QSocketNotifier> notifier;
        if (quitFd >= 0) {
            notifier = std::make_unique<QSocketNotifier>(quitFd, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, &dlg, [&] {
                const int sig = TakeQuitSignal();
                if (sig != 0 && quitSignal == 0) {
                    quitSignal = sig;
                    dlg.Logic().OnCancel();
                }
            });
        }
        dlg.exec();
    }
    if (quitSignal != 0)
        ExitWithSignal(quitSignal);
    return 0;
}
