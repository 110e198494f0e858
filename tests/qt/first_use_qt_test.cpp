// The way a newcomer finds the gateway in the real Qt window, offscreen: a
// read at the wrong speed names the finder and where the menu is, the finder
// is offered with the port open, and its Yes opens the port and reads; a
// greyed entry says in its tooltip what it waits for.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPushButton>
#include <QThread>
#include <QToolTip>

#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window_harness.h"

namespace {

QAction* Entry(CKT5530Wnd& dlg, TextKey text)
{
    for (QAction* action : dlg.GetSystemMenu()->actions())
        if (!action->isSeparator() && action->data().toInt() == static_cast<int>(text))
            return action;
    return nullptr;
}

// The tooltip the opened menu shows when the pointer rests on entry ("" for none).
std::string TooltipShownOver(QMenu& menu, QAction* entry)
{
    menu.popup(QPoint(10, 10));
    const QRect r = menu.actionGeometry(entry);
    QHelpEvent event(QEvent::ToolTip, r.center(), menu.mapToGlobal(r.center()));
    QApplication::sendEvent(&menu, &event);
    const std::string shown = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    // The tooltip fades out on a timer: wait until it is gone, so that the
    // next look sees only what that entry shows.
    QToolTip::hideText();
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    menu.hide();
    return shown;
}
}  // namespace

TEST(QtFirstUse, GreyedEntriesSayInTheirTooltipWhatTheyWaitFor)
{
    SimProcess sim({});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});
    QMenu* menu = dlg.GetSystemMenu();
    EXPECT_TRUE(menu->toolTipsVisible());
    QAction* scan = Entry(dlg, TextKey::MenuScanGateway);
    QAction* save = Entry(dlg, TextKey::MenuSaveParams);
    QAction* load = Entry(dlg, TextKey::MenuLoadParams);
    ASSERT_TRUE(scan && save && load);

    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    emit menu->aboutToShow();
    EXPECT_TRUE(scan->isEnabled()) << "offered with the port open";
    EXPECT_EQ(TooltipShownOver(*menu, scan), "");
    for (QAction* entry : {save, load}) {
        EXPECT_FALSE(entry->isEnabled());
        EXPECT_EQ(entry->toolTip().toStdString(), "先读取参数");
        EXPECT_EQ(TooltipShownOver(*menu, entry), "先读取参数");
        // The entry keeps its text: the condition is in the tooltip.
        EXPECT_FALSE(entry->text().contains(QStringLiteral("（")));
    }

    Button(dlg, IDC_READ).click();
    ASSERT_TRUE(dlg.Logic().ParamsRead());
    emit menu->aboutToShow();
    for (QAction* entry : {save, load}) {
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_FALSE(entry->toolTip().contains(QStringLiteral("先读取参数"))) << "the tooltip goes with the grey";
        EXPECT_EQ(TooltipShownOver(*menu, entry), "");
    }

    // Closed again, in English.
    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(h.TriggerMenuEntry("English"));
    emit menu->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->toolTip().toStdString(), "Read the parameters first");
}

// The whole way: the port opened at the wrong speed, a read that fails and
// says where to look, the finder chosen from the right-click menu with the
// port still open, and its Yes.
TEST(QtFirstUse, WrongSpeedReadLeadsToTheFinderWhoseYesReads)
{
    SimProcess sim({"--baud", "19200"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start("PCBaud=4800\n", {sim.path()});
    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    Button(dlg, IDC_READ).click();
    EXPECT_EQ(h.messages.texts(),
              std::vector<std::string>{"数据接收错误（CRC错误）！\nPC串口的波特率或停止位可能与网关不一致：右键单击窗口，"
                                       "选择“搜索网关...”可以找到网关的设置。"});
    h.messages.clear();

    h.messages.answerQuestionsWith(IDYES);
    ASSERT_TRUE(h.TriggerMenuEntry("搜索网关..."));
    ASSERT_EQ(h.messages.texts().size(), 2u);
    EXPECT_EQ(h.messages.messages()[0].type, MB_ICONINFORMATION | MB_YESNO);
    EXPECT_EQ(h.messages.texts()[0].rfind("找到网关！\n", 0), 0u);
    EXPECT_EQ(h.messages.texts()[1], "参数读取完成！");
    EXPECT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    EXPECT_EQ(dlg.Logic().SerialPort().m_dwBaudRate, 19200u);
    EXPECT_EQ(Button(dlg, IDC_OPEN_PORT).text().toStdString(), "关闭端口");
    EXPECT_FALSE(h.List(IDC_PC_BAUD).isEnabled());
    EXPECT_EQ(h.Shown8(IDC_PC_BAUD), "19200");
    EXPECT_TRUE(dlg.Logic().ParamsRead());
}
