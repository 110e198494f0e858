// The Windows MODBUS check window under Wine: opened from the system menu
// beside the real window (CKT5530Window) without disabling it, one read of the
// gateway simulator's registers on a COM port (KT_COM_SIM) filling the list
// view, the form's float format marked, and English after the switch.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "dialog_fixture.h"
#include "platform/text_win32.h"
#include "win32/kt5530_window.h"
#include "window/control_ids.h"
#include "window/menu_commands.h"
#include "window/modbus_check_view.h"

// Names of its own: this program compiles its files in batches.
namespace win32ui_modbus_check {

namespace {
void ClickIn(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    PumpMessages();
}

std::string Cell(HWND view, int row, int column)
{
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Utf8FromWide(text);
}

std::string Header(HWND view, int column)
{
    wchar_t text[128] = {};
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.pszText = text;
    col.cchTextMax = 128;
    SendMessageW(view, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col));
    return Utf8FromWide(text);
}

int ColumnCount(HWND view)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

int ColumnNamed(HWND view, const std::string& name)
{
    for (int c = 0; c < ColumnCount(view); ++c)
        if (Header(view, c) == name)
            return c;
    return -1;
}
}  // namespace

TEST(Win32ModbusCheck, SystemMenuEntryOpensTheCheckAndOneReadFillsTheListView)
{
    const char* com = std::getenv("KT_COM_SIM");
    if (com == nullptr)
        GTEST_SKIP() << "needs the gateway simulator on a COM port (scripts/wine-tests.sh)";
    TempDir dir;
    MessageRecorder messages;
    CKT5530Window window(dir.file("KT_5530.ini"), [com] { return std::vector<std::string>{com}; });
    ASSERT_NE(window.Create(), nullptr);
    PumpMessages();
    HWND main = window.Window();
    ClickIn(main, IDC_OPEN_PORT);
    ASSERT_TRUE(window.Logic()->SerialPort().m_bOpen) << (messages.texts().empty() ? "" : messages.texts()[0]);
    // The gateway's block fills the form: its RS485 section and float format.
    ClickIn(main, IDC_READ);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"参数读取完成！"});
    messages.clear();
    const int floatFormat = window.Controls().GetCurSel(IDC_FLOAT_FORMAT);
    ASSERT_GE(floatFormat, 0);

    EXPECT_EQ(window.Controls().ModbusCheckWindow().Window(), nullptr) << "nothing opens on its own";
    SendMessageW(main, WM_SYSCOMMAND, IDM_MODBUS_CHECK, 0);
    PumpMessages();
    HWND check = window.Controls().ModbusCheckWindow().Window();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(IsWindowVisible(check));
    EXPECT_EQ(GetWindow(check, GW_OWNER), main);
    EXPECT_TRUE(IsWindowEnabled(main)) << "a modal window would disable its owner";
    EXPECT_EQ(TextOf(check), "MODBUS检查");
    EXPECT_EQ(TextOf(GetDlgItem(check, IDC_CHECK_READ_ONCE)), "读一次");
    EXPECT_EQ(TextOf(GetDlgItem(check, IDC_CHECK_PORT)), "RS485");
    EXPECT_EQ(TextOf(GetDlgItem(check, IDC_CHECK_STATUS)), "尚未读取");
    // The simulator answers at its own rate, the PC port's.
    const std::string rate = TextOf(GetDlgItem(main, IDC_PC_BAUD));
    HWND rates = GetDlgItem(check, IDC_CHECK_BAUD);
    SendMessageW(rates, CB_SETCURSEL,
                 static_cast<WPARAM>(SendMessageW(rates, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(WideFromUtf8(rate).c_str()))),
                 0);

    ClickIn(check, IDC_CHECK_READ_ONCE);
    EXPECT_TRUE(messages.texts().empty()) << messages.texts()[0];
    HWND view = window.Controls().ModbusCheckWindow().Table();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 10);
    EXPECT_EQ(Cell(view, 0, 0), "40001");
    const char* orders[] = {"ABCD", "DCBA", "BADC", "CDAB"};
    const int chosen = ColumnNamed(view, std::string("浮点 ") + orders[floatFormat] + "（表单所选）");
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(Cell(view, 0, chosen), "4.25") << "channel 1's PV in the form's order";
    EXPECT_NE(TextOf(GetDlgItem(check, IDC_CHECK_STATUS)).find("正常应答，10 个寄存器"), std::string::npos);
    EXPECT_EQ(window.Logic()->SerialPort().m_dwBaudRate, static_cast<DWORD>(std::stoul(rate)));

    // In English the window and its table follow at once.
    SendMessageW(main, WM_SYSCOMMAND, IDM_LANGUAGE, 0);
    PumpMessages();
    EXPECT_EQ(TextOf(check), "MODBUS check");
    EXPECT_EQ(TextOf(GetDlgItem(check, IDC_CHECK_READ_ONCE)), "Read once");
    EXPECT_EQ(ColumnNamed(view, std::string("Float ") + orders[floatFormat] + " (form)"), chosen);
    EXPECT_NE(TextOf(GetDlgItem(check, IDC_CHECK_STATUS)).find("Answered, 10 registers"), std::string::npos);

    // Esc hides it; it goes with its owner.
    SendMessageW(check, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(check));
    window.Destroy();
    EXPECT_FALSE(IsWindow(check));
    EXPECT_EQ(window.Controls().ModbusCheckWindow().Window(), nullptr);
}
}  // namespace win32ui_modbus_check
