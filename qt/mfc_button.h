#pragma once
// Push button with its own face and text colours, drawn the same under any
// Qt style or desktop theme.
#include <QPushButton>

#include "qt/colors.h"

class CMFCButton : public QPushButton {
    Q_OBJECT
public:
    explicit CMFCButton(QWidget* parent = nullptr);

    // The text keeps this colour in every state but disabled, hover included.
    void SetTextColor(COLORREF colour);
    // bRepaint: paint the new face at once; otherwise at the next paint.
    void SetFaceColor(COLORREF colour, bool bRepaint = true);
    COLORREF GetFaceColor() const { return m_crFace; }
    COLORREF GetTextColor() const { return m_crText; }

    bool m_bTransparent = true;         // styling switches it off: the face is filled
    bool m_bDontUseWinXPTheme = false;  // styling switches it on: the theme does not draw the face

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_crFace = CLR_BUTTON_FACE;
    COLORREF m_crText = 0;
};
