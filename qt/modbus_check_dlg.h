#pragma once
// The MODBUS check window on Qt: not modal, beside the configuration window,
// the controls of window/modbus_check_view.h placed in dialog units, a
// table of results and a status line. It only draws; its controls and timer
// call the window's logic back (window/modbus_check_controls.h).
#include <QDialog>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "window/modbus_check_controls.h"
#include "window/modbus_check_view.h"

class CKT5530Dlg;
class QComboBox;
class QLabel;
class QTableWidget;

class CModbusCheckDlg : public QDialog, public CModbusCheckControls {
    Q_OBJECT
public:
    // logic: the window's logic, or nullptr once it has gone.
    CModbusCheckDlg(QWidget* parent, std::function<CKT5530Dlg*()> logic);

    // A control by its ID; nullptr for an unknown ID.
    QWidget* Control(int id) const;
    QTableWidget* Table() const { return m_table; }
    // The timer that drives the polling.
    const QTimer& PollTimer() const { return m_timer; }

    // CModbusCheckControls
    void Show() override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    bool GetCheck(int id) const override;
    void SetCheck(int id, bool checked) override;
    void EnableWindow(int id, bool enable) override;
    void FocusAndSelect(int id) override;
    void ShowTable(const ModbusCheckTable& table) override;
    void StartPollTimer(int ms) override;
    void StopPollTimer() override;
    void ShowTexts() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void Call(void (CKT5530Dlg::*handler)());
    QComboBox* List(int id) const;

    std::function<CKT5530Dlg*()> m_logic;
    std::map<int, QWidget*> m_controls;
    std::vector<std::pair<QLabel*, TextKey>> m_labels;
    QTableWidget* m_table = nullptr;
    QTimer m_timer;
    bool m_bPlaced = false;
};
