/*
 * Supplies an empty icon; no picture is loaded or drawn.
 */
#include "controls/app_icon.h"

QIcon KtAppIcon()
{
    return QIcon();
}
