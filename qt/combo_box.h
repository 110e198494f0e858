#pragma once
// A drop-down list as the window uses it: never editable, and the mouse
// wheel changes it only while it has the keyboard focus, so scrolling over
// the window never changes a value the user is not working on. A list may
// also show a note after each item while it is open (the port list says what
// each port is); the closed list and every item text stay bare.
#include <QComboBox>

class CComboBox : public QComboBox {
    Q_OBJECT
public:
    // The item data role that holds an item's note.
    static constexpr int NoteRole = Qt::UserRole + 1;

    explicit CComboBox(QWidget* parent = nullptr);

    // The opened list shows each item's note after its text.
    void ShowItemNotes();
    // An item as the opened list shows it: its text, then its note if any.
    static QString OpenedText(const QModelIndex& index);
    void showPopup() override;
    // Whether the list is open now.
    bool IsDroppedDown() const;

signals:
    // Right before the list opens; a handler may change the items.
    void aboutToDropDown();
    // The opened list has closed, however it closed (an item chosen, Esc, a
    // click elsewhere). A chosen item is set only after this signal: a
    // handler that changes the items must wait for the event loop.
    void closedUp();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_bNotes = false;
};
