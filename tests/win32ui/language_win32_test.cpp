// The real window (CKT5530Window) switching between Chinese and English under
// Wine: from its system menu, or at start from Language=en in the settings
// file. Every text it owns follows (caption, controls, list items, menu
// entries, the traffic window, the About box, the search's progress dialog,
// the file dialogs' filters, the message boxes); the form, the open port and
// the block read stay as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "platform/text_win32.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "win32/kt5530_window.h"
#include "win32/win32_platform.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/traffic_view.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_language {

namespace {
constexpr TextLanguage EN = TextLanguage::English;
constexpr TextLanguage ZH = TextLanguage::Chinese;

// The kinds whose text comes from the layout's text key. Edits hold the user's values, and a
// list's items are checked separately.
bool ShowsText(ControlKind kind)
{
    return kind == ControlKind::DefaultButton || kind == ControlKind::Button || kind == ControlKind::Label ||
           kind == ControlKind::GroupBox;
}

// Reads the entry by command id, so its position in the system menu doesn't matter. An id that is
// not in the menu gives "", since the buffer starts zeroed.
std::string MenuText(HWND window, unsigned id)
{
    wchar_t text[128] = {};
    GetMenuStringW(GetSystemMenu(window, FALSE), id, text, 128, MF_BYCOMMAND);
    return Utf8FromWide(text);
}

// Sent rather than posted, so the handler has finished when SendMessageW returns, including any
// modal box it ran. Pumping then deals with what the handler left in the queue, such as painting.
void Click(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    PumpMessages();
}

// The command names no target language: it changes to the other one, so two calls lead back to the
// first. Callers check the result with ExpectShownIn or Snapshot.
void SwitchLanguage(HWND window)
{
    SendMessageW(window, WM_SYSCOMMAND, IDM_LANGUAGE, 0);
    PumpMessages();
}

// Everything the window shows in words and values: caption, menu entries,
// each control's text, each list's items and selection.
std::vector<std::string> Snapshot(HWND window)
{
    // The entries follow the order of the tables, so two snapshots can be compared element by
    // element and a difference names its control id.
    std::vector<std::string> shown{TextOf(window), MenuText(window, IDM_ABOUTBOX)};
    for (const MenuCommandRow& row : MENU_COMMANDS)
        shown.push_back(MenuText(window, row.id));
    for (const ControlRow& row : DLG_CONTROLS) {
        HWND h = GetDlgItem(window, row.id);
        if (row.kind != ControlKind::List) {
            shown.push_back(std::to_string(row.id) + ": " + TextOf(h));
            continue;
        }
        const LRESULT count = SendMessageW(h, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // The length leaves out the terminator, which CB_GETLBTEXT writes onto the string's
            // own closing null.
            std::wstring item(static_cast<std::size_t>(SendMessageW(h, CB_GETLBTEXTLEN, i, 0)), L'\0');
            SendMessageW(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            shown.push_back(std::to_string(row.id) + "[" + std::to_string(i) + "]: " + Utf8FromWide(item));
        }
        shown.push_back(std::to_string(row.id) + " selected " + std::to_string(SendMessageW(h, CB_GETCURSEL, 0, 0)));
    }
    return shown;
}

// The form's values: each edit's text, each list's count and selection.
std::vector<std::string> FormValues(CWin32Controls& c)
{
    // Item texts are left out on purpose: they change with the language, while count and selection
    // must not. A list 1012 with 17 items and nothing selected reads "1012 #17 at -1".
    std::vector<std::string> values;
    for (const ControlRow& row : DLG_CONTROLS) {
        if (row.kind == ControlKind::Edit)
            values.push_back(std::to_string(row.id) + " = " + c.GetText(row.id));
        else if (row.kind == ControlKind::List)
            values.push_back(std::to_string(row.id) + " #" + std::to_string(c.GetCount(row.id)) + " at " +
                             std::to_string(c.GetCurSel(row.id)));
    }
    return values;
}

// Every text the window owns is the table's text in language.
void ExpectShownIn(HWND window, TextLanguage language, bool portOpen)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on. It comes first
    // because the item check at the end depends on it.
    ASSERT_EQ(ShownLanguage(), language);
    EXPECT_EQ(TextOf(window), TextIn(TextKey::DlgCaption, language));
    EXPECT_EQ(MenuText(window, IDM_ABOUTBOX), TextIn(TextKey::MenuAbout, language));
    for (const MenuCommandRow& row : MENU_COMMANDS)
        EXPECT_EQ(MenuText(window, row.id), TextIn(row.text, language)) << row.id;
    for (const ControlRow& row : DLG_CONTROLS) {
        HWND h = GetDlgItem(window, row.id);
        if (ShowsText(row.kind)) {
            // The port button has two texts; the layout's own key is the one for a closed port, so
            // the caller has to say which state the window is in.
            const TextKey key = row.id == IDC_OPEN_PORT && portOpen ? TextKey::ClosePort : row.text;
            EXPECT_EQ(TextOf(h), TextIn(key, language)) << row.id;
        }
        // Lists without words, such as one of baud rates, read the same in either language and are
        // passed over.
        if (row.kind == ControlKind::List && ItemListHasWords(row.items)) {
            // Fatal on a mismatch, so that the loop asks only for items that exist.
            ASSERT_EQ(SendMessageW(h, CB_GETCOUNT, 0, 0), ItemCount(row.items)) << row.id;
            for (int i = 0; i < ItemCount(row.items); ++i) {
                std::wstring item(static_cast<std::size_t>(SendMessageW(h, CB_GETLBTEXTLEN, i, 0)), L'\0');
                SendMessageW(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
                // ItemText takes no language, unlike TextIn, so the ShownLanguage() check at the
                // top is what ties this comparison to the language asked for.
                EXPECT_EQ(Utf8FromWide(item), ItemText(row.items, i)) << row.id << " item " << i;
            }
        }
    }
}

// Both fields stay empty when no box came up, so a comparison with the expected text then fails.
struct SeenBox {
    std::string text;
    std::string ok;
};

// Clicks id and reads the message box that comes up, then closes it.
SeenBox ClickAndReadBox(HWND window, int id)
{
    SeenBox seen;
    // Capturing seen by reference works because the box runs inside Click, which returns only
    // after the box has closed. The box must be a real window, so callers hold a RealBoxes; the
    // fixture's recorder would bring up nothing to find.
    WhenModalUp([&](HWND box) {
        seen.text = TextOf(GetDlgItem(box, 0xFFFF));
        seen.ok = TextOf(GetDlgItem(box, IDOK));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Click(window, id);
    return seen;
}

// A port list with nothing in it, for tests that need no serial port and should not depend on the
// machine's own.
std::vector<std::string> NoPorts() { return {}; }

// Gives each test its own settings file in a temporary directory, so a language kept by one test
// doesn't reach the next. dir is declared before ini, whose initial value is built from it.
// Message texts land in messages instead of opening boxes.
class Win32Language : public ::testing::Test {
protected:
    TempDir dir;
    MessageRecorder messages;
    std::string ini = dir.file("KT_5530.ini");
};

// The window with the gateway simulator's COM port in its port list.
class Win32LanguageOnSimulator : public Win32Language {
protected:
    // A member of the derived class, so the window is destroyed before the recorder and the
    // directory with its settings file.
    std::unique_ptr<CKT5530Window> window;
    void SetUp() override
    {
        const char* com = std::getenv("KT_COM_SIM");
        // Skipping, like a fatal failure further down, keeps the test body from running, so the
        // tests can use window without a null check.
        if (com == nullptr)
            GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
        const std::string port = com;
        // The lambda holds its own copy of the name, since port is gone once SetUp returns.
        window = std::make_unique<CKT5530Window>(ini, [port] { return std::vector<std::string>{port}; });
        ASSERT_NE(window->Create(), nullptr);
        PumpMessages();
    }
};

TEST_F(Win32LanguageOnSimulator, SwitchShowsEveryTextInEnglishKeepsFormAndOpenPortAndSwitchingBackShowsTodaysChinese)
{
    HWND w = window->Window();
    CWin32Controls& c = window->Controls();
    // The entry names the language it leads to, not the one shown: "English" in the Chinese window
    // and "中文" in the English one.
    EXPECT_EQ(MenuText(w, IDM_LANGUAGE), "English");
    Click(w, IDC_OPEN_PORT);
    ASSERT_TRUE(window->Logic()->SerialPort().m_bOpen);
    Click(w, IDC_READ);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    // Values the user has changed since the read.
    c.SetCurSel(IDC_FLOAT_FORMAT, 2);
    c.SetCurSel(1013, 0);
    c.SetText(IDC_HART_INTERVAL, "77");
    // Taken after the user's changes and before the first switch, so they hold the changed values
    // and not those just read from the gateway.
    const std::vector<std::string> chinese = Snapshot(w);
    const std::vector<std::string> values = FormValues(c);

    SwitchLanguage(w);
    ExpectShownIn(w, EN, true);
    EXPECT_EQ(TextOf(w), "KT-5530 Configuration Tool - KT Gateway Team");
    EXPECT_EQ(TextOf(GetDlgItem(w, IDC_OPEN_PORT)), "Close port");
    EXPECT_EQ(MenuText(w, IDM_LANGUAGE), "中文");
    // Index 2 was selected under its Chinese text; the same index must now read as the English
    // one.
    EXPECT_EQ(c.GetText(IDC_FLOAT_FORMAT), TextIn(TextKey::ItemFloatBadc, EN));
    EXPECT_EQ(FormValues(c), values);
    EXPECT_TRUE(window->Logic()->SerialPort().m_bOpen);
    EXPECT_EQ(messages.texts().size(), 1u) << "switching says nothing";

    SwitchLanguage(w);
    // Compares words as well as values, so a text left in English or a selection lost on the way
    // back shows up here.
    EXPECT_EQ(Snapshot(w), chinese) << "today's Chinese, text for text";
    EXPECT_EQ(FormValues(c), values);
    EXPECT_TRUE(window->Logic()->SerialPort().m_bOpen);
}

// Wine's own language is English here: its box says OK whatever the program
// asks for, so only the English box is shown, not that a Chinese Windows
// would say 确定 in the Chinese window.
TEST_F(Win32LanguageOnSimulator, EnglishWindowsBoxesAreEnglish_WineNamesItsOkButtonInEnglishEitherWay)
{
    HWND w = window->Window();
    SwitchLanguage(w);
    // Made after the fixture's recorder to take its place: boxes now open as real windows that
    // ClickAndReadBox can read.
    RealBoxes boxes;

    // A refused value.
    window->Controls().SetText(IDC_DEVICE_ADDR, "x12");
    SeenBox refused = ClickAndReadBox(w, IDC_OPEN_PORT);
    EXPECT_EQ(refused.text, "Enter a whole number.");
    EXPECT_EQ(refused.ok, "OK");
    // The button opens or closes the port depending on its state, so the next click opens it only
    // if this refusal left it closed.
    ASSERT_FALSE(window->Logic()->SerialPort().m_bOpen);

    // A read through the simulator.
    window->Controls().SetText(IDC_DEVICE_ADDR, "1");
    Click(w, IDC_OPEN_PORT);
    ASSERT_TRUE(window->Logic()->SerialPort().m_bOpen);
    SeenBox read = ClickAndReadBox(w, IDC_READ);
    EXPECT_EQ(read.text, "Parameters read!");
    EXPECT_EQ(read.ok, "OK");
}

TEST_F(Win32Language, SwitchIsKeptAsLanguageEnAndTheNextStartIsEnglishWithThePortClosed)
{
    {
        // The inner scope ends this window before the file is read and before the second window
        // starts.
        CKT5530Window window(ini, &NoPorts);
        ASSERT_NE(window.Create(), nullptr);
        PumpMessages();
        SwitchLanguage(window.Window());
        ExpectShownIn(window.Window(), EN, false);
        EXPECT_EQ(TextOf(GetDlgItem(window.Window(), IDC_OPEN_PORT)), "Open port");
    }
    EXPECT_NE(ReadWholeFile(ini).find("Language=en"), std::string::npos) << ReadWholeFile(ini);
    EXPECT_EQ(ShownLanguage(), ZH) << "Chinese again once the window has gone";

    // The shown language is Chinese again at this point, so an English start can only come from
    // the settings file.
    CKT5530Window again(ini, &NoPorts);
    ASSERT_NE(again.Create(), nullptr);
    PumpMessages();
    ExpectShownIn(again.Window(), EN, false);
    EXPECT_EQ(MenuText(again.Window(), IDM_LANGUAGE), "中文");
}

TEST_F(Win32Language, SettingsFileWithLanguageEnStartsInEnglishAndSwitchingBackMatchesAChineseStart)
{
    std::vector<std::string> chinese;
    {
        CKT5530Window window(ini, &NoPorts);
        ASSERT_NE(window.Create(), nullptr);
        PumpMessages();
        // Kept outside the window's scope as the reference for the switch back at the end.
        chinese = Snapshot(window.Window());
    }
    {
        // Appended once the first window has gone, which keeps what is already in the file. Binary
        // mode writes "\r\n" as it stands; text mode would turn it into "\r\r\n".
        std::ofstream file(ini, std::ios::binary | std::ios::app);
        file << "Language=en\r\n";
    }
    CKT5530Window window(ini, &NoPorts);
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    ExpectShownIn(window.Window(), EN, false);
    EXPECT_TRUE(messages.texts().empty());
    SwitchLanguage(window.Window());
    EXPECT_EQ(Snapshot(window.Window()), chinese);
    // Ends the window before the file is read; the destructor would do so only after the check.
    window.Destroy();
    EXPECT_NE(ReadWholeFile(ini).find("Language=zh"), std::string::npos) << ReadWholeFile(ini);
}

TEST_F(Win32Language, TrafficWindowFollowsWhenOpenAndWhenOpenedLater)
{
    CKT5530Window window(ini, &NoPorts);
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND w = window.Window();
    SendMessageW(w, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    HWND traffic = window.Controls().TrafficWindow().Window();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(TextOf(traffic), "通讯记录");

    SwitchLanguage(w);
    EXPECT_EQ(TextOf(traffic), "Traffic log");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_CLEAR)), "Clear");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_SAVE)), "Save...");

    // Hidden while switching back, the same window shows Chinese again.
    SendMessageW(traffic, WM_COMMAND, IDCANCEL, 0);
    SwitchLanguage(w);
    SendMessageW(w, WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    // The same handle shows that IDCANCEL only hid the window, so the Chinese texts below were not
    // simply the result of creating it anew.
    EXPECT_EQ(window.Controls().TrafficWindow().Window(), traffic);
    EXPECT_EQ(TextOf(traffic), "通讯记录");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_CLEAR)), "清除");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_SAVE)), "保存...");
}

// The other order from the test above: here the traffic window is created after the switch, so it
// has to start with English texts and not be changed to them.
TEST_F(Win32Language, TrafficWindowFirstOpenedInEnglishIsEnglish)
{
    CKT5530Window window(ini, &NoPorts);
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    SwitchLanguage(window.Window());
    SendMessageW(window.Window(), WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    HWND traffic = window.Controls().TrafficWindow().Window();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(TextOf(traffic), "Traffic log");
    EXPECT_EQ(TextOf(GetDlgItem(traffic, IDC_TRAFFIC_CLEAR)), "Clear");
}

TEST_F(Win32Language, AboutBoxSearchProgressAndFileFiltersAreEnglish_WinesFileDialogButtonsAreWinesOwn)
{
    CKT5530Window window(ini, &NoPorts);
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND w = window.Window();
    SwitchLanguage(w);

    std::vector<std::string> about;
    // Runs inside the SendMessageW below, which returns once the box has closed, so about is
    // complete when it is compared.
    WhenModalUp([&](HWND box) {
        about.push_back(TextOf(box));
        for (HWND child : TextChildren(box))
            about.push_back(TextOf(child));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(w, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    // The order counts: the caption first, then the children with a text in Z order, with the icon
    // left out by TextChildren.
    EXPECT_EQ(about, (std::vector<std::string>{"About KT-5530", "KT-5530, version 1.1",
                                               TextIn(TextKey::AboutNotice, EN), "OK"}));

    // The caption is the caller's and would pass in either language; the button's text is what the
    // controls supply themselves.
    window.Controls().BeginScanProgress("Find gateway", 3);
    HWND progress = window.Controls().ScanProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(progress, IDCANCEL)), "Cancel");
    // Ended before the file dialogs, as the main window takes no input while the progress dialog
    // is up.
    window.Controls().EndScanProgress();

    for (FileKind kind : {FileKind::Params, FileKind::TrafficLog}) {
        SeenDialog seen;
        // An empty path makes the helper press Cancel, which is why AskFileName is expected to
        // return false.
        AnswerFileDialogWhenUp("", seen);
        std::string path;
        EXPECT_FALSE(window.Controls().AskFileName(false, kind, dir.path(), "", path));
        // Tells a cancelled dialog from one that never came up, where AskFileName could return
        // false as well.
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.filters, kind == FileKind::Params
                                    ? (std::vector<std::string>{"Parameter files (*.txt)", "All files (*)"})
                                    : (std::vector<std::string>{"Traffic logs (*.txt *.log)", "All files (*)"}));
    }
}
}  // namespace
}  // namespace win32ui_language
