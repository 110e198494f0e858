#include <QPainter>

#include "window/kt5530_dlg.h"

void CKT5530Dlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CKT5530Dlg::OnPaint()
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(CLR_WINDOW_BACKGROUND));
}
