/*
 * Builds a window with a read-only text over two buttons and keeps m_lineCount equal to the number
 * of lines the text shows. SetLines replaces the whole text, while UpdateLines edits it at both
 * ends and falls back to SetLines when no old line stays. The count is kept apart because an empty
 * text and a single empty line look the same in the widget. An entry must hold no line break of
 * its own, or the count and the text's blocks would part.
 */
#include "qt/traffic_dlg.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "qt/dialog_units.h"
#include "window/traffic_view.h"

namespace {
// No line end follows the last line, so n lines make n blocks.
QString Joined(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    return list.join(QLatin1Char('\n'));
}

// An unknown id gets the first row, so the reference is valid in either case.
const TrafficRow& Row(int id)
{
    for (const TrafficRow& row : TRAFFIC_CONTROLS)
        if (row.id == id)
            return row;
    return TRAFFIC_CONTROLS[0];
}
}  // namespace

CTrafficDlg::CTrafficDlg(QWidget* parent, std::function<void()> onClear, std::function<void()> onSave)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setModal(false);
    setObjectName(QStringLiteral("TrafficDlg"));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("IDC_%1").arg(IDC_TRAFFIC_LIST));
    m_text->setReadOnly(true);
    // Nothing here is ever undone; a history of every line added and dropped
    // would grow without bound while the window is open.
    m_text->setUndoRedoEnabled(false);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Hex columns line up in a fixed-pitch font.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_clear = new QPushButton(this);
    m_save = new QPushButton(this);
    // Must follow the creation of both buttons, since it sets their texts.
    ShowTexts();
    for (QPushButton* button : {m_clear, m_save}) {
        // Enter in the text must not press a button.
        button->setAutoDefault(false);
        button->setObjectName(QStringLiteral("IDC_%1").arg(button == m_clear ? IDC_TRAFFIC_CLEAR : IDC_TRAFFIC_SAVE));
    }
    // Called without a test, so both callbacks must hold a function.
    connect(m_clear, &QPushButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
    connect(m_save, &QPushButton::clicked, this, [onSave = std::move(onSave)] { onSave(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    const DialogBaseUnits units = DialogBaseUnitsOf(font());
    resize(DialogUnitsToPixels(units, 0, 0, TRAFFIC_WIDTH_DU, TRAFFIC_HEIGHT_DU).size());
}

void CTrafficDlg::SetLines(const std::vector<std::string>& lines)
{
    m_text->setPlainText(Joined(lines));
    m_lineCount = lines.size();
    ScrollToEnd();
}

void CTrafficDlg::UpdateLines(std::size_t dropped, const std::vector<std::string>& added)
{
    // The last line has no block after it for the cursor below to move to, so dropping all lines
    // needs a fresh text. An empty window comes here too, even with dropped at 0.
    if (dropped >= m_lineCount) {
        SetLines(added);
        return;
    }
    if (dropped > 0) {
        // The first `dropped` lines with their line ends.
        QTextCursor cursor(m_text->document());
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, static_cast<int>(dropped));
        cursor.removeSelectedText();
        // Cannot wrap, as dropped is below the count here. With 5 lines, 2 dropped and 1 added,
        // the count goes 5, 3, 4.
        m_lineCount -= dropped;
    }
    if (!added.empty()) {
        m_text->appendPlainText(Joined(added));
        m_lineCount += added.size();
    }
    ScrollToEnd();
}

QStringList CTrafficDlg::Lines() const
{
    // Splitting an empty text would give one empty line instead of none.
    return m_lineCount == 0 ? QStringList() : m_text->toPlainText().split(QLatin1Char('\n'));
}

QPushButton* CTrafficDlg::Button(int id) const
{
    return id == IDC_TRAFFIC_CLEAR ? m_clear : id == IDC_TRAFFIC_SAVE ? m_save : nullptr;
}

void CTrafficDlg::ScrollToEnd()
{
    QScrollBar* bar = m_text->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void CTrafficDlg::ShowTexts()
{
    // The member Text() hides the global function of that name, hence the leading colons.
    setWindowTitle(QString::fromUtf8(::Text(TextKey::TrafficCaption)));
    m_clear->setText(QString::fromUtf8(::Text(Row(IDC_TRAFFIC_CLEAR).text)));
    m_save->setText(QString::fromUtf8(::Text(Row(IDC_TRAFFIC_SAVE).text)));
}
