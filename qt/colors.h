#pragma once
// The window's colours (window/dlg_colors.h) as the Qt controls use them.
#include <QColor>

#include "window/dlg_colors.h"

// The name the controls' colour setters use, as on the original platform.
using COLORREF = DlgColor;

inline QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
