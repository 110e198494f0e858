// Qt's own texts in the Chinese window: message-box buttons, the file
// dialogs, an edit field's context menu. Whatever the locale.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/app_message_box.h"
#include "qt/file_dialog.h"
#include "qt/qt_platform.h"
#include "support/temp_dir.h"
#include "window_harness.h"

namespace {
// The texts a person reads in a dialog: its title, labels and buttons.
QStringList VisibleTexts(QWidget& dialog)
{
    QStringList texts = {dialog.windowTitle()};
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

// Runs action, which brings up one modal dialog, and takes its texts before
// closing it.
QStringList TextsOfModalDuring(const std::function<void()>& action)
{
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        texts = VisibleTexts(*dialog);
        dialog->reject();
    });
    action();
    return texts;
}

std::string Joined(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

// The texts that are plain ASCII: Qt's English, where none should be left.
QStringList English(const QStringList& texts)
{
    QStringList english;
    for (const QString& text : texts)
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
            english << text;
    return english;
}
}  // namespace

TEST(QtTexts, MessageBoxButtonReadsChinese)
{
    TestApp();
    InstallQtPlatform();
    const QStringList texts = TextsOfModalDuring([] { AppMessageBox("参数读取完成！", MB_ICONINFORMATION); });
    EXPECT_TRUE(texts.contains(QStringLiteral("确定"))) << Joined(texts);
    EXPECT_FALSE(texts.contains(QStringLiteral("OK"))) << Joined(texts);
    SetAppMessageBoxHandler({});
}

TEST(QtTexts, FileDialogsReadChinese)
{
    TestApp();
    TempDir dir;
    struct Case {
        bool save;
        FileKind kind;
        QStringList shown;  // among what the dialog shows
    };
    const Case cases[] = {
        {true, FileKind::TrafficLog, {"另存为", "查找范围：", "文件名称(&N)：", "文件类型：", "保存(&S)", "取消"}},
        {true, FileKind::Params, {"另存为", "保存(&S)", "取消"}},
        {false, FileKind::Params, {"打开", "查找范围：", "文件名称(&N)：", "文件类型：", "打开(&O)", "取消"}},
    };
    for (const Case& c : cases) {
        std::string path;
        const QStringList texts = TextsOfModalDuring(
            [&] { EXPECT_FALSE(AskFileNameQt(nullptr, c.save, c.kind, dir.path(), "log.txt", path)); });
        ASSERT_FALSE(texts.isEmpty()) << "no dialog came up";
        for (const QString& text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " not in: " << Joined(texts);
        EXPECT_TRUE(English(texts).isEmpty()) << Joined(English(texts));
    }
}

TEST(QtTexts, EditFieldContextMenuReadsChinese)
{
    TestApp();
    QLineEdit edit;
    edit.setText(QStringLiteral("247"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.constFirst(), QStringLiteral("撤消(&U)\tCtrl+Z"));
    EXPECT_TRUE(texts.contains(QStringLiteral("粘贴(&P)\tCtrl+V"))) << Joined(texts);
    EXPECT_TRUE(texts.contains(QStringLiteral("全选\tCtrl+A"))) << Joined(texts);
    // Every entry shows Chinese before its shortcut.
    for (const QString& text : texts)
        EXPECT_TRUE(English({text.section(QLatin1Char('\t'), 0, 0)}).isEmpty()) << text.toStdString();
}
