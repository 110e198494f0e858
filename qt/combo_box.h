#pragma once
// A drop-down list as the window uses it: never editable, and the mouse
// wheel changes it only while it has the keyboard focus, so scrolling over
// the window never changes a value the user is not working on.
#include <QComboBox>

class CComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
