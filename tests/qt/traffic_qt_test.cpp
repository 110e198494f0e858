// The Qt traffic window, offscreen: opened from the window menu beside the
// configuration window without blocking it, following the reads, and its
// Clear and Save buttons through Qt's own file dialog.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <regex>

#include "qt/traffic_dlg.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/traffic_view.h"
#include "window_harness.h"

namespace {
// The count 13 covers the seven bytes up to 45 and the six from 01 on. Only the time of day is
// left open, so a change in a byte, the count or the note fails the match.
const std::string SENT = R"(\d\d:\d\d:\d\d\.\d\d\d 发送 13 字节: 56 4F 52 44 41 4E 45 01 FD 00 24 C8 1B  读请求，地址 1)";
// Three fixed bytes plus 38 open ones make the 41 announced; the block's values are left open, but
// not how many there are.
const std::string RECEIVED = R"(\d\d:\d\d:\d\d\.\d\d\d 接收 41 字节: 01 FD 00( [0-9A-F]{2}){38}  读应答，CRC 正确)";
const std::string NOTHING = R"(\d\d:\d\d:\d\d\.\d\d\d 接收 0 字节:  无应答)";


// regex_match needs the pattern to cover the entire line, so text before the time or after the
// note fails. toStdString yields UTF-8, which lets the Chinese notes compare byte for byte.
bool Matches(const QString& line, const std::string& pattern)
{
    return std::regex_match(line.toStdString(), std::regex(pattern));
}

}  // namespace

TEST(QtTraffic, MenuEntryOpensANonModalWindowThatFollowsTheExchanges)
{
    // Declared before sim so that the folder is destroyed after the process that uses the block
    // file in it.
    TempDir gateway;
    // The second read goes unanswered.
    SimProcess sim({"--block-file", gateway.file("block.txt"), "--silent", "--fault-skip", "1", "--fault-count", "1"});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});
    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    Button(dlg, IDC_READ).click();
    // This first read takes place before a view exists. Its two lines must still appear when the
    // window opens, so the record cannot depend on the view.
    EXPECT_EQ(dlg.TrafficDialog(), nullptr) << "nothing opens on its own";

    ASSERT_TRUE(h.TriggerMenuEntry("通讯记录..."));
    CTrafficDlg* view = dlg.TrafficDialog();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(view->windowTitle(), QString::fromUtf8("通讯记录"));
    EXPECT_TRUE(view->Text()->isReadOnly());
    EXPECT_EQ(view->Button(IDC_TRAFFIC_CLEAR)->text(), QString::fromUtf8("清除"));
    EXPECT_EQ(view->Button(IDC_TRAFFIC_SAVE)->text(), QString::fromUtf8("保存..."));
    QStringList lines = view->Lines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(Matches(lines[0], SENT)) << lines[0].toStdString();
    EXPECT_TRUE(Matches(lines[1], RECEIVED)) << lines[1].toStdString();

    // The configuration window still takes commands with the view open, and the view follows.
    Button(dlg, IDC_READ).click();
    // Each read ends in one message, and the size is asserted first because both entries are
    // indexed next. rfind with position 0 is a prefix test: the text after the first line of the
    // error is left open.
    ASSERT_EQ(h.messages.texts().size(), 2u);
    EXPECT_EQ(h.messages.texts()[0], "参数读取完成！");
    EXPECT_EQ(h.messages.texts()[1].rfind("从机没有响应\n", 0), 0u) << h.messages.texts()[1];
    // The unanswered read also adds a pair, with a received line of 0 bytes, so 2 + 2 lines are
    // expected.
    lines = view->Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(Matches(lines[2], SENT)) << lines[2].toStdString();
    EXPECT_TRUE(Matches(lines[3], NOTHING)) << lines[3].toStdString();

    // Closed and opened again: the same window with the whole history.
    view->close();
    EXPECT_FALSE(view->isVisible());
    ASSERT_TRUE(h.TriggerMenuEntry("通讯记录..."));
    // The same pointer shows that closing hides the window and does not destroy it; view would
    // dangle in the checks below otherwise.
    EXPECT_EQ(dlg.TrafficDialog(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->Lines(), lines);

    view->Button(IDC_TRAFFIC_CLEAR)->click();
    EXPECT_TRUE(view->Lines().isEmpty());
    EXPECT_TRUE(view->Text()->toPlainText().isEmpty());
}

TEST(QtTraffic, SaveAsksWithQtsOwnFileDialogAndWritesTheLines)
{
    TempDir gateway;
    SimProcess sim({"--block-file", gateway.file("block.txt")});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});
    Button(dlg, IDC_OPEN_PORT).click();
    Button(dlg, IDC_READ).click();
    dlg.OnSysCommand(IDM_TRAFFIC_LOG);
    CTrafficDlg* view = dlg.TrafficDialog();
    ASSERT_NE(view, nullptr);

    const QString path = QString::fromStdString(h.dir.file("traffic.log"));
    QStringList filters;
    QString suggested;
    bool asked = false;
    // The timer has to be set before the click, because the click does not return until the file
    // dialog closes. The zero timeout fires inside the dialog's own event loop, where the lambda
    // plays the user. If no QFileDialog is the active modal widget, asked stays false and the test
    // fails below.
    QTimer::singleShot(0, [&] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fileDialog)
            return;
        asked = true;
        filters = fileDialog->nameFilters();
        // value(0) gives an empty string when nothing is preselected, where indexing an empty list
        // would be an error.
        suggested = fileDialog->selectedFiles().value(0);
        fileDialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(fileDialog)->accept();
    });
    view->Button(IDC_TRAFFIC_SAVE)->click();
    ASSERT_TRUE(asked) << "no file dialog came up";
    EXPECT_EQ(filters, (QStringList{QString::fromUtf8("通讯记录 (*.txt *.log)"), QString::fromUtf8("所有文件 (*)")}));
    EXPECT_TRUE(suggested.contains(QString::fromUtf8("通讯记录_"))) << suggested.toStdString();
    // The file holds the lines as the view shows them, with a line end after the last one too.
    EXPECT_EQ(QString::fromStdString(ReadWholeFile(path.toStdString())), view->Lines().join('\n') + '\n');
    EXPECT_EQ(view->Lines().size(), 2);
}

TEST(QtTraffic, WindowDropsTheOldestLinesAsTheLogDoes)
{
    // No harness is used here, so the application object must be created by hand before the first
    // widget.
    TestApp();
    CTrafficDlg view(nullptr, [] {}, [] {});
    struct Step {
        std::size_t dropped;
        std::vector<std::string> added;
        QStringList shown;
    };
    // The steps build on each other: from a, b, c, dropping 2 and adding d leaves c, d. Dropping
    // all three lines empties the view, and the g that follows must not leave a blank line before
    // it. The last step drops the single line g while adding two.
    const Step steps[] = {
        {0, {"a", "b", "c"}, {"a", "b", "c"}},
        {2, {"d"}, {"c", "d"}},
        {1, {}, {"d"}},
        {0, {"e", "f"}, {"d", "e", "f"}},
        {3, {}, {}},
        {0, {"g"}, {"g"}},
        {1, {"h", "i"}, {"h", "i"}},
    };
    for (const Step& s : steps) {
        view.UpdateLines(s.dropped, s.added);
        EXPECT_EQ(view.Lines(), s.shown) << view.Lines().join(',').toStdString();
    }
}

// A read-only view keeps no undo history: otherwise every line added and
// dropped stays in memory while the window is open, past the log's cap.
TEST(QtTraffic, WindowKeepsNoUndoHistoryOfItsUpdates)
{
    TestApp();
    CTrafficDlg view(nullptr, [] {}, [] {});
    QTextDocument* document = view.Text()->document();
    view.SetLines({"first"});
    // The first round drops nothing and brings the view to 3 lines; each later one drops 2 and
    // adds 2, so it stays at 3 while 600 lines pass through.
    for (int i = 0; i < 300; ++i)
        view.UpdateLines(i == 0 ? 0 : 2, {"frame " + std::to_string(i), "reply " + std::to_string(i)});
    EXPECT_EQ(view.Lines().size(), 3);
    EXPECT_EQ(document->availableUndoSteps(), 0);
    EXPECT_FALSE(document->isUndoAvailable());
}

