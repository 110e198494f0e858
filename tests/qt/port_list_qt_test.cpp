// The port list of the Qt window follows the adapters: re-listed right
// before it opens and when entries come and go in the watched device
// folders; the opened list says what each port is, the closed one shows
// the bare name.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QThread>
#include <filesystem>
#include <functional>

#include "link/port_list_linux.h"
#include "qt/combo_box.h"
#include "support/pty_peer.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window_harness.h"

namespace {
namespace fs = std::filesystem;

// Lets the window's events through until `done` holds; false when it did
// not within a few seconds (the watch settles in a quarter of a second).
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
    return done();
}

QString Opened(QComboBox& list, int index) { return CComboBox::OpenedText(list.model()->index(index, 0)); }

void PressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

std::vector<std::string> Items(const QComboBox& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.itemText(i).toStdString());
    return items;
}
}  // namespace

TEST(QtPortList, ListedAgainAsItDropsDownWithNotesOnlyInTheOpenedList)
{
    WindowHarness h;
    h.portNotes = {{"ttyS0", "serial"}, {"ttyUSB0", "FTDI FT232R USB UART (A50285BI)"}};
    h.Start("PCCom=ttyS0\n", {"ttyS0"});
    QComboBox& list = h.List(IDC_PORT);
    ASSERT_EQ(list.count(), 1);

    h.ports = {"ttyS0", "ttyUSB0"};
    list.showPopup();
    EXPECT_EQ(list.count(), 2) << "listed again before the list showed";
    EXPECT_EQ(list.currentText(), QStringLiteral("ttyS0"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(Opened(list, 0), QStringLiteral("ttyS0    serial"));
    EXPECT_EQ(Opened(list, 1), QStringLiteral("ttyUSB0    FTDI FT232R USB UART (A50285BI)"));
    EXPECT_GE(list.view()->width(), list.view()->sizeHintForColumn(0)) << "notes are shown whole";
    list.hidePopup();

    // The chosen adapter pulled: item 0, and the stored name follows at the next open.
    ASSERT_TRUE(h.Select(IDC_PORT, "ttyUSB0"));
    h.ports = {"ttyS0"};
    list.showPopup();
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentText(), QStringLiteral("ttyS0"));
    list.hidePopup();
    EXPECT_TRUE(h.messages.texts().empty());
}

TEST(QtPortList, ALinkMadeInAWatchedFolderJoinsTheClosedListAndLeavesIt)
{
    TestApp();
    TempDir dir;
    MessageRecorder messages;
    const std::string sys = dir.file("sys");
    const std::string dev = dir.file("dev");
    fs::create_directories(dev);
    int listings = 0;
    CKT5530Wnd dlg(
        dir.file("KT_5530.ini"),
        [&] {
            ++listings;
            return ListSerialPortsIn(sys, dev);
        },
        [&](const std::string& name) { return DescribeSerialPortIn(sys, dev, name); },
        {QString::fromStdString(dev)});
    dlg.show();
    QComboBox& list = *dlg.GetComboBox(IDC_PORT);
    ASSERT_EQ(list.count(), 0);

    PtyPair pty;
    fs::create_symlink(pty.slavePath(), dev + "/ttyV0");
    ASSERT_TRUE(ProcessEventsUntil([&] { return list.count() == 1; })) << "the closed list never followed";
    EXPECT_EQ(list.currentText(), QStringLiteral("ttyV0")) << "a list without a choice takes item 0";
    EXPECT_EQ(list.itemData(0, CComboBox::NoteRole).toString(), QString::fromStdString("→ " + pty.slavePath()));

    // A burst of entries is one re-listing, not one per entry.
    std::vector<std::unique_ptr<PtyPair>> more;
    const int before = listings;
    for (int i = 1; i <= 20; ++i) {
        more.push_back(std::make_unique<PtyPair>());
        fs::create_symlink(more.back()->slavePath(), dev + "/ttyV" + std::to_string(i));
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return list.count() == 21; }));
    EXPECT_LE(listings - before, 3);
    EXPECT_EQ(list.currentText(), QStringLiteral("ttyV0"));

    for (int i = 0; i <= 20; ++i)
        fs::remove(dev + "/ttyV" + std::to_string(i));
    ASSERT_TRUE(ProcessEventsUntil([&] { return list.count() == 0; })) << "pulled ports stayed listed";
    EXPECT_TRUE(messages.texts().empty());
}

// Re-listed while open, the popup kept its old height, a scroll arrow hid
// rows and the highlight was gone, so Return chose nothing. A device change
// while the list is open now waits for it to close, whichever way it closes.
TEST(QtPortList, ADeviceChangeWhileTheListIsOpenWaitsForItToClose)
{
    struct Case {
        const char* what;
        std::vector<int> keys;  // pressed in the opened list, after which it has closed
        const char* shown;      // the choice after the list followed
    };
    const Case cases[] = {
        {"the highlighted item chosen with Return", {Qt::Key_Down, Qt::Key_Return}, "ttyUSB0"},
        {"closed with Esc", {Qt::Key_Down, Qt::Key_Escape}, "ttyS0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowHarness h;
        TempDir dev;
        h.deviceFolders = {QString::fromStdString(dev.path())};
        h.Start("PCCom=ttyS0\n", {"ttyS0", "ttyUSB0"});
        auto& list = static_cast<CComboBox&>(h.List(IDC_PORT));
        auto* watch = h.dlg->findChild<CDeviceWatch*>();
        ASSERT_NE(watch, nullptr);
        int changes = 0;
        QObject::connect(watch, &CDeviceWatch::devicesChanged, [&] { ++changes; });

        list.showPopup();
        ASSERT_TRUE(list.IsDroppedDown());
        QAbstractItemView* view = list.view();
        const int popupHeight = view->window()->height();
        ASSERT_EQ(view->currentIndex().row(), 0);

        // An adapter that sorts first arrives while the list is open.
        h.ports = {"ttyACM0", "ttyS0", "ttyUSB0"};
        ASSERT_TRUE(WriteWholeFile(dev.file("ttyACM0"), ""));
        ASSERT_TRUE(ProcessEventsUntil([&] { return changes == 1; })) << "the watch never reported";
        EXPECT_TRUE(list.IsDroppedDown());
        EXPECT_EQ(Items(list), (std::vector<std::string>{"ttyS0", "ttyUSB0"})) << "re-listed while open";
        EXPECT_EQ(view->currentIndex().row(), 0) << "the highlight moved";
        EXPECT_EQ(view->window()->height(), popupHeight);

        for (int key : c.keys)
            PressKey(view, key);
        EXPECT_FALSE(list.IsDroppedDown());
        ASSERT_TRUE(ProcessEventsUntil([&] { return list.count() == 3; })) << "the closed list never followed";
        EXPECT_EQ(Items(list), (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyUSB0"}));
        EXPECT_EQ(list.currentText(), QString::fromUtf8(c.shown));

        // Opened again, every row shows and the choice is highlighted.
        list.showPopup();
        EXPECT_EQ(view->currentIndex().row(), list.currentIndex());
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << "a row is hidden";
        list.hidePopup();
        EXPECT_TRUE(h.messages.texts().empty());
    }
}

// The adapter in use pulled while the window waits: its name leaves the
// watched folder, and the window closes the port at once and says so.
TEST(QtPortList, TheOpenPortsNameLeavingTheWatchedFolderClosesThePortWithABox)
{
    WindowHarness h;
    TempDir dev;
    h.deviceFolders = {QString::fromStdString(dev.path())};
    const std::string port = dev.file("ttyKT0");
    SimProcess sim({"--link", port});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    h.Start(nullptr, {"ttyS0", port});
    ASSERT_TRUE(h.Select(IDC_PORT, port.c_str()));
    Button(*h.dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(h.dlg->Logic().SerialPort().m_bOpen);
    Button(*h.dlg, IDC_READ).click();
    ASSERT_EQ(h.messages.texts(), std::vector<std::string>{"参数读取完成！"});
    h.messages.clear();
    EXPECT_FALSE(h.List(IDC_PORT).isEnabled());

    // Another adapter coming and going is no concern of the open port's.
    auto* watch = h.dlg->findChild<CDeviceWatch*>();
    ASSERT_NE(watch, nullptr);
    int changes = 0;
    QObject::connect(watch, &CDeviceWatch::devicesChanged, [&] { ++changes; });
    PtyPair other;
    fs::create_symlink(other.slavePath(), dev.file("ttyKT1"));
    fs::remove(dev.file("ttyKT1"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return changes == 1; })) << "the watch never reported";
    EXPECT_TRUE(h.messages.texts().empty());
    ASSERT_TRUE(h.dlg->Logic().SerialPort().m_bOpen);

    h.ports = {"ttyS0"};
    fs::remove(port);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !h.messages.texts().empty(); })) << "the pull went unnoticed";
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"端口已断开：" + port +
                                                           "\n请检查连接线，重新插上串口适配器，然后单击“打开端口”。"});
    EXPECT_FALSE(h.dlg->Logic().SerialPort().m_bOpen);
    EXPECT_EQ(Button(*h.dlg, IDC_OPEN_PORT).text(), QStringLiteral("打开端口"));
    EXPECT_TRUE(h.List(IDC_PORT).isEnabled());
    EXPECT_EQ(Items(h.List(IDC_PORT)), std::vector<std::string>{"ttyS0"});
    const std::vector<std::string> traffic = TrafficLogLines(h.dlg->Logic().Traffic());
    ASSERT_FALSE(traffic.empty());
    EXPECT_NE(traffic.back().find("端口已断开：" + port), std::string::npos) << traffic.back();
}
