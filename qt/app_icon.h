#pragma once
#include <QIcon>

// The application icon (window, About box, desktop). Registers the
// compiled-in resources on first use.
QIcon KtAppIcon();
