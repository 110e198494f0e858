#pragma once
// The traffic window on Qt: not modal, beside the configuration window, a
// read-only text of one line per frame and the two buttons of
// window/traffic_view.h. It only shows what the logic gives it; its buttons
// call the logic back.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class CTrafficDlg : public QDialog {
    Q_OBJECT
public:
    CTrafficDlg(QWidget* parent, std::function<void()> onClear, std::function<void()> onSave);

    // Shows lines in place of what it showed, scrolled to the last.
    void SetLines(const std::vector<std::string>& lines);
    // Drops the first `dropped` lines, appends `added`, scrolled to the last.
    void UpdateLines(std::size_t dropped, const std::vector<std::string>& added);
    // Caption and button texts in the shown language.
    void ShowTexts();

    // What it shows, a line each.
    QStringList Lines() const;
    QPlainTextEdit* Text() const { return m_text; }
    QPushButton* Button(int id) const;

private:
    void ScrollToEnd();

    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_save = nullptr;
    std::size_t m_lineCount = 0;
};
