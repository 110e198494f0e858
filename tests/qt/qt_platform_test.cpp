// The message box and busy cursor the program installs.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include "qt/qt_platform.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "window/control_ids.h"
#include "window_harness.h"

namespace {
struct SeenBox {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    Qt::CursorShape cursor = Qt::BlankCursor;
};

// Runs action, which is to bring up one message box, and closes the box as
// soon as it is up.
SeenBox ShowAndCloseDuring(const std::function<void()>& action)
{
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->isModal(),
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor};
        box->accept();
    });
    action();
    return seen;
}

SeenBox ShowAndClose(const std::string& text, unsigned type)
{
    return ShowAndCloseDuring([&] { AppMessageBox(text, type); });
}
}  // namespace

TEST(QtPlatform, MessageBoxesAndTheBusyCursor)
{
    TestApp();
    SetApplicationNameFromExecutable();
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "test_qt");
    InstallQtPlatform();

    struct Case {
        unsigned type;
        QMessageBox::Icon icon;
    } cases[] = {{MB_ICONEXCLAMATION, QMessageBox::Warning},
                 {MB_ICONINFORMATION, QMessageBox::Information},
                 {0, QMessageBox::Warning}};
    for (const Case& c : cases) {
        CWaitCursor wait;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        const SeenBox seen = ShowAndClose("参数读取完成！", c.type);
        ASSERT_TRUE(seen.shown) << c.type;
        EXPECT_EQ(seen.title.toStdString(), "test_qt");
        EXPECT_EQ(seen.text.toStdString(), "参数读取完成！");
        EXPECT_EQ(seen.icon, c.icon) << c.type;
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(seen.cursor, Qt::ArrowCursor) << "the user reads the box with the arrow";
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "busy again after the box";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ends with the command";

    // Without a busy cursor the box leaves the cursor alone.
    EXPECT_TRUE(ShowAndClose("端口没有打开！", MB_ICONEXCLAMATION).shown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}

TEST(QtPlatform, StartupMessageComesBeforeTheWindowShows)
{
    TestApp();
    InstallQtPlatform();
    TempDir dir;
    WriteWholeFile(dir.file("KT_5530.ini"), "PCAddr=300\n");
    CKT5530Wnd dlg(dir.file("KT_5530.ini"), [] { return std::vector<std::string>{"ttyS0"}; });
    bool windowVisibleDuringBox = true;
    QTimer::singleShot(0, [&] { windowVisibleDuringBox = dlg.isVisible(); });
    const SeenBox seen = ShowAndCloseDuring([&] { dlg.show(); });
    EXPECT_EQ(seen.text.toStdString(), "请输入一个 0 至 247 之间的整数。");
    EXPECT_FALSE(windowVisibleDuringBox);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.GetEdit(IDC_DEVICE_ADDR)->text().toStdString(), "300");
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}
