// The About box and the window-menu command that opens it.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <iterator>

#include "qt/about_dlg.h"
#include "qt/dialog_units.h"
#include "window/menu_commands.h"
#include "window_harness.h"

namespace {
// Runs action while watching for a modal About box: closes it at once and
// tells whether one came up.
bool AboutBoxOpened(const std::function<void()>& action)
{
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            about->reject();
        }
    });
    action();
    QCoreApplication::processEvents();  // a watch that found nothing ends here
    return opened;
}
}  // namespace

TEST(AboutBox, ContentsAndClosing)
{
    TestApp();
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle().toStdString(), "关于 KT-5530");
    const DialogBaseUnits du = DialogBaseUnitsOf(about.font());
    EXPECT_EQ(about.size(), QSize(MulDiv(170, du.cx, 4), MulDiv(62, du.cy, 8)));
    auto* icon = about.findChild<QLabel*>(QStringLiteral("AboutIcon"));
    auto* version = about.findChild<QLabel*>(QStringLiteral("AboutVersion"));
    auto* notice = about.findChild<QLabel*>(QStringLiteral("AboutNotice"));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("IDOK"));
    ASSERT_TRUE(icon && version && notice && ok);
    EXPECT_EQ(version->text().toStdString(), "KT-5530，版本 1.1");
    EXPECT_EQ(notice->text().toStdString(), "版权所有 (C) 2026 KT网关开发组");
    EXPECT_EQ(ok->text().toStdString(), "确定");
    EXPECT_TRUE(ok->isDefault());

    about.show();
    ok->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);

    about.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&about, &esc);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Rejected);
}

TEST(AboutBox, WindowMenuCommands)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    struct Case {
        unsigned id;
        bool opens;
    } cases[] = {{0x10, true}, {0x13, true}, {0x1F, true}, {0xF020, false}, {0x0F, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AboutBoxOpened([&] { dlg.OnSysCommand(c.id); }), c.opens) << std::hex << c.id;
    EXPECT_TRUE(dlg.isVisible()) << "the About box changes nothing in the window";

    // The entry: a separator, then the item that sends 0x10.
    const QList<QAction*> actions = dlg.GetSystemMenu()->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[1]->text().toStdString(), "关于 KT-5530(&A)...");
    EXPECT_TRUE(AboutBoxOpened([&] { actions[1]->trigger(); }));
    // Then a separator and the tool's own commands, in their table's order.
    ASSERT_EQ(actions.size(), 3 + static_cast<qsizetype>(std::size(MENU_COMMANDS)));
    EXPECT_TRUE(actions[2]->isSeparator());
    for (std::size_t i = 0; i < std::size(MENU_COMMANDS); ++i)
        EXPECT_EQ(actions[3 + static_cast<qsizetype>(i)]->text().toStdString(), Text(MENU_COMMANDS[i].text));

    // A right click on the window's background brings up that menu.
    // The separator shows above the item: Qt would collapse one that opens a menu.
    bool popped = false;
    QRect separator, item;
    std::vector<bool> enabledWhenShown;
    QTimer::singleShot(0, [&] {
        QMenu* menu = dlg.GetSystemMenu();
        if (QApplication::activePopupWidget() == menu) {
            popped = true;
            separator = menu->actionGeometry(actions[0]);
            item = menu->actionGeometry(actions[1]);
            // The port is closed and nothing was read: only the file commands are greyed.
            for (std::size_t i = 0; i < std::size(MENU_COMMANDS); ++i)
                enabledWhenShown.push_back(actions[3 + static_cast<qsizetype>(i)]->isEnabled());
            menu->close();
        }
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), dlg.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dlg, &rightClick);
    QCoreApplication::processEvents();
    EXPECT_TRUE(popped);
    EXPECT_GT(separator.height(), 0) << "the separator is laid out, not collapsed";
    EXPECT_LE(separator.bottom(), item.top());
    EXPECT_EQ(enabledWhenShown, (std::vector<bool>{true, false, false, true, true, true}));

    // The close command of the window menu ends the window like "退出".
    dlg.OnSysCommand(0xF060);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
