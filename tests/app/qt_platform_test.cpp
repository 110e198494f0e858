// The message box and busy cursor the program installs.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include "app/qt_platform.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "window/window_harness.h"

namespace {
// What a message box looked like while it was open. shown stays false if no box was found, which
// tells an unseen box from one whose values match the defaults.
struct SeenBox {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    Qt::CursorShape cursor = Qt::BlankCursor;
};

// Shows one box through AppMessageBox and closes it as soon as it is up.
SeenBox ShowAndClose(const std::string& text, unsigned type)
{
    SeenBox seen;
    // Queued before the call because AppMessageBox returns only after the box is closed: the timer
    // fires in the event loop that the open box runs.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Copied before accept(), while the box is still up. With no override cursor the shape is
        // recorded as BlankCursor, a value that no check expects.
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->isModal(),
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor};
        box->accept();
    });
    AppMessageBox(text, type);
    return seen;
}
}  // namespace

TEST(QtPlatform, MessageBoxesAndTheBusyCursor)
{
    TestApp();
    SetApplicationNameFromExecutable();
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "test_app");
    InstallQtPlatform();

    // A type of 0 names no icon and must still give the warning icon.
    struct Case {
        unsigned type;
        QMessageBox::Icon icon;
    } cases[] = {{MB_ICONEXCLAMATION, QMessageBox::Warning},
                 {MB_ICONINFORMATION, QMessageBox::Information},
                 {0, QMessageBox::Warning}};
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the busy cursor is set before each box and gone after
        // the last pass.
        CWaitCursor wait;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        const SeenBox seen = ShowAndClose("参数读取完成！", c.type);
        ASSERT_TRUE(seen.shown) << c.type;
        EXPECT_EQ(seen.title.toStdString(), "test_app");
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

    // The empty handlers take the Qt ones out again, so they do not stay in force for a test that
    // runs later in this process.
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}
