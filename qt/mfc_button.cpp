#include "qt/mfc_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Edge colours of the raised frame: light above and left, dark below and right.
constexpr COLORREF EDGE_LIGHT = DlgRgb(255, 255, 255);
constexpr COLORREF EDGE_DARK = DlgRgb(64, 64, 64);
constexpr COLORREF TEXT_DISABLED = DlgRgb(128, 128, 128);

// Two-pixel bevel; `sunken` swaps the light and dark sides.
void DrawEdge(QPainter& p, const QRect& r, const QColor& face, bool sunken)
{
    const QColor outerLight = ToQColor(EDGE_LIGHT), outerDark = ToQColor(EDGE_DARK);
    const QColor innerLight = face.lighter(115), innerDark = face.darker(140);
    auto frame = [&p](const QRect& f, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(f.left(), f.bottom() - 1, f.left(), f.top());
        p.drawLine(f.left(), f.top(), f.right() - 1, f.top());
        p.setPen(bottomRight);
        p.drawLine(f.right(), f.top(), f.right(), f.bottom());
        p.drawLine(f.left(), f.bottom(), f.right(), f.bottom());
    };
    if (sunken) {
        frame(r, outerDark, outerLight);
        frame(r.adjusted(1, 1, -1, -1), innerDark, innerLight);
    } else {
        frame(r, outerLight, outerDark);
        frame(r.adjusted(1, 1, -1, -1), innerLight, innerDark);
    }
}

}  // namespace

CMFCButton::CMFCButton(QWidget* parent) : QPushButton(parent) {}

void CMFCButton::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    update();
}

void CMFCButton::SetFaceColor(COLORREF colour, bool bRepaint)
{
    m_crFace = colour;
    if (bRepaint)
        repaint();
    else
        update();
}

void CMFCButton::paintEvent(QPaintEvent*)
{
    const QColor textColour = isEnabled() ? ToQColor(m_crText) : ToQColor(TEXT_DISABLED);
    const bool sunken = isDown() || isChecked();
    const QRect r = rect();

    if (!m_bDontUseWinXPTheme) {
        // Themed: the style draws the face and frame, the text keeps our colour.
        QStylePainter sp(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        sp.drawControl(QStyle::CE_PushButtonBevel, opt);
        opt.palette.setColor(QPalette::ButtonText, textColour);
        sp.drawControl(QStyle::CE_PushButtonLabel, opt);
        return;
    }

    // Drawn by ourselves, ignoring style and palette, so the face colour shows
    // under every style, theme and style sheet.
    QPainter p(this);
    const QColor face = ToQColor(m_crFace);
    if (!m_bTransparent)
        p.fillRect(r, face);
    QRect edge = r;
    if (isDefault()) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        edge = r.adjusted(1, 1, -1, -1);
    }
    DrawEdge(p, edge, face, sunken);

    QRect textRect = edge.adjusted(2, 2, -2, -2);
    if (sunken)
        textRect.translate(1, 1);
    p.setFont(font());
    p.setPen(textColour);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QPen dots(textColour, 1, Qt::DotLine);
        p.setPen(dots);
        p.drawRect(edge.adjusted(3, 3, -4, -4));
    }
}
