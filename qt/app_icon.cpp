#include "qt/app_icon.h"

// Resources compiled into a static library are not registered by themselves.
static void RegisterResources()
{
    Q_INIT_RESOURCE(kt5530);
}

QIcon KtAppIcon()
{
    static const bool registered = (RegisterResources(), true);
    (void)registered;
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/kt5530/icons/kt5530-%1.png").arg(size), QSize(size, size));
    return icon;
}
