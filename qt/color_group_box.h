#pragma once
// Group box painted by itself: grey frame from half the caption height down,
// caption in its own 10 pt font on a patch of the window's background colour,
// nothing inside the frame.
#include <QFont>
#include <QWidget>

#include "qt/colors.h"

class CColorGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit CColorGroupBox(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    const QFont& CaptionFont() const { return m_font; }

    COLORREF m_crFrame = CLR_GROUP_FRAME;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ParentBackground() const;

    QString m_title;
    QFont m_font;
};
