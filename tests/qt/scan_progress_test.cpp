// "搜索网关..." in the real Qt window, offscreen: its progress dialog while
// the search runs, Cancel, and the settings found in the PC port lists.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window_harness.h"

namespace {
// What the progress dialog showed, seen from a timer that runs whenever the
// search lets events through; it presses Cancel once the given text shows.
struct ProgressWatch {
    QString caption;
    QString cancelText;
    QStringList labels;
    bool modalAndVisible = false;

    void Watch(CKT5530Wnd& dlg, QTimer& timer, const QString& cancelAt)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &dlg, cancelAt] {
            QProgressDialog* p = dlg.ScanProgressDialog();
            if (!p)
                return;
            caption = p->windowTitle();
            modalAndVisible = p->isVisible() && p->windowModality() == Qt::WindowModal;
            if (labels.isEmpty() || labels.back() != p->labelText())
                labels.push_back(p->labelText());
            for (QPushButton* b : p->findChildren<QPushButton*>()) {
                cancelText = b->text();
                if (!cancelAt.isEmpty() && p->labelText().contains(cancelAt))
                    b->click();
            }
        });
        timer.start(0);
    }
};
}  // namespace

TEST(QtScan, ProgressDialogShowsEachTryAndCancelStopsTheSearch)
{
    SimProcess sim({"--baud", "19200"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start("PCBaud=4800\n", {sim.path()});
    QTimer timer;
    ProgressWatch watch;
    watch.Watch(dlg, timer, QStringLiteral("第 2 次"));
    dlg.OnSysCommand(IDM_SCAN_GATEWAY);
    timer.stop();

    EXPECT_EQ(watch.caption.toStdString(), "搜索网关");
    EXPECT_EQ(watch.cancelText.toStdString(), "取消");
    EXPECT_TRUE(watch.modalAndVisible);
    ASSERT_EQ(watch.labels.size(), 2) << watch.labels.join("|").toStdString();
    EXPECT_EQ(watch.labels[0].toStdString(), sim.path() + "：正在尝试 4800, None, 1bit（第 1 次，共 66 次）");
    EXPECT_EQ(dlg.ScanProgressDialog(), nullptr) << "closed when the search ends";
    // Cancelled before the gateway's own speed came: nothing found, nothing said.
    EXPECT_TRUE(h.messages.texts().empty());
    EXPECT_EQ(h.Shown8(IDC_PC_BAUD), "4800");
    EXPECT_FALSE(dlg.Logic().SerialPort().m_bOpen);
}

TEST(QtScan, FoundSettingsShowInThePcPortLists)
{
    SimProcess sim({"--stop", "2"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start("PCBaud=9600\nPCStopBits=2bits\nPCParity=Odd\n", {sim.path()});
    dlg.OnSysCommand(IDM_SCAN_GATEWAY);
    EXPECT_EQ(dlg.ScanProgressDialog(), nullptr);
    // Answered No: the offer to open the port and read is declined.
    ASSERT_EQ(h.messages.texts().size(), 1u);
    EXPECT_EQ(h.messages.messages()[0].type, MB_ICONINFORMATION | MB_YESNO);
    // A pseudo-terminal carries no parity: the stored Odd answers first.
    EXPECT_EQ(h.Shown8(IDC_PC_BAUD), "9600");
    EXPECT_EQ(h.Shown8(IDC_PC_PARITY), "Odd");
    EXPECT_EQ(h.Shown8(IDC_PC_STOPBITS), "2bits");
    EXPECT_TRUE(h.List(IDC_PC_BAUD).isEnabled()) << "the port stays closed";
}
