// The window in Chinese or English: the switch sets every text again and
// leaves the form, the port and the block read alone; the choice is kept in
// the settings file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gateway_window.h"
#include "logic_harness.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/menu_commands.h"
#include "settings/settings_table.h"

namespace {
// A settings file as an older version wrote it: the 34 rows, some changed.
std::string OlderFile()
{
    std::string text;
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        text += std::string(SETTINGS_TABLE[i].key) + "=" + (i == INI_RS485_ADDR ? "7" : SETTINGS_TABLE[i].defaultValue) +
                "\n";
    return text;
}

// Everything the controls show: each control's text and its list's items
// with the selection.
struct View {
    std::map<int, std::string> texts;
    std::map<int, std::vector<std::string>> items;
    std::map<int, int> selected;
    bool operator==(const View& o) const { return texts == o.texts && items == o.items && selected == o.selected; }
};

View Snapshot(const MemoryControls& ui)
{
    View view;
    for (const ControlRow& row : DLG_CONTROLS) {
        if (row.id == IDC_STATIC)
            continue;
        const MemoryControl& c = ui.at(row.id);
        view.texts[row.id] = c.text;
        view.items[row.id] = c.items;
        view.selected[row.id] = c.selected;
    }
    return view;
}

bool ShowsText(ControlKind kind) { return kind != ControlKind::List && kind != ControlKind::Edit && kind != ControlKind::EtchedLine; }

// Every text and list item of the window in language, the port open or not.
void ExpectWindowIn(const MemoryControls& ui, TextLanguage language, bool portOpen)
{
    for (const ControlRow& row : DLG_CONTROLS) {
        if (row.id == IDC_STATIC || !ShowsText(row.kind))
            continue;
        const TextKey key = row.id == IDC_OPEN_PORT && portOpen ? TextKey::ClosePort : row.text;
        EXPECT_EQ(ui.at(row.id).text, TextIn(key, language)) << "control " << row.id;
    }
    const MemoryControl& hartAddr = ui.at(IDC_HART_ADDR1);
    EXPECT_EQ(hartAddr.items.front(), TextIn(TextKey::ItemChannelOff, language));
    EXPECT_EQ(ui.at(IDC_FLOAT_FORMAT).items.back(), TextIn(TextKey::ItemFloatCdab, language));
}

TEST(Language, SwitchSetsEveryTextAndKeepsFormPortAndBlock)
{
    // Extended work modes, so the list read from the gateway has a word in it.
    GatewayWindow g("extendedModes=1\nworkMode=3\n");
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    g.Read();
    ASSERT_TRUE(g.h.Select(IDC_HART_MASTER, "第一主机"));
    g.h.SetEdit(IDC_RS485_ADDR, "9");
    const View chinese = Snapshot(g.h.ui);
    const DeviceParams block = g.dlg().LastBlock();
    ExpectWindowIn(g.h.ui, TextLanguage::Chinese, true);

    EXPECT_TRUE(g.dlg().OnSysCommand(IDM_LANGUAGE));
    EXPECT_EQ(ShownLanguage(), TextLanguage::English);
    EXPECT_EQ(g.h.ui.frontEndLanguage, TextLanguage::English) << "the front end sets its own texts after the controls";
    ExpectWindowIn(g.h.ui, TextLanguage::English, true);
    EXPECT_EQ(g.h.Shown(IDC_WORK_MODE), "Transparent");
    EXPECT_EQ(g.h.Shown(IDC_HART_MASTER), "First");
    EXPECT_EQ(g.h.Shown(IDC_RS485_ADDR), "9") << "an edit's text is the user's, in any language";
    const View english = Snapshot(g.h.ui);
    EXPECT_EQ(english.selected, chinese.selected);
    EXPECT_TRUE(g.dlg().SerialPort().m_bOpen);
    EXPECT_TRUE(g.dlg().ParamsRead());
    EXPECT_TRUE(g.dlg().LastBlock() == block);
    EXPECT_TRUE(g.h.messages.texts().empty());

    // Back to Chinese: the window of before, text for text.
    EXPECT_TRUE(g.dlg().OnSysCommand(IDM_LANGUAGE));
    EXPECT_TRUE(Snapshot(g.h.ui) == chinese);
    EXPECT_EQ(g.h.ui.frontEndLanguage, TextLanguage::Chinese);

    EXPECT_TRUE(g.dlg().OnSysCommand(IDM_LANGUAGE));
    const std::string ini = g.h.CloseAndReadIni();
    EXPECT_EQ(ini.substr(ini.size() - 12), "Language=en\n") << ini;
    EXPECT_EQ(ShownLanguage(), TextLanguage::Chinese) << "without the window, messages are Chinese again";
}

TEST(Language, StoredEnglishStartsInEnglishWithEnglishMessages)
{
    GatewayWindow g("", {}, (OlderFile() + "Language=en\n").c_str());
    ASSERT_TRUE(g.ready()) << g.sim->stderrText();
    EXPECT_EQ(ShownLanguage(), TextLanguage::English);
    ExpectWindowIn(g.h.ui, TextLanguage::English, true);
    EXPECT_EQ(g.h.ui.languageShows, 1);

    g.dlg().OnBnClickedWrite();
    g.dlg().OnBnClickedRead();
    g.h.SetEdit(IDC_HART_INTERVAL, "300");
    g.dlg().OnBnClickedWrite();
    EXPECT_EQ(g.h.messages.texts(), (std::vector<std::string>{"Read the parameters first!", "Parameters read!",
                                                              "Enter a whole number from 0 to 255."}));
    // The core's own messages follow the window.
    g.h.messages.clear();
    g.h.SetEdit(IDC_HART_INTERVAL, "25");
    g.sim.reset();
    g.dlg().OnBnClickedRead();
    ASSERT_EQ(g.h.messages.texts().size(), 1u);
    EXPECT_EQ(g.h.messages.texts()[0].rfind("Port disconnected: ", 0), 0u) << g.h.messages.texts()[0];
}

TEST(Language, FileWithoutTheEntryStartsInChineseAndStaysAsItWas)
{
    LogicHarness h;
    const std::string before = OlderFile();
    h.Start(before.c_str());
    EXPECT_EQ(ShownLanguage(), TextLanguage::Chinese);
    EXPECT_EQ(h.ui.languageShows, 0) << "a Chinese start leaves the window as the front end built it";
    ExpectWindowIn(h.ui, TextLanguage::Chinese, false);
    h.dlg->OnBnClickedRead();
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{"端口没有打开！"});
    EXPECT_EQ(h.CloseAndReadIni(), before);
}
// The choice survives whatever else the settings file holds, and English
// written by hand in another form starts the window in English too.
TEST(Language, EnglishChoiceIsKeptBesideUnknownEntriesAndReadInAnyForm)
{
    struct Case {
        const char* name;
        std::string file;
        bool switchToEnglish;  // in the first run
    } cases[] = {
        {"rows, folder and an unknown key; switched", OlderFile() + "ParamsFolder=/home/kt\nExtra=1\n", true},
        {"two unknown keys first; switched", "Other=x\nMore=y\n" + OlderFile(), true},
        {"Language=EN", OlderFile() + "Language=EN\n", false},
        {"Language=\"en\"", OlderFile() + "Language=\"en\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicHarness h;
        h.Start(c.file.c_str());
        if (c.switchToEnglish) {
            EXPECT_EQ(ShownLanguage(), TextLanguage::Chinese);
            h.dlg->OnSwitchLanguage();
        }
        EXPECT_EQ(ShownLanguage(), TextLanguage::English);
        const std::string written = h.CloseAndReadIni();
        LogicHarness next;
        next.Start(written.c_str());
        EXPECT_EQ(ShownLanguage(), TextLanguage::English) << written;
        ExpectWindowIn(next.ui, TextLanguage::English, false);
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{});
        EXPECT_EQ(next.messages.texts(), std::vector<std::string>{});
    }
}
}  // namespace
