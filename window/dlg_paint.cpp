#include <QPainter>

#include "window/kt5530_dlg.h"

void CKT5530Dlg::paintEvent(QPaintEvent*) { OnPaint(); }

// One fill of the client area in the window colour: it covers any window size
// and costs no more than copying a prepared picture would, so none is built
// (m_bmpBackground stays empty). Labels and group boxes draw over it without
// backgrounds of their own. The window manager shows the icon of a minimised
// window, so there is nothing to paint then.
void CKT5530Dlg::OnPaint()
{
    m_bBackgroundPending = FALSE;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(CLR_WINDOW_BACKGROUND));
}
