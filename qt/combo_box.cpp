#include "qt/combo_box.h"

#include <QWheelEvent>

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    // Qt's default (wheel focus) would let the wheel take the focus first
    // and then change the value anyway.
    setFocusPolicy(Qt::StrongFocus);
}

void CComboBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
