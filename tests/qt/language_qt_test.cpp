// The Qt window in English and back in Chinese: switched from its menu, or
// started in English from the settings file. Every text it shows follows
// (captions, labels, buttons, list items, menu entries, the traffic window,
// the About box, the messages and Qt's own button texts); the form, the open port and the
// block read stay as they were.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <regex>

#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "qt/about_dlg.h"
#include "qt/color_group_box.h"
#include "qt/qt_platform.h"
#include "qt/traffic_dlg.h"
#include "support/sim_process.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/traffic_view.h"
#include "window_harness.h"

namespace {
using TextMap = std::map<std::string, std::string>;

// What the window shows: its texts (which follow the language) and its
// values (which must not), each by where it shows.
struct Shown {
    TextMap texts;
    TextMap values;
};

std::string S(const QString& text) { return text.toStdString(); }

Shown Snapshot(CKT5530Wnd& dlg)
{
    Shown shown;
    shown.texts["caption"] = S(dlg.windowTitle());
    for (const ControlRow& row : DLG_CONTROLS) {
        const std::string at = "control " + std::to_string(row.id);
        QWidget* control = dlg.GetDlgItem(row.id);
        if (auto* label = qobject_cast<QLabel*>(control))
            shown.texts[at] = S(label->text());
        else if (auto* group = qobject_cast<CColorGroupBox*>(control))
            shown.texts[at] = S(group->title());
        else if (auto* button = qobject_cast<QPushButton*>(control))
            shown.texts[at] = S(button->text());
        else if (auto* list = qobject_cast<QComboBox*>(control)) {
            for (int i = 0; i < list->count(); ++i)
                shown.texts[at + " item " + std::to_string(i)] = S(list->itemText(i));
            shown.values[at] = std::to_string(list->currentIndex());
        } else if (auto* edit = qobject_cast<QLineEdit*>(control))
            shown.values[at] = S(edit->text());
    }
    int entry = 0;
    for (QAction* action : dlg.GetSystemMenu()->actions())
        if (!action->isSeparator())
            shown.texts["menu " + std::to_string(entry++)] = S(action->text());
    if (CTrafficDlg* traffic = dlg.TrafficDialog()) {
        shown.texts["traffic caption"] = S(traffic->windowTitle());
        for (int id : {IDC_TRAFFIC_CLEAR, IDC_TRAFFIC_SAVE})
            shown.texts["traffic " + std::to_string(id)] = S(traffic->Button(id)->text());
    }
    shown.values["port open"] = dlg.Logic().SerialPort().m_bOpen ? "yes" : "no";
    return shown;
}

// The same texts in English: each Chinese text of the table becomes the
// English text of its key; numbers and names that are no text of the table
// stay as they are.
TextMap InEnglish(const TextMap& chinese)
{
    std::map<std::string, std::string> english;
    for (const TextRow& row : TEXT_TABLE)
        english.emplace(row.chinese, row.english);
    TextMap out;
    for (const auto& [at, text] : chinese) {
        const auto found = english.find(text);
        out[at] = found == english.end() ? text : found->second;
    }
    return out;
}

// The message box action brings up (through Qt, as the program shows it):
// its text and its button's.
struct Box {
    std::string text, button;
};

Box BoxDuring(const std::function<void()>& action)
{
    Box seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {S(box->text()), box->button(QMessageBox::Ok) ? S(box->button(QMessageBox::Ok)->text()) : ""};
        box->accept();
    });
    action();
    return seen;
}


// The program's message boxes for the life of the test, then Chinese again
// for the tests after it (the window's end makes the core Chinese; Qt's
// translation is the front end's).
struct QtBoxesThenChinese {
    QtBoxesThenChinese() { InstallQtPlatform(); }
    ~QtBoxesThenChinese()
    {
        SetAppMessageBoxHandler({});
        SetBusyCursorHooks({});
        SetShownLanguage(TextLanguage::Chinese);
        ShowQtTranslation(TextLanguage::Chinese);
    }
};

// The entries where two maps differ, one a line: "where: got | want".
std::string Differences(const TextMap& got, const TextMap& want)
{
    std::string out;
    for (const auto& [at, text] : got) {
        const auto other = want.find(at);
        if (other == want.end())
            out += at + ": " + text + " | (none)\n";
        else if (other->second != text)
            out += at + ": " + text + " | " + other->second + "\n";
    }
    for (const auto& [at, text] : want)
        if (!got.count(at))
            out += at + ": (none) | " + text + "\n";
    return out;
}

bool Matches(const QString& line, const std::string& pattern)
{
    return std::regex_match(line.toStdString(), std::regex(pattern));
}
}  // namespace

TEST(QtLanguage, MenuEntrySwitchesEveryTextAndKeepsTheFormAndBack)
{
    TempDir gateway;
    SimProcess sim({"--block-file", gateway.file("block.txt")});
    ASSERT_TRUE(sim.started()) << sim.stderrText();
    QtBoxesThenChinese boxes;
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr, {sim.path()});
    InstallQtPlatform();  // over the harness' recorder: the boxes are Qt's own

    Button(dlg, IDC_OPEN_PORT).click();
    ASSERT_TRUE(dlg.Logic().SerialPort().m_bOpen);
    Box box = BoxDuring([&] { Button(dlg, IDC_READ).click(); });
    EXPECT_EQ(box.text, "参数读取完成！");
    EXPECT_EQ(box.button, "确定");
    // Values the user changed, in lists of words too.
    ASSERT_TRUE(h.Select(IDC_WORK_MODE, "透传模式"));
    h.List(IDC_FLOAT_FORMAT).setCurrentIndex(2);
    h.List(IDC_HART_ADDR1).setCurrentIndex(0);
    h.List(IDC_HART_ADDR1 + 3).setCurrentIndex(5);
    h.SetEdit(IDC_RS485_ADDR, "42");
    ASSERT_TRUE(h.TriggerMenuEntry("通讯记录..."));
    ASSERT_NE(dlg.TrafficDialog(), nullptr);
    const Shown chinese = Snapshot(dlg);
    ASSERT_EQ(chinese.texts.at("control " + std::to_string(IDC_OPEN_PORT)), "关闭端口");

    ASSERT_TRUE(h.TriggerMenuEntry("English"));
    const Shown english = Snapshot(dlg);
    EXPECT_EQ(Differences(english.texts, InEnglish(chinese.texts)), "");
    EXPECT_EQ(Differences(english.values, chinese.values), "");
    // Spot checks of what that means.
    EXPECT_EQ(english.texts.at("caption"), "KT-5530 Configuration Tool - KT Gateway Team");
    EXPECT_EQ(english.texts.at("control " + std::to_string(IDC_OPEN_PORT)), "Close port");
    EXPECT_EQ(english.texts.at("menu 5"), "MODBUS check...");
    EXPECT_EQ(english.texts.at("menu 6"), "中文");
    EXPECT_EQ(english.texts.at("traffic " + std::to_string(IDC_TRAFFIC_SAVE)), "Save...");
    EXPECT_EQ(S(h.List(IDC_WORK_MODE).currentText()), "Transparent");
    {
        const CAboutDlg about(&dlg);
        EXPECT_EQ(S(about.windowTitle()), "About KT-5530");
        EXPECT_EQ(S(about.findChild<QLabel*>(QStringLiteral("AboutVersion"))->text()), "KT-5530, version 1.1");
        EXPECT_EQ(S(about.findChild<QPushButton*>(QStringLiteral("IDOK"))->text()), "OK");
    }

    // The messages and Qt's own button follow; so do the new traffic lines.
    box = BoxDuring([&] { Button(dlg, IDC_READ).click(); });
    EXPECT_EQ(box.text, "Parameters read!");
    EXPECT_EQ(box.button, "OK");
    const QStringList lines = dlg.TrafficDialog()->Lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(Matches(lines[2], R"(\d\d:\d\d:\d\d\.\d\d\d sent 13 bytes:( [0-9A-F]{2}){13}  read request, address 1)"))
        << S(lines[2]);
    EXPECT_TRUE(Matches(lines[3], R"(\d\d:\d\d:\d\d\.\d\d\d received 41 bytes:( [0-9A-F]{2}){41}  read reply, CRC right)"))
        << S(lines[3]);
    h.SetEdit(IDC_DEVICE_ADDR, "300");
    box = BoxDuring([&] { Button(dlg, IDC_WRITE).click(); });
    EXPECT_EQ(box.text, "Enter a whole number from 0 to 247.");
    EXPECT_EQ(box.button, "OK");
    h.SetEdit(IDC_DEVICE_ADDR, "1");

    // Back: today's Chinese window, text for text, with the form as it is now.
    const Shown beforeBack = Snapshot(dlg);
    ASSERT_TRUE(h.TriggerMenuEntry("中文"));
    const Shown back = Snapshot(dlg);
    EXPECT_EQ(Differences(back.texts, chinese.texts), "");
    EXPECT_EQ(Differences(back.values, beforeBack.values), "");
    h.SetEdit(IDC_DEVICE_ADDR, "300");
    box = BoxDuring([&] { Button(dlg, IDC_WRITE).click(); });
    EXPECT_EQ(box.text, "请输入一个 0 至 247 之间的整数。");
    EXPECT_EQ(box.button, "确定");
    h.SetEdit(IDC_DEVICE_ADDR, "1");

    EXPECT_EQ(ParseIni(h.CloseAndReadIni()).at("Language"), "zh");
}

TEST(QtLanguage, EnglishIsKeptForTheNextStart)
{
    QtBoxesThenChinese boxes;
    std::string ini;
    Shown switched;
    {
        WindowHarness h;
        CKT5530Wnd& dlg = h.Start(nullptr);
        ASSERT_TRUE(h.TriggerMenuEntry("English"));
        switched = Snapshot(dlg);
        ini = h.CloseAndReadIni();
    }
    EXPECT_EQ(ParseIni(ini).at("Language"), "en");

    // Started from that file: the same English window, and a stored value
    // refused at start-up is reported in English, Qt's button too.
    WindowHarness h;
    InstallQtPlatform();
    ini = std::regex_replace(ini, std::regex("PCAddr=\\d+"), "PCAddr=300");
    WriteWholeFile(h.iniPath(), ini);
    // The box comes up inside show(), before the window.
    const Box box = BoxDuring([&] { h.Start(nullptr); });
    EXPECT_EQ(box.text, "Enter a whole number from 0 to 247.");
    EXPECT_EQ(box.button, "OK");
    const Shown started = Snapshot(*h.dlg);
    EXPECT_EQ(Differences(started.texts, switched.texts), "");
    EXPECT_EQ(ShownLanguage(), TextLanguage::English);
}
