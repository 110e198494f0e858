// The Qt front end's wiring: the control interface over real widgets, the
// wheel rule of the lists, the focus after start-up, and one read and one
// write through the simulated gateway by clicking the window's buttons.
#include <gtest/gtest.h>

#include <QWheelEvent>

#include "platform/busy_cursor.h"
#include "qt/mfc_button.h"
#include "qt/qt_platform.h"
#include "qt/transparent_static.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window_harness.h"

namespace {

// One notch of the wheel over the middle of a widget.
void Wheel(QWidget& target, int delta)
{
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    // The movement goes in as the angle delta, where 120 is one notch and a negative value turns
    // towards the user, which moves a list to its next item. The pixel delta stays empty, as with
    // an ordinary mouse.
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivered before sendEvent returns, so the caller can check the list on its next line.
    QApplication::sendEvent(&target, &event);
}
}  // namespace

TEST(QtWindow, ListsThroughTheControlInterface)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    CDlgControls& ui = dlg;
    // The same list as a widget, to check that what goes in through the interface arrives in the
    // real control.
    QComboBox& list = h.List(IDC_WORK_MODE);

    ASSERT_EQ(ui.GetCount(IDC_WORK_MODE), 0);
    EXPECT_EQ(ui.AddString(IDC_WORK_MODE, "HART TO MODBUS"), 0);
    // A plain QComboBox makes the first item added to an empty list its current one; the control
    // interface must not let that show.
    EXPECT_EQ(ui.GetCurSel(IDC_WORK_MODE), -1) << "adding to an empty list selects nothing";
    EXPECT_EQ(ui.GetText(IDC_WORK_MODE), "");
    EXPECT_EQ(ui.AddString(IDC_WORK_MODE, "透传模式"), 1);
    ui.SetCurSel(IDC_WORK_MODE, 1);
    EXPECT_EQ(list.currentText().toStdString(), "透传模式");
    EXPECT_EQ(ui.InsertString(IDC_WORK_MODE, 0, "first"), 0);
    // The insertion at 0 pushes "HART TO MODBUS" from 0 to 1 and the selected "透传模式" from 1 to 2,
    // so the index has to move for the choice to stay the same.
    EXPECT_EQ(ui.GetCurSel(IDC_WORK_MODE), 2) << "the selected item stays selected";
    EXPECT_EQ(ui.GetLBText(IDC_WORK_MODE, 0), "first");
    // With three items the last index is 2; 3 is one past the end and gives an empty text rather
    // than an error.
    EXPECT_EQ(ui.GetLBText(IDC_WORK_MODE, 3), "");
    EXPECT_EQ(ui.FindStringExact(IDC_WORK_MODE, "hart to modbus"), 1) << "case does not count";
    EXPECT_EQ(ui.FindStringExact(IDC_WORK_MODE, "HART"), -1) << "the whole text must match";
    EXPECT_EQ(ui.FindStringExact(IDC_WORK_MODE, ""), -1);
    ui.SetCurSel(IDC_WORK_MODE, 3);
    EXPECT_EQ(list.currentIndex(), -1) << "an index outside the list selects nothing";
    ui.ResetContent(IDC_WORK_MODE);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(ui.GetCurSel(IDC_WORK_MODE), -1);
}

TEST(QtWindow, EditsButtonsAndLabelsThroughTheControlInterface)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    CDlgControls& ui = dlg;

    // Chinese and ASCII mixed, so a wrong conversion between the interface's UTF-8 and the
    // widget's QString would show.
    ui.SetText(IDC_DEVICE_ADDR, "十二 12");
    EXPECT_EQ(h.Edit(IDC_DEVICE_ADDR).text().toStdString(), "十二 12");
    EXPECT_EQ(ui.GetText(IDC_DEVICE_ADDR), "十二 12");
    ui.SetFocus(IDC_DEVICE_ADDR);
    ui.SelectAll(IDC_DEVICE_ADDR);
    // focusWidget() names the window's focus child even while the window itself is not active,
    // which hasFocus() would require.
    EXPECT_EQ(dlg.focusWidget(), &h.Edit(IDC_DEVICE_ADDR));
    EXPECT_EQ(h.Edit(IDC_DEVICE_ADDR).selectedText(), h.Edit(IDC_DEVICE_ADDR).text());

    auto& open = static_cast<CMFCButton&>(Button(dlg, IDC_OPEN_PORT));
    ui.SetText(IDC_OPEN_PORT, "关闭端口");
    EXPECT_EQ(open.text().toStdString(), "关闭端口");
    EXPECT_EQ(ui.GetText(IDC_OPEN_PORT), "关闭端口");
    ui.SetFaceColor(IDC_OPEN_PORT, CLR_BUTTON_FACE_OPEN);
    EXPECT_EQ(open.GetFaceColor(), CLR_BUTTON_FACE_OPEN);
    ui.SetTextColor(IDC_OPEN_PORT, CLR_RED);
    EXPECT_EQ(open.GetTextColor(), CLR_RED);

    auto* label = qobject_cast<CTransparentStatic*>(dlg.GetDlgItem(1011));
    // Catches both a missing control and one of another class, since the cast gives null for
    // either.
    ASSERT_NE(label, nullptr);
    ui.SetText(1011, "端口");
    EXPECT_EQ(label->text().toStdString(), "端口");
    ui.SetTextColor(1011, CLR_BLUE);
    EXPECT_EQ(label->m_crText, CLR_BLUE);

    ui.EnableWindow(IDC_PC_BAUD, false);
    EXPECT_FALSE(h.List(IDC_PC_BAUD).isEnabled());
    ui.EnableWindow(IDC_PC_BAUD, true);
    EXPECT_TRUE(h.List(IDC_PC_BAUD).isEnabled());
    ui.ShowWindow(IDC_READ, false);
    // isVisible() also needs the window itself to be shown, which Start has done.
    EXPECT_FALSE(Button(dlg, IDC_READ).isVisible());
    ui.ShowWindow(IDC_READ, true);
    EXPECT_TRUE(Button(dlg, IDC_READ).isVisible());

    // Start-up styled the buttons and the two coloured labels.
    EXPECT_EQ(static_cast<CMFCButton&>(Button(dlg, IDC_READ)).GetFaceColor(), CLR_BUTTON_FACE);
    EXPECT_EQ(static_cast<CMFCButton&>(Button(dlg, IDC_READ)).GetTextColor(), CLR_BUTTON_TEXT);
    EXPECT_EQ(static_cast<CMFCButton&>(Button(dlg, IDC_ADDR_SET)).GetTextColor(), CLR_RED);
    EXPECT_EQ(qobject_cast<CTransparentStatic*>(dlg.GetDlgItem(IDC_LBL_WORK_MODE))->m_crText, CLR_RED);
    EXPECT_EQ(qobject_cast<CTransparentStatic*>(dlg.GetDlgItem(IDC_LBL_BROADCAST))->m_crText, CLR_BLUE);
}

TEST(QtWindow, WheelChangesOnlyTheListWithTheFocus)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    // Keyboard focus is real only in an active window, so the window is shown and activated, and
    // its events are let through, before any hasFocus() check.
    ShowExposed(dlg);
    dlg.activateWindow();
    QCoreApplication::processEvents();
    QComboBox& hart = h.List(IDC_HART_ADDR1);
    QComboBox& other = h.List(IDC_HART_ADDR1 + 1);
    // Item 1 has a neighbour on both sides, so a step in either direction would be noticed.
    hart.setCurrentIndex(1);
    other.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(other.hasFocus());

    // An odd number of notches: if the list did follow the wheel it would go 1, 2, 1, 2 and end
    // off its value, where an even number could cancel out.
    Wheel(hart, -120);
    Wheel(hart, 120);
    Wheel(hart, -120);
    EXPECT_EQ(hart.currentIndex(), 1) << "a list without the focus keeps its value";
    EXPECT_FALSE(hart.hasFocus()) << "the wheel does not take the focus either";
    EXPECT_EQ(hart.focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    hart.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(hart.hasFocus());
    Wheel(hart, -120);
    EXPECT_EQ(hart.currentIndex(), 2) << "with the focus the wheel moves the selection";
}

TEST(QtWindow, FirstControlHasTheFocusAfterStartupEvenAfterARejectedValue)
{
    // The cast gives both entries one type, without which the loop's list could not be deduced.
    // The second start stores 300, above the limit of 247, and so begins with one message.
    for (const char* ini : {static_cast<const char*>(nullptr), "PCAddr=300\n"}) {
        WindowHarness h;
        CKT5530Wnd& dlg = h.Start(ini);
        EXPECT_EQ(h.messages.texts().size(), ini ? 1u : 0u);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(IDCANCEL));
    }
}

TEST(QtWindow, ReadAndWriteThroughTheButtons)
{
    // Declared before the simulator, so the folder with its block file is removed only after the
    // simulator is gone.
    TempDir gateway;
    const std::string blockPath = gateway.file("block.txt");
    // A speed planted on the gateway's side, to be recognised in the form after the read.
    WriteWholeFile(blockPath, "rs232Baud=57600\n");
    SimProcess sim({"--block-file", blockPath});
    ASSERT_TRUE(sim.started()) << sim.stderrText();

    // The busy cursor of the Qt front end; the message boxes are recorded.
    InstallQtPlatform();
    {
    // Made after InstallQtPlatform so that the harness's recorder takes the place of the real
    // message box; a real one would wait for a person inside click(). The inner block ends the
    // window before the handler and hooks are cleared.
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});

    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen) << (h.messages.texts().empty() ? "" : h.messages.texts()[0]);
    EXPECT_EQ(Button(dlg, IDC_OPEN_PORT).text().toStdString(), "关闭端口");
    EXPECT_FALSE(h.List(IDC_PORT).isEnabled());

    Button(dlg, IDC_READ).click();
    // The whole exchange runs inside click(), so the result can be checked without waiting for
    // events.
    ASSERT_EQ(h.messages.texts(), std::vector<std::string>{"参数读取完成！"});
    EXPECT_EQ(h.Shown8(IDC_RS232_BAUD), "57600");
    EXPECT_EQ(h.Shown8(IDC_WORK_MODE), "HART TO MODBUS");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ends with the command";

    // Refused by the window's own check: nothing is sent.
    h.messages.clear();
    ASSERT_TRUE(h.Select(IDC_WORK_MODE, "RS232 TO RS485"));
    Button(dlg, IDC_WRITE).click();
    EXPECT_EQ(h.messages.texts().size(), 1u);
    DeviceParams block;
    // The simulator's block file shows what the gateway holds, whatever the form says. Mode 0 is
    // still the "HART TO MODBUS" read above, so the refused choice never got there.
    ASSERT_TRUE(ReadSimBlockFile(blockPath, block));
    EXPECT_EQ(block.workMode, 0);

    // Accepted: the gateway holds the form.
    h.messages.clear();
    ASSERT_TRUE(h.Select(IDC_WORK_MODE, "透传模式"));
    h.SetEdit(IDC_RS485_ADDR, "42");
    Button(dlg, IDC_WRITE).click();
    // The message as it always was, then where this window keeps "保存参数到文件...".
    EXPECT_EQ(h.messages.texts(),
              std::vector<std::string>{"参数设置成功！\n右键单击窗口，选择“保存参数到文件...”可以保存调试记录。"});
    ASSERT_TRUE(ReadSimBlockFile(blockPath, block));
    // The accepted mode is stored as 3, so both it and the address 42 differ from what a write
    // that never arrived would leave.
    EXPECT_EQ(block.workMode, 3);
    EXPECT_EQ(block.rs485Addr, 42);
    // The window's own copy of the block follows a successful write too.
    EXPECT_EQ(dlg.Logic().LastBlock().rs485Addr, 42);

    // Closing the window writes the settings, so this comes after all other use of dlg.
    const auto ini = ParseIni(h.CloseAndReadIni());
    EXPECT_EQ(ini.at("RS485Addr"), "42");
    EXPECT_EQ(ini.at("PCCom"), sim.path());
    }
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}

TEST(QtWindow, BusyCursorIsUpWhileTheGatewayIsAsked)
{
    TempDir gateway;
    // The simulator is told to keep silent, so the read ends in a message about the missing
    // answer.
    SimProcess sim({"--block-file", gateway.file("block.txt"), "--silent", "--fault-count", "1"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    InstallQtPlatform();
    {
        WindowHarness h;
        CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});
        Button(dlg, IDC_OPEN_PORT).click();
        ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
        // The recorder sees the cursor that is up when the message comes.
        Qt::CursorShape shape = Qt::BlankCursor;
        // Replaces the harness's recorder from here on, and answers at once so that no box has to
        // be closed. A shape still blank afterwards would mean that no message came, and an arrow
        // that it came without a busy cursor.
        SetAppMessageBoxHandler([&shape](const std::string&, unsigned) {
            shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            return IDOK;
        });
        Button(dlg, IDC_READ).click();
        EXPECT_EQ(shape, Qt::WaitCursor) << "the unanswered read reports under the busy cursor";
        // The cursor has to be given back after a failed read as well as after a good one.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}
