/*
 * Draws a titled frame by hand, the title sitting astride the top edge.
 */
#include "controls/color_group_box.h"

#include <QPainter>

CColorGroupBox::CColorGroupBox(QWidget* parent) : QWidget(parent), m_font("Microsoft Sans Serif")
{
    m_font.setPointSize(10);
}

void CColorGroupBox::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void CColorGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const int cell = p.fontMetrics().height();
    p.setPen(ToQColor(m_crFrame));
    p.setBrush(Qt::NoBrush);
    // The outline reaches one pixel past the size given, hence the minus ones. With a 16-pixel
    // cell the top edge lies at 8.
    p.drawRect(0, cell / 2, width() - 1, height() - 1 - cell / 2);
    const QRect text = p.fontMetrics().boundingRect(m_title).translated(10, p.fontMetrics().ascent());
    // Blanks the frame behind the title, so it follows drawRect.
    p.fillRect(QRect(10, 0, text.width(), cell), ToQColor(CLR_WINDOW_BACKGROUND));
    p.setPen(Qt::black);
    p.drawText(10, p.fontMetrics().ascent(), m_title);
}
