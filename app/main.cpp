// The configuration tool: one modal window; the settings are written back
// when it is destroyed, right before the program ends.
#include <QApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>

#include "platform/quit_signals.h"
#include "platform/std_descriptors.h"
#include "qt/app_icon.h"
#include "qt/kt5530_wnd.h"
#include "qt/qt_platform.h"
#include "window/window_args.h"

namespace {
// --help and --version answer before Qt or the settings file are touched, so
// they need no display and write nothing; in the system's language, as the
// settings that hold the window's own choice are not read for them.
bool AnswerCommandLine(int argc, char* argv[], int& status)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const TextLanguage language =
        QLocale::system().language() == QLocale::Chinese ? TextLanguage::Chinese : TextLanguage::English;
    std::string refused;
    switch (ParseWindowArgs(args, refused)) {
    case WindowStart::Run: return false;
    case WindowStart::Help: std::fputs(WindowHelpText(language).c_str(), stdout); break;
    case WindowStart::Version: std::fputs(WindowVersionText().c_str(), stdout); break;
    case WindowStart::Refused:
        std::fputs(WindowRefusalText(refused, language).c_str(), stderr);
        status = WINDOW_EXIT_USAGE;
        return true;
    }
    status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? WINDOW_EXIT_OK : 1;
    return true;
}
}  // namespace

int main(int argc, char* argv[])
{
    // Before the quit signals' pipe or anything else takes a descriptor: a
    // closed 0..2 must not be handed out.
    if (!EnsureStdDescriptorsOpen())
        return 1;
    int status = 0;
    if (AnswerCommandLine(argc, argv, status))
        return status;
    // Caught from the start, so a signal never ends the program unsaved.
    const int quitFd = InstallQuitSignals();
    // Qt sees no argument: its own options (-platform, -style...) are not
    // the window's; its environment variables still work.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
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
