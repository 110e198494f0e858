#pragma once
// A label that draws only its text over the window beneath it.
#include <QLabel>

#include "controls/colors.h"

class CTransparentStatic : public QLabel {
    Q_OBJECT
public:
    explicit CTransparentStatic(QWidget* parent = nullptr);

    CTransparentStatic& SetLabelText(const QString& text);
    CTransparentStatic& SetLabelFont(int height, const QString& faceName);
    CTransparentStatic& SetLabelColor(COLORREF colour);
    void RedrawOverParent();

    COLORREF m_crText = 0;  // black until SetLabelColor

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    bool m_bOwnFont = false;
};
