/*
 * A push button that keeps its two colours and turns them into one style sheet.
 */
#include "controls/mfc_button.h"

CMFCButton::CMFCButton(QWidget* parent) : QPushButton(parent) {}

void CMFCButton::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    ApplyColours();
}

void CMFCButton::SetFaceColor(COLORREF colour, bool bRepaint)
{
    m_crFace = colour;
    ApplyColours();
    if (bRepaint)
        repaint();
}

void CMFCButton::ApplyColours()
{
    // Each sheet replaces the last, so both colours go in every time.
    setStyleSheet(QString("QPushButton { background-color: %1; color: %2; border: 1px solid #808080; }")
                      .arg(ToQColor(m_crFace).name(), ToQColor(m_crText).name()));
}
