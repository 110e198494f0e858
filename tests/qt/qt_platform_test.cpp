// The message box and busy cursor the program installs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "qt/qt_platform.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "window/control_ids.h"
#include "window_harness.h"

namespace {
// The tests bring up real message boxes, which hold their caller in a nested event loop. A zero
// timer queued beforehand therefore looks at the box from inside that loop, copies what it needs
// into this record and closes the box, so that the caller gets control back. A record whose shown
// is still false means that no box was found. Each test installs the message box handler and
// cursor hooks for itself and clears them at its end.
struct SeenBox {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // BlankCursor stands for "no override cursor", so it cannot be mistaken for the arrow or the
    // wait cursor the tests expect.
    Qt::CursorShape cursor = Qt::BlankCursor;
};

// Runs action, which is to bring up one message box, and closes the box as
// soon as it is up.
SeenBox ShowAndCloseDuring(const std::function<void()>& action)
{
    SeenBox seen;
    // Queued before action runs, because action does not return until the box is closed; the timer
    // fires once the box's own loop handles events.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Everything is read before accept(), the cursor above all: it is the one in force while
        // the box is up, not the one after it.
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
    // The boxes below carry this name as their title, so it is set before the first of them.
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "test_qt");
    InstallQtPlatform();

    // A type of 0 names no icon and is expected to look like a warning.
    struct Case {
        unsigned type;
        QMessageBox::Icon icon;
    } cases[] = {{MB_ICONEXCLAMATION, QMessageBox::Warning},
                 {MB_ICONINFORMATION, QMessageBox::Information},
                 {0, QMessageBox::Warning}};
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each box comes up under a fresh busy cursor, and none
        // is left after the last pass.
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

    // Handler and hooks outlast the test unless cleared, and would reach into the next one.
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}

// A question (MB_YESNO) has Yes and No, Yes the default, and says which was
// pressed; Esc or the close box is No.
TEST(QtPlatform, QuestionBoxSaysWhichButtonWasPressed)
{
    TestApp();
    InstallQtPlatform();
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> press;
        int answer;
    } cases[] = {
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, IDYES},
        {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, IDNO},
        {"closed", [](QMessageBox& box) { box.reject(); }, IDNO},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Runs inside the AppMessageBox call below, so the locals of this pass that it captures by
        // reference are still there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            buttons = box->standardButtons();
            // defaultButton() gives a pointer; standardButton() turns it into the value that can
            // be compared with Yes.
            defaultButton = box->standardButton(box->defaultButton());
            icon = box->icon();
            c.press(*box);
        });
        EXPECT_EQ(AppMessageBox("找到网关！", MB_ICONINFORMATION | MB_YESNO), c.answer) << c.what;
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No) << c.what;
        EXPECT_EQ(defaultButton, QMessageBox::Yes) << c.what;
        EXPECT_EQ(icon, QMessageBox::Information) << c.what;
    }
    // An ordinary box is answered OK.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    EXPECT_EQ(AppMessageBox("参数读取完成！", MB_ICONINFORMATION), IDOK);
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}

TEST(QtPlatform, StartupMessageComesBeforeTheWindowShows)
{
    TestApp();
    InstallQtPlatform();
    TempDir dir;
    // 300 lies outside 0 to 247, so start-up has something to complain about.
    WriteWholeFile(dir.file("KT_5530.ini"), "PCAddr=300\n");
    CKT5530Wnd dlg(dir.file("KT_5530.ini"), [] { return std::vector<std::string>{"ttyS0"}; });
    // Starts as true so that the check below fails if the timer never looked.
    bool windowVisibleDuringBox = true;
    // Queued ahead of the timer that closes the box, so it looks while the box is still up.
    QTimer::singleShot(0, [&] { windowVisibleDuringBox = dlg.isVisible(); });
    const SeenBox seen = ShowAndCloseDuring([&] { dlg.show(); });
    EXPECT_EQ(seen.text.toStdString(), "请输入一个 0 至 247 之间的整数。");
    EXPECT_FALSE(windowVisibleDuringBox);
    EXPECT_TRUE(dlg.isVisible());
    // The refused value stays in the field for the user to correct.
    EXPECT_EQ(dlg.GetEdit(IDC_DEVICE_ADDR)->text().toStdString(), "300");
    SetAppMessageBoxHandler({});
    SetBusyCursorHooks({});
}
