// Saving and loading a configuration through the Qt window, offscreen: the
// menu entries, Qt's file dialog as the user meets it (filters, starting
// folder, suggested name), and the files it leaves, against the simulator.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window_harness.h"

namespace {

QAction* MenuEntry(CKT5530Wnd& dlg, const char* text)
{
    for (QAction* action : dlg.GetSystemMenu()->actions())
        if (action->text() == QString::fromUtf8(text))
            return action;
    return nullptr;
}

// What the file dialog showed when it came up.
struct SeenDialog {
    bool seen = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString folder;
    QStringList selected;
};

// Triggers the entry and answers the file dialog it opens: with path
// (accept), or, for an empty path, with Cancel.
SeenDialog Answer(QAction& entry, const std::string& path)
{
    SeenDialog seen;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = {true, dialog->acceptMode(), dialog->nameFilters(), dialog->directory().absolutePath(),
                dialog->selectedFiles()};
        if (path.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(path));
        // As its Save or Open button does (the dialog's own accept is protected).
        static_cast<QDialog*>(dialog)->accept();
    });
    // As when the menu opens: the entries follow the port and the read.
    QMenu* menu = qobject_cast<QMenu*>(entry.parent());
    if (menu)
        emit menu->aboutToShow();
    EXPECT_TRUE(entry.isEnabled());
    entry.trigger();
    return seen;
}

struct ReadQtWindow {
    TempDir gateway;
    std::string blockPath = gateway.file("block.txt");
    SimProcess sim{{"--block-file", blockPath}};
    WindowHarness h;

    ReadQtWindow()
    {
        if (!sim.started())
            return;
        CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});
        Button(dlg, IDC_OPEN_PORT).click();
        Button(dlg, IDC_READ).click();
        h.messages.clear();
    }
    bool ready() const { return h.dlg && h.dlg->Logic().ParamsRead(); }
};
}  // namespace

TEST(QtParamsFile, SaveAndLoadThroughTheMenuAndQtsFileDialog)
{
    ReadQtWindow w;
    ASSERT_TRUE(w.ready()) << w.sim.stderrText();
    CKT5530Wnd& dlg = *w.h.dlg;
    QAction* save = MenuEntry(dlg, "保存参数到文件...");
    QAction* load = MenuEntry(dlg, "从文件载入参数...");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(load, nullptr);

    w.h.SetEdit(IDC_RS485_ADDR, "42");
    ASSERT_TRUE(w.h.Select(IDC_PREAMBLES, "9"));
    const std::string folder = w.h.dir.path() + "/配置 files";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string file = folder + "/gateway 1.txt";
    const SeenDialog asked = Answer(*save, file);
    ASSERT_TRUE(asked.seen) << "a Qt file dialog came up";
    EXPECT_EQ(asked.mode, QFileDialog::AcceptSave);
    EXPECT_EQ(asked.filters, (QStringList{"参数文件 (*.txt)", "所有文件 (*)"}));
    EXPECT_EQ(asked.selected.size(), 1);
    EXPECT_TRUE(asked.selected.value(0).endsWith("/KT5530参数.txt")) << asked.selected.value(0).toStdString();
    EXPECT_EQ(w.h.messages.texts(), std::vector<std::string>{"参数已保存到文件：\n" + file});
    w.h.messages.clear();
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find("rs485Addr=42\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n# HART通用设置/HART前导符数量\nhartPreambles=9\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("# KT-5530 参数记录", 0), 0u) << text;

    // Changed again, then loaded back from the file; the dialog starts where the file was saved.
    w.h.SetEdit(IDC_RS485_ADDR, "7");
    ASSERT_TRUE(w.h.Select(IDC_PREAMBLES, "4"));
    const SeenDialog opened = Answer(*load, file);
    ASSERT_TRUE(opened.seen);
    EXPECT_EQ(opened.mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(opened.folder.toStdString(), folder);
    ASSERT_EQ(w.h.messages.texts().size(), 1u);
    EXPECT_EQ(w.h.messages.texts()[0].rfind("已从文件载入参数：\n" + file + "\n", 0), 0u) << w.h.messages.texts()[0];
    w.h.messages.clear();
    EXPECT_EQ(w.h.Shown8(IDC_RS485_ADDR), "42");
    EXPECT_EQ(w.h.Shown8(IDC_PREAMBLES), "9");
    EXPECT_EQ(dlg.Logic().LastBlock().rs485Addr, 1) << "nothing was written";

    // Cancelled: nothing happens.
    const auto before = w.h.Shown8(IDC_RS485_ADDR);
    EXPECT_TRUE(Answer(*save, "").seen);
    EXPECT_TRUE(Answer(*load, "").seen);
    EXPECT_EQ(w.h.Shown8(IDC_RS485_ADDR), before);
    EXPECT_TRUE(w.h.messages.texts().empty());

    // The folder outlives the window.
    const auto ini = ParseIni(w.h.CloseAndReadIni());
    EXPECT_EQ(ini.at("ParamsFolder"), w.h.dir.path() + "/配置%20files");
}

TEST(QtParamsFile, RefusedFileIsReportedOnceAndTheFormStays)
{
    ReadQtWindow w;
    ASSERT_TRUE(w.ready()) << w.sim.stderrText();
    const std::string file = w.h.dir.file("broken.txt");
    WriteWholeFile(file, "rs485Addr=12\nhartInterval=256\n");
    w.h.SetEdit(IDC_RS485_ADDR, "3");
    ASSERT_TRUE(Answer(*MenuEntry(*w.h.dlg, "从文件载入参数..."), file).seen);
    ASSERT_EQ(w.h.messages.texts().size(), 1u);
    EXPECT_NE(w.h.messages.texts()[0].find("第 2 行：hartInterval 的值超出范围（0..255）"), std::string::npos)
        << w.h.messages.texts()[0];
    EXPECT_EQ(w.h.Shown8(IDC_RS485_ADDR), "3");
}

// A name typed without a type: saved with the filter's .txt, opened as typed
// (a file may have no type; "nul.txt" is not "nul").
TEST(QtParamsFile, TypedNameWithoutATypeIsOpenedAsTyped)
{
    ReadQtWindow w;
    ASSERT_TRUE(w.ready()) << w.sim.stderrText();
    CKT5530Wnd& dlg = *w.h.dlg;
    const std::string plain = w.h.dir.file("gateway");
    ASSERT_TRUE(WriteWholeFile(plain, "rs485Addr=33\n"));
    struct Case {
        const char* entry;
        std::string typed;
        std::string used;  // the file that must have been read or written
    };
    const Case cases[] = {
        {"从文件载入参数...", plain, plain},
        {"保存参数到文件...", w.h.dir.file("saved"), w.h.dir.file("saved.txt")},
    };
    // Qt's dialog looking for another name says so in a box of its own: closed
    // here (and the dialog with it) and remembered, so that the test ends.
    QStringList boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->done(0);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !boxes.isEmpty()) {
            dialog->reject();
        }
    });
    closer.start(50);
    for (const Case& c : cases) {
        ASSERT_TRUE(Answer(*MenuEntry(dlg, c.entry), c.typed).seen) << c.entry;
        EXPECT_TRUE(boxes.isEmpty()) << c.entry << ": " << boxes.join("\n").toStdString();
        // Only the box that says the file was taken, naming the file used.
        ASSERT_EQ(w.h.messages.texts().size(), 1u) << c.entry;
        EXPECT_NE(w.h.messages.texts()[0].find("：\n" + c.used), std::string::npos) << w.h.messages.texts()[0];
        w.h.messages.clear();
        EXPECT_NE(ReadWholeFile(c.used).find("rs485Addr=33\n"), std::string::npos) << c.entry;
    }
    EXPECT_EQ(w.h.Shown8(IDC_RS485_ADDR), "33");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(plain + ".txt")));
}
