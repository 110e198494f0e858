#include "qt/color_group_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

CColorGroupBox::CColorGroupBox(QWidget* parent) : QWidget(parent), m_font("Microsoft Sans Serif")
{
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPointSize(10);
    // The box only frames other controls: clicks inside it belong to them,
    // and it stays beneath them whatever order the window creates them in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (parent)
        lower();
}

void CColorGroupBox::setTitle(const QString& title)
{
    m_title = title;
    update();
}

bool CColorGroupBox::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange && parentWidget())
        lower();
    return QWidget::event(e);
}

QColor CColorGroupBox::ParentBackground() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return palette().color(QPalette::Window);
    // The colour the parent really paints at its (1, 1): render that one
    // pixel of the parent alone (no children, so no recursion into us).
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(parent->palette().color(parent->backgroundRole()));
    const_cast<QWidget*>(parent)->render(&pixel, QPoint(), QRegion(1, 1, 1, 1),
                                         QWidget::DrawWindowBackground);
    return pixel.pixelColor(0, 0);
}

void CColorGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm = p.fontMetrics();
    const int cell = fm.ascent() + fm.descent();
    const int top = cell / 2;

    // A 1-pixel rectangle from (0, top) to (right - 1, bottom - 1), not filled.
    p.setPen(QPen(ToQColor(m_crFrame), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, top, width() - 1, height() - 1 - top);

    if (m_title.isEmpty())
        return;
    // Opaque caption cell on the window's colour hides the top edge behind it.
    const QRect cellRect(10, 0, fm.horizontalAdvance(m_title), cell);
    p.fillRect(cellRect, ParentBackground());
    p.setPen(Qt::black);
    p.drawText(10, fm.ascent(), m_title);
}
