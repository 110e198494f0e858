// The configuration tool: one modal window; the settings are written back
// when it is destroyed, right before the program ends.
#include <QApplication>

#include "app/qt_platform.h"
#include "controls/app_icon.h"
#include "window/kt5530_dlg.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetApplicationNameFromExecutable();
    QApplication::setWindowIcon(KtAppIcon());
    InstallQtPlatform();
    {
        CKT5530Dlg dlg;
        dlg.exec();
    }
    return 0;
}
