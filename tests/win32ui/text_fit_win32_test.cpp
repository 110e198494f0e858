// Whether the texts of the real window (CKT5530Window) fit their controls, in
// Chinese and in English: each label, group-box caption and button of the
// layout table, the About box's lines and button, the traffic window's
// buttons and the search's Cancel button, and each list item in its closed
// list, measured with GetTextExtentPoint32W in the font the control is drawn
// with, against the room the control gives it. Wine draws with WenQuanYi
// Micro Hei in place of the Windows faces (scripts/wine-display.reg): the
// widths are that font's, not Windows' own.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/text_win32.h"
#include "protocol/gateway_facts.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "win32/dlg_paint.h"
#include "win32/kt5530_window.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/traffic_view.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_text_fit {

namespace {
// What a control's frame takes from its width, beside the text.
enum class Room {
    Label,        // the whole client width
    OwnButton,    // our owner-drawn button: its raised edge on both sides
    SystemButton, // a system push button: its edge and the focus rectangle's inset
    GroupBox,     // the caption starts GROUP_CAPTION_X in, and stops before the right frame
};

// Pixels; -1 when the text could not be measured.
int Width(HDC dc, const std::wstring& text)
{
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size))
        return -1;
    return size.cx;
}

// text's width in font against the room available in control; "" when it fits.
std::string Misfit(HWND control, const std::wstring& text, HFONT font, int available)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    const int width = Width(dc, text);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (width < 0 || (width == 0 && !text.empty()))
        return "\"" + Utf8FromWide(text) + "\" could not be measured";
    if (width <= available)
        return "";
    return "\"" + Utf8FromWide(text) + "\" is " + std::to_string(width) + " px wide, the control (ID " +
           std::to_string(GetDlgCtrlID(control)) + ") gives it " + std::to_string(available) + " px";
}

// The control's own text against the room it gives it.
std::string MisfitOf(HWND control, HFONT font, Room room)
{
    RECT client{};
    GetClientRect(control, &client);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    int available = client.right;
    switch (room) {
    case Room::Label: break;
    case Room::OwnButton: available -= 2 * edge; break;
    case Room::SystemButton: available -= 2 * (edge + 1); break;
    case Room::GroupBox: available -= GROUP_CAPTION_X + 2; break;
    }
    return Misfit(control, WideFromUtf8(TextOf(control)), font, available);
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

// The misfits of the window's own controls, by control ID.
std::map<int, std::string> WindowMisfits(const CKT5530Window& window)
{
    std::map<int, std::string> misfits;
    for (const ControlRow& row : DLG_CONTROLS) {
        HWND h = GetDlgItem(window.Window(), row.id);
        std::string misfit;
        switch (row.kind) {
        case ControlKind::Label: misfit = MisfitOf(h, FontOf(h), Room::Label); break;
        case ControlKind::Button: misfit = MisfitOf(h, FontOf(h), Room::OwnButton); break;
        // Hidden, and never drawn; measured as a system button all the same.
        case ControlKind::DefaultButton: misfit = MisfitOf(h, FontOf(h), Room::SystemButton); break;
        // Its caption is painted in the window's group font (win32/dlg_paint.cpp).
        case ControlKind::GroupBox: misfit = MisfitOf(h, window.PaintObjects().groupFont, Room::GroupBox); break;
        default: break;
        }
        if (!misfit.empty())
            misfits[row.id] = misfit;
    }
    return misfits;
}

// One item of a list, any of which the closed list may show, measured
// against the closed list's item area.
struct ListItem {
    std::string text;
    int width;
    int available;
};

// Every item of every list, by list ID and index.
std::map<std::pair<int, int>, ListItem> ListItems(HWND dlg)
{
    std::map<std::pair<int, int>, ListItem> measured;
    for (const ControlRow& row : DLG_CONTROLS) {
        if (row.kind != ControlKind::List)
            continue;
        HWND h = GetDlgItem(dlg, row.id);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetComboBoxInfo(h, &info)) << row.id;
        std::vector<std::wstring> items;
        if (row.id == IDC_WORK_MODE) {
            // Filled by a read, with one of these two lists.
            for (TextKey key : WORK_MODES_EXTENDED)
                items.push_back(WideFromUtf8(Text(key)));
            for (TextKey key : WORK_MODES_BASIC)
                items.push_back(WideFromUtf8(Text(key)));
        }
        const LRESULT count = SendMessageW(h, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring item(static_cast<std::size_t>(SendMessageW(h, CB_GETLBTEXTLEN, i, 0)), L'\0');
            SendMessageW(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            items.push_back(item);
        }
        HDC dc = GetDC(h);
        HGDIOBJ old = SelectObject(dc, FontOf(h));
        for (std::size_t i = 0; i < items.size(); ++i)
            measured[{row.id, static_cast<int>(i)}] = {Utf8FromWide(items[i]), Width(dc, items[i]),
                                                       static_cast<int>(info.rcItem.right - info.rcItem.left)};
        SelectObject(dc, old);
        ReleaseDC(h, dc);
    }
    return measured;
}

// The misfits of the front end's other windows: About box, traffic window,
// the search's progress dialog.
std::vector<std::string> OtherWindowsMisfits(CKT5530Window& window)
{
    std::vector<std::string> misfits;
    const auto add = [&](const std::string& misfit) {
        if (!misfit.empty())
            misfits.push_back(misfit);
    };
    WhenModalUp([&](HWND box) {
        for (HWND child : TextChildren(box)) {
            wchar_t cls[16] = {};
            GetClassNameW(child, cls, 16);
            add(MisfitOf(child, FontOf(child), lstrcmpiW(cls, L"Button") == 0 ? Room::SystemButton : Room::Label));
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(window.Window(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);

    SendMessageW(window.Window(), WM_SYSCOMMAND, IDM_TRAFFIC_LOG, 0);
    PumpMessages();
    HWND traffic = window.Controls().TrafficWindow().Window();
    EXPECT_NE(traffic, nullptr);
    if (traffic != nullptr)
        for (int id : {IDC_TRAFFIC_CLEAR, IDC_TRAFFIC_SAVE})
            add(MisfitOf(GetDlgItem(traffic, id), FontOf(GetDlgItem(traffic, id)), Room::SystemButton));

    window.Controls().BeginScanProgress(Text(TextKey::ScanCaption), 3);
    if (HWND progress = window.Controls().ScanProgressWindow())
        add(MisfitOf(GetDlgItem(progress, IDCANCEL), FontOf(GetDlgItem(progress, IDCANCEL)), Room::SystemButton));
    else
        ADD_FAILURE() << "no progress dialog";
    window.Controls().EndScanProgress();
    return misfits;
}

class Win32TextFit : public ::testing::Test {
protected:
    TempDir dir;
    MessageRecorder messages;
    CKT5530Window window{dir.file("KT_5530.ini"), [] { return std::vector<std::string>{}; }};
    void SetUp() override
    {
        ASSERT_NE(window.Create(), nullptr);
        PumpMessages();
    }
    void ShowEnglish()
    {
        SendMessageW(window.Window(), WM_SYSCOMMAND, IDM_LANGUAGE, 0);
        PumpMessages();
        ASSERT_EQ(ShownLanguage(), TextLanguage::English);
    }
};

TEST_F(Win32TextFit, ChineseTextsFitTheirControls_InWinesWenQuanYiFontNotWindowsOwn)
{
    ASSERT_EQ(ShownLanguage(), TextLanguage::Chinese);
    EXPECT_EQ(WindowMisfits(window), (std::map<int, std::string>{}));
    EXPECT_EQ(OtherWindowsMisfits(window), std::vector<std::string>{});
}

TEST_F(Win32TextFit, EnglishTextsFitTheirControls_InWinesWenQuanYiFontNotWindowsOwn)
{
    ShowEnglish();
    EXPECT_EQ(WindowMisfits(window), (std::map<int, std::string>{}));
    EXPECT_EQ(OtherWindowsMisfits(window), std::vector<std::string>{});
}

// Some of today's Chinese items are wider than their closed list already
// ("115200" and "2bits" in the RS485 and RS232 port lists, the work mode
// "RS232 TO HART MODEM", the float formats with 字节交换): the layout is not
// changed for English, so an English item need only fit or be no wider than
// the Chinese one it stands for.
TEST_F(Win32TextFit, EnglishListItemsFitOrAreNoWiderThanTheChinese_InWinesWenQuanYiFontNotWindowsOwn)
{
    const std::map<std::pair<int, int>, ListItem> chinese = ListItems(window.Window());
    ShowEnglish();
    const std::map<std::pair<int, int>, ListItem> english = ListItems(window.Window());
    ASSERT_EQ(english.size(), chinese.size());
    std::map<std::pair<int, int>, std::string> misfits;
    for (const auto& [at, item] : english) {
        if (item.width < 0 || chinese.at(at).width < 0)
            misfits[at] = "\"" + item.text + "\" could not be measured";
        else if (item.width > item.available && item.width > chinese.at(at).width)
            misfits[at] = "\"" + item.text + "\" is " + std::to_string(item.width) + " px wide, the list gives it " +
                          std::to_string(item.available) + " px, \"" + chinese.at(at).text + "\" takes " +
                          std::to_string(chinese.at(at).width) + " px";
    }
    EXPECT_EQ(misfits, (std::map<std::pair<int, int>, std::string>{}));
}
}  // namespace
}  // namespace win32ui_text_fit
