#include "qt/combo_box.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {
// Draws an item of the opened list as its text, a gap and its note.
class CNoteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = CComboBox::OpenedText(index);
    }
};
}  // namespace

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    // Qt's default (wheel focus) would let the wheel take the focus first
    // and then change the value anyway.
    setFocusPolicy(Qt::StrongFocus);
}

QString CComboBox::OpenedText(const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString note = index.data(NoteRole).toString();
    return note.isEmpty() ? text : text + QStringLiteral("    ") + note;
}

void CComboBox::ShowItemNotes()
{
    setItemDelegate(new CNoteDelegate(this));
    m_bNotes = true;
}

void CComboBox::showPopup()
{
    emit aboutToDropDown();
    // The opened list is a window of its own; its hiding is the one sign
    // every way of closing it gives.
    view()->window()->installEventFilter(this);
    // Notes make items wider than the closed list: the opened one grows to
    // show them whole.
    if (m_bNotes) {
        QAbstractItemView* list = view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() +
                              2 * list->frameWidth());
    }
    QComboBox::showPopup();
}

bool CComboBox::IsDroppedDown() const { return view()->window()->isVisible(); }

bool CComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == view()->window())
        emit closedUp();
    return QComboBox::eventFilter(watched, event);
}

void CComboBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
