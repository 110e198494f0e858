#include "qt/transparent_static.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

CTransparentStatic::CTransparentStatic(QWidget* parent) : QLabel(parent)
{
    // Never fill a background: the window's own painting shows around the
    // glyphs, and Qt repaints it under the label before every label paint,
    // so a shorter text leaves nothing of a longer one behind.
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
    QFont f(faceName);
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    if (height < 0) {
        f.setPixelSize(-height);
    } else if (height > 0) {
        // Qt sizes a font by its character height; scale it so that the whole
        // cell (ascent + descent) comes to the asked height without exceeding it.
        f.setPixelSize(height);
        const int cell = QFontMetrics(f).height();
        if (cell > 0 && cell != height) {
            int px = qMax(1, (height * height + cell / 2) / cell);
            f.setPixelSize(px);
            while (px > 1 && QFontMetrics(f).height() > height)
                f.setPixelSize(--px);
        }
    } else {
        f.setPixelSize(QFontInfo(font()).pixelSize());
    }
    m_font = f;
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
    // The label is not opaque, so a synchronous repaint of it paints the
    // parent's area under it first, then the text.
    repaint();
}

void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(LabelFont());
    p.setPen(ToQColor(m_crText));
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop, text());
}
