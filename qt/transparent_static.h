#pragma once
// A label that draws only its text over the window beneath it.
#include <QFont>
#include <QLabel>

#include "qt/colors.h"

class CTransparentStatic : public QLabel {
    Q_OBJECT
public:
    explicit CTransparentStatic(QWidget* parent = nullptr);

    // Each of these repaints the label at once.
    CTransparentStatic& SetLabelText(const QString& text);
    // height > 0: character cell height in pixels; height < 0: character height
    // (the cell without its internal leading); 0: the size the label has now.
    CTransparentStatic& SetLabelFont(int height, const QString& faceName);
    CTransparentStatic& SetLabelColor(COLORREF colour);
    // Repaints the label together with the part of the window under it.
    void RedrawOverParent();

    // The font the text is drawn with: the label's own after SetLabelFont,
    // otherwise the one the window gave it.
    QFont LabelFont() const { return m_bOwnFont ? m_font : font(); }

    COLORREF m_crText = 0;  // black until SetLabelColor

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    bool m_bOwnFont = false;
};
