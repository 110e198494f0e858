// The configuration tool: one modal window; the settings are written back
// when it is destroyed, right before the program ends.
#include <QApplication>

#include "qt/app_icon.h"
#include "qt/kt5530_wnd.h"
#include "qt/qt_platform.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetApplicationNameFromExecutable();
    QApplication::setWindowIcon(KtAppIcon());
    InstallQtPlatform();
    {
        CKT5530Wnd dlg;
        dlg.exec();
    }
    return 0;
}
