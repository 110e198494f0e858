/*
 * Builds and runs the MODBUS check window, passing user actions one way and results the other. Its
 * controls are made from the rows of CHECK_CONTROLS and kept in a map by ID, and the text,
 * selection, check and focus methods go through that map. Clicks, a newly chosen port, the timer
 * and hiding the window are forwarded to handlers of CKT5530Dlg, which the window itself does not
 * interpret. The constructor must set the font before it creates the controls, because their
 * places are computed from it, and the controls must exist before texts are shown or a resize is
 * handled.
 */
#include "qt/modbus_check_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "qt/dialog_units.h"
#include "window/kt5530_dlg.h"

namespace {
// The length is passed along, so the conversion does not stop at a null byte inside the text.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// An unknown ID yields the first row instead of an error, so callers get no sign of a mistyped ID.
const CheckRow& CheckRowById(int id)
{
    for (const CheckRow& row : CHECK_CONTROLS)
        if (row.id == id)
            return row;
    return CHECK_CONTROLS[0];
}

// The chosen float column stands out from the others.
const QColor CHOSEN_COLUMN(0xFF, 0xF2, 0xB3);
}  // namespace

// The logic comes as a function, not a pointer, and is asked for anew at each event, so this
// window never holds on to a logic object that may be gone.
CModbusCheckDlg::CModbusCheckDlg(QWidget* parent, std::function<CKT5530Dlg*()> logic)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_logic(std::move(logic))
{
    setModal(false);
    setObjectName(QStringLiteral("ModbusCheckDlg"));
    // Dialog units are measured from the font, so a font set after CreateControls would leave the
    // controls placed for the wrong text size.
    QFont small = font();
    small.setPointSize(CHECK_FONT_POINTS);
    setFont(small);
    CreateControls();
    ShowTexts();
    // One start gives one timeout: polling goes on only if StartPollTimer is called again after
    // each tick.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Call(&CKT5530Dlg::OnModbusCheckTimer); });
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    resize(DialogUnitsToPixels(units, 0, 0, CHECK_WIDTH_DU, CHECK_HEIGHT_DU).size());
}

// Does nothing when there is no getter or it returns null, so events that arrive while no logic
// exists are dropped.
void CModbusCheckDlg::Call(void (CKT5530Dlg::*handler)())
{
    if (CKT5530Dlg* logic = m_logic ? m_logic() : nullptr)
        (logic->*handler)();
}

void CModbusCheckDlg::CreateControls()
{
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    for (const CheckRow& row : CHECK_CONTROLS) {
        QWidget* control = nullptr;
        QRect place = DialogUnitsToPixels(units, row.x, row.y, row.w, row.h);
        switch (row.kind) {
        case CheckKind::Label:
        case CheckKind::Status: {
            auto* label = new QLabel(this);
            // Captions are remembered with their text key so that ShowTexts can fill them in; the
            // status line is left out because its text arrives through SetText.
            if (row.kind == CheckKind::Label)
                m_labels.emplace_back(label, row.text);
            control = label;
            break;
        }
        case CheckKind::List: {
            auto* list = new QComboBox(this);
            for (int i = 0; i < CheckItemCount(row.items); ++i)
                list->addItem(Q(CheckItemText(row.items, i)));
            // The table's height is replaced by the one the current style wants for a closed list.
            place.setHeight(list->sizeHint().height());
            control = list;
            break;
        }
        case CheckKind::Edit: control = new QLineEdit(this); break;
        case CheckKind::CheckBox: {
            auto* box = new QCheckBox(this);
            // Qt emits clicked for the user's action but not for setChecked, so SetCheck does not
            // call back into the logic.
            connect(box, &QCheckBox::clicked, this, [this] { Call(&CKT5530Dlg::OnModbusCheckUnsigned32); });
            control = box;
            break;
        }
        case CheckKind::Button: {
            auto* button = new QPushButton(this);
            // Enter in a field must not press a button.
            button->setAutoDefault(false);
            control = button;
            break;
        }
        case CheckKind::Table: {
            m_table = new QTableWidget(this);
            m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_table->verticalHeader()->setVisible(false);
            m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
            control = m_table;
            break;
        }
        }
        control->setGeometry(place);
        // Plain captions share this one ID, so in the map they would overwrite each other; they
        // are reached through m_labels instead.
        if (row.id == IDC_CHECK_LABEL)
            continue;
        control->setObjectName(QStringLiteral("IDC_%1").arg(row.id));
        m_controls[row.id] = control;
    }
    const std::pair<int, void (CKT5530Dlg::*)()> buttons[] = {
        {IDC_CHECK_READ_ONCE, &CKT5530Dlg::OnModbusCheckReadOnce},
        {IDC_CHECK_START_POLL, &CKT5530Dlg::OnModbusCheckStart},
        {IDC_CHECK_STOP_POLL, &CKT5530Dlg::OnModbusCheckStop},
    };
    // The handler is copied into the lambda by an init-capture, since before C++20 a structured
    // binding cannot be captured directly.
    for (const auto& [id, handler] : buttons)
        connect(static_cast<QPushButton*>(m_controls[id]), &QPushButton::clicked, this,
                [this, handler = handler] { Call(handler); });
    // Only the user's choice: the logic's own selections send nothing.
    connect(List(IDC_CHECK_PORT), &QComboBox::activated, this,
            [this] { Call(&CKT5530Dlg::OnModbusCheckPortChanged); });
}

QWidget* CModbusCheckDlg::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

// Null both for an unknown ID and for a control that is not a list.
QComboBox* CModbusCheckDlg::List(int id) const { return qobject_cast<QComboBox*>(Control(id)); }

void CModbusCheckDlg::Show()
{
    // Done once, so a later opening keeps the place the user gave the window. An owner at x 100
    // and 400 wide has right() 499, which puts this window at x 507.
    if (!m_bPlaced && parentWidget()) {
        // Beside the configuration window, to its right, the first time.
        m_bPlaced = true;
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.right() + 8, owner.top());
    }
    show();
    raise();
    activateWindow();
}

int CModbusCheckDlg::GetCurSel(int id) const
{
    const QComboBox* list = List(id);
    return list ? list->currentIndex() : -1;
}

// An index outside the list clears the selection: with three items, 3 becomes -1, just as a
// negative index does.
void CModbusCheckDlg::SetCurSel(int id, int index)
{
    if (QComboBox* list = List(id))
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// Serves edits, lists and labels; an unknown ID or another kind of control gives an empty string.
std::string CModbusCheckDlg::GetText(int id) const
{
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text().toStdString();
    return "";
}

// Lists are not handled here: their text changes only through the selection or the items.
void CModbusCheckDlg::SetText(int id, const std::string& text)
{
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Q(text));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Q(text));
}

bool CModbusCheckDlg::GetCheck(int id) const
{
    auto* box = qobject_cast<QCheckBox*>(Control(id));
    return box && box->isChecked();
}

void CModbusCheckDlg::SetCheck(int id, bool checked)
{
    if (auto* box = qobject_cast<QCheckBox*>(Control(id)))
        box->setChecked(checked);
}

void CModbusCheckDlg::EnableWindow(int id, bool enable)
{
    if (QWidget* control = Control(id))
        control->setEnabled(enable);
}

void CModbusCheckDlg::FocusAndSelect(int id)
{
    QWidget* control = Control(id);
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void CModbusCheckDlg::ShowTable(const ModbusCheckTable& table)
{
    const int columns = static_cast<int>(table.headers.size());
    const int rows = static_cast<int>(table.rows.size());
    m_table->setColumnCount(columns);
    m_table->setRowCount(rows);
    QStringList headers;
    for (const std::string& header : table.headers)
        headers << Q(header);
    // This call also creates the header items, so it must come before the loop that changes their
    // fonts.
    m_table->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < columns; ++c) {
        QTableWidgetItem* head = m_table->horizontalHeaderItem(c);
        QFont font = head->font();
        font.setBold(c == table.chosenColumn);
        head->setFont(font);
    }
    // Items are reused, so a poll keeps the scroll position and the selection.
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string>& cells = table.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            // Null for cells that have just been added by a larger row or column count.
            QTableWidgetItem* item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                              : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
                m_table->setItem(r, c, item);
            }
            const std::size_t at = static_cast<std::size_t>(c);
            // A row shorter than the headers gets empty cells; without this a reused item would go
            // on showing its previous value.
            item->setText(at < cells.size() ? Q(cells[at]) : QString());
            // The empty brush removes the highlight from a column that was chosen earlier.
            item->setBackground(c == table.chosenColumn ? QBrush(CHOSEN_COLUMN) : QBrush());
        }
    }
    m_table->resizeColumnsToContents();
}

// Starting a timer that is already running restarts it with the new interval, so two timeouts
// never overlap.
void CModbusCheckDlg::StartPollTimer(int ms) { m_timer.start(ms); }

void CModbusCheckDlg::StopPollTimer() { m_timer.stop(); }

// Can be run again after a language change: it rewrites captions, buttons and the function list,
// and leaves typed values and the status text alone.
void CModbusCheckDlg::ShowTexts()
{
    setWindowTitle(QString::fromUtf8(::Text(TextKey::CheckCaption)));
    for (const auto& [label, key] : m_labels)
        label->setText(QString::fromUtf8(::Text(key)));
    for (int id : {IDC_CHECK_READ_ONCE, IDC_CHECK_START_POLL, IDC_CHECK_STOP_POLL})
        static_cast<QPushButton*>(m_controls[id])->setText(QString::fromUtf8(::Text(CheckRowById(id).text)));
    static_cast<QCheckBox*>(m_controls[IDC_CHECK_UNSIGNED32])
        ->setText(QString::fromUtf8(::Text(CheckRowById(IDC_CHECK_UNSIGNED32).text)));
    const CheckRow& function = CheckRowById(IDC_CHECK_FUNCTION);
    QComboBox* list = List(IDC_CHECK_FUNCTION);
    // Items are renamed in place rather than cleared and added again, which keeps the current
    // selection.
    for (int i = 0; i < list->count(); ++i)
        list->setItemText(i, Q(CheckItemText(function.items, i)));
}

// Margins are taken from the layout table and held fixed while the window grows. If the layout is
// 400 high with the status line at 380 and the table from 100 to 369, then statusBelow is 20 and
// gap is 11. At a height of 500 the status line moves to 480 and the table becomes 480 - 11 - 100
// = 369 high, so the added height goes to the table.
void CModbusCheckDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The table and the status line take the room the window is given.
    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    const CheckRow& table = CheckRowById(IDC_CHECK_TABLE);
    const CheckRow& status = CheckRowById(IDC_CHECK_STATUS);
    const QRect tablePlace = DialogUnitsToPixels(units, table.x, table.y, table.w, table.h);
    const QRect statusPlace = DialogUnitsToPixels(units, status.x, status.y, status.w, status.h);
    const QRect whole = DialogUnitsToPixels(units, 0, 0, CHECK_WIDTH_DU, CHECK_HEIGHT_DU);
    const int right = whole.width() - tablePlace.right();
    const int statusBelow = whole.height() - statusPlace.top();
    const int gap = statusPlace.top() - tablePlace.bottom();
    const int statusTop = height() - statusBelow;
    Control(IDC_CHECK_STATUS)->setGeometry(statusPlace.left(), statusTop, width() - right - statusPlace.left(),
                                           statusPlace.height());
    m_table->setGeometry(tablePlace.left(), tablePlace.top(), width() - right - tablePlace.left(),
                         statusTop - gap - tablePlace.top());
}

// Spontaneous hide events come from the window system, for example on minimising, and leave the
// poll running.
void CModbusCheckDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Closed by the user (Esc, the close box): a running poll stops.
    if (!event->spontaneous())
        Call(&CKT5530Dlg::OnModbusCheckClosed);
}
