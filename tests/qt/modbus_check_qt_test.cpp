// The Qt MODBUS check window, offscreen: opened from the window menu beside
// the configuration window without blocking it, one read filling the table
// with the form's float format marked, polling on its real timer until Stop,
// and English after the switch. With KT_CHECK_SCREENSHOT set it saves a
// picture of the window there (the README's picture), with
// KT_CHECK_SCREENSHOT_EN one of the English window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>

#include "modbus/register_values.h"
#include "qt/modbus_check_dlg.h"
#include "support/register_server.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/modbus_check_view.h"
#include "window_harness.h"

namespace {
// Channel 1..3's values as the gateway sends them in the CDAB order.
std::vector<std::uint16_t> CdabRegisters()
{
    std::vector<std::uint16_t> registers;
    for (float value : {4.25f, 12.5f, -3.0f}) {
        std::uint16_t first = 0, second = 0;
        FloatToPair(value, FloatOrder::Cdab, first, second);
        registers.push_back(first);
        registers.push_back(second);
    }
    return registers;
}

QString Header(QTableWidget& table, int column) { return table.horizontalHeaderItem(column)->text(); }

int ColumnNamed(QTableWidget& table, const char* name)
{
    for (int c = 0; c < table.columnCount(); ++c)
        if (Header(table, c) == QString::fromUtf8(name))
            return c;
    return -1;
}

void Click(CModbusCheckDlg& check, int id) { static_cast<QPushButton*>(check.Control(id))->click(); }
QString ShownText(CModbusCheckDlg& check, int id) { return QString::fromStdString(check.GetText(id)); }
}  // namespace

TEST(QtModbusCheck, MenuEntryOpensTheCheckBesideTheWindowAndAReadFillsTheTable)
{
    RegisterServer server(CdabRegisters());
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {server.path()});
    ASSERT_TRUE(h.Select(IDC_PC_BAUD, "9600"));
    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    ASSERT_TRUE(h.Select(IDC_RS485_BAUD, "19200"));
    ASSERT_TRUE(h.Select(IDC_RS485_PARITY, "None"));
    ASSERT_TRUE(h.Select(IDC_RS485_STOPBITS, "1bit"));
    h.SetEdit(IDC_RS485_ADDR, "1");
    h.List(IDC_FLOAT_FORMAT).setCurrentIndex(static_cast<int>(FloatOrder::Cdab));
    EXPECT_EQ(dlg.ModbusCheckDialog(), nullptr) << "nothing opens on its own";

    ASSERT_TRUE(h.TriggerMenuEntry("MODBUS检查..."));
    CModbusCheckDlg* check = dlg.ModbusCheckDialog();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(check->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(check->windowTitle(), QString::fromUtf8("MODBUS检查"));
    EXPECT_GT(check->frameGeometry().left(), dlg.frameGeometry().right()) << "beside the window, not over it";
    EXPECT_EQ(ShownText(*check, IDC_CHECK_BAUD), "19200") << "the form's RS485 section";
    EXPECT_EQ(static_cast<QPushButton*>(check->Control(IDC_CHECK_READ_ONCE))->text(), QString::fromUtf8("读一次"));

    static_cast<QLineEdit*>(check->Control(IDC_CHECK_COUNT))->setText("6");
    Click(*check, IDC_CHECK_READ_ONCE);
    EXPECT_TRUE(h.messages.texts().empty()) << h.messages.texts()[0];
    EXPECT_EQ(server.RequestRates(), std::vector<unsigned>{19200});
    QTableWidget& table = *check->Table();
    ASSERT_EQ(table.rowCount(), 6);
    EXPECT_EQ(table.item(0, 0)->text(), "40001");
    const int chosen = ColumnNamed(table, "浮点 CDAB（表单所选）");
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(table.item(0, chosen)->text(), "4.25");
    EXPECT_EQ(table.item(2, chosen)->text(), "12.5");
    EXPECT_EQ(table.item(4, chosen)->text(), "-3");
    EXPECT_TRUE(table.horizontalHeaderItem(chosen)->font().bold());
    EXPECT_NE(table.item(0, chosen)->background(), table.item(0, chosen - 1)->background());
    EXPECT_TRUE(ShownText(*check, IDC_CHECK_STATUS).endsWith(QString::fromUtf8("正常应答，6 个寄存器")))
        << ShownText(*check, IDC_CHECK_STATUS).toStdString();
    EXPECT_EQ(dlg.Logic().SerialPort().m_dwBaudRate, 9600u) << "the port's own line back";

    if (const char* picture = std::getenv("KT_CHECK_SCREENSHOT")) {
        static_cast<QCheckBox*>(check->Control(IDC_CHECK_UNSIGNED32))->click();
        check->resize(check->width() + check->width() / 3, check->height());
        QApplication::processEvents();
        EXPECT_TRUE(check->grab().save(QString::fromUtf8(picture)));
        static_cast<QCheckBox*>(check->Control(IDC_CHECK_UNSIGNED32))->click();
    }

    // Polling on the window's own timer, every 100 ms, until Stop.
    static_cast<QLineEdit*>(check->Control(IDC_CHECK_INTERVAL))->setText("100");
    Click(*check, IDC_CHECK_START_POLL);
    EXPECT_TRUE(dlg.Logic().ModbusCheckPolling());
    EXPECT_FALSE(check->Control(IDC_CHECK_READ_ONCE)->isEnabled());
    QElapsedTimer waited;
    waited.start();
    while (server.RequestRates().size() < 4 && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(server.RequestRates().size(), 4u);
    Click(*check, IDC_CHECK_STOP_POLL);
    EXPECT_FALSE(dlg.Logic().ModbusCheckPolling());
    EXPECT_FALSE(check->PollTimer().isActive());
    EXPECT_TRUE(check->Control(IDC_CHECK_READ_ONCE)->isEnabled());
    EXPECT_TRUE(h.messages.texts().empty());

    // English: the window's texts and the table's headers at once.
    ASSERT_TRUE(h.TriggerMenuEntry("English"));
    EXPECT_EQ(check->windowTitle(), "MODBUS check");
    EXPECT_EQ(static_cast<QPushButton*>(check->Control(IDC_CHECK_READ_ONCE))->text(), "Read once");
    EXPECT_EQ(ColumnNamed(table, "Float CDAB (form)"), chosen);
    EXPECT_EQ(static_cast<QComboBox*>(check->Control(IDC_CHECK_FUNCTION))->currentText(),
              "03 Read holding registers");
    EXPECT_TRUE(ShownText(*check, IDC_CHECK_STATUS).endsWith("Answered, 6 registers"));
    if (const char* picture = std::getenv("KT_CHECK_SCREENSHOT_EN")) {
        EXPECT_TRUE(check->grab().save(QString::fromUtf8(picture)));
    }
    // And back: Qt's own Chinese texts return for the tests after this one.
    ASSERT_TRUE(h.TriggerMenuEntry("中文"));
    EXPECT_EQ(check->windowTitle(), QString::fromUtf8("MODBUS检查"));

    // Closing only hides it; the entry shows the same window again.
    check->close();
    EXPECT_FALSE(check->isVisible());
    ASSERT_TRUE(h.TriggerMenuEntry("MODBUS检查..."));
    EXPECT_EQ(dlg.ModbusCheckDialog(), check);
    EXPECT_TRUE(check->isVisible());
}

// Closing the window while it polls stops the polling.
TEST(QtModbusCheck, ClosingTheWindowStopsThePolling)
{
    RegisterServer server(CdabRegisters());
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {server.path()});
    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    ASSERT_TRUE(h.TriggerMenuEntry("MODBUS检查..."));
    CModbusCheckDlg* check = dlg.ModbusCheckDialog();
    ASSERT_NE(check, nullptr);
    // The form's defaults may leave no rate: the PC port's then.
    static_cast<QComboBox*>(check->Control(IDC_CHECK_BAUD))->setCurrentText(h.Shown(IDC_PC_BAUD));
    static_cast<QLineEdit*>(check->Control(IDC_CHECK_ADDR))->setText("1");
    Click(*check, IDC_CHECK_START_POLL);
    ASSERT_TRUE(dlg.Logic().ModbusCheckPolling()) << (h.messages.texts().empty() ? "" : h.messages.texts()[0]);
    EXPECT_TRUE(check->PollTimer().isActive());
    check->close();
    EXPECT_FALSE(dlg.Logic().ModbusCheckPolling());
    EXPECT_FALSE(check->PollTimer().isActive());
}
