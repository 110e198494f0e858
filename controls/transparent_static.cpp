/*
 * Paints a label's text without a background; each setter stores its value, redraws and returns
 * the label for chaining.
 */
#include "controls/transparent_static.h"

#include <QPainter>

CTransparentStatic::CTransparentStatic(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

CTransparentStatic& CTransparentStatic::SetLabelText(const QString& text)
{
    setText(text);
    RedrawOverParent();
    return *this;
}

CTransparentStatic& CTransparentStatic::SetLabelFont(int height, const QString& faceName)
{
    m_font = QFont(faceName);
    // The sign is dropped: -16 and 16 both give 16 pixels, and 0 falls back to 12.
    m_font.setPixelSize(height < 0 ? -height : (height > 0 ? height : 12));
    m_bOwnFont = true;
    RedrawOverParent();
    return *this;
}

CTransparentStatic& CTransparentStatic::SetLabelColor(COLORREF colour)
{
    m_crText = colour;
    RedrawOverParent();
    return *this;
}

void CTransparentStatic::RedrawOverParent()
{
    repaint();
    // The parent repaints the area beneath, or the old text would show through the new.
    if (parentWidget())
        parentWidget()->repaint(geometry());
}

void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Until SetLabelFont is called, the painter keeps the widget's font.
    if (m_bOwnFont)
        p.setFont(m_font);
    p.setPen(ToQColor(m_crText));
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop, text());
}
