// The exchange pass: reading the four edits, their range checks and order.
#include <gtest/gtest.h>

#include <climits>

#include "window/control_ids.h"
#include "window_harness.h"

namespace {
const std::string INTEGER_MESSAGE = "请输入一个整数。";
const std::string DEVICE_RANGE = "请输入一个 0 至 247 之间的整数。";
const std::string MODBUS_RANGE = "请输入一个 1 至 247 之间的整数。";
const std::string INTERVAL_RANGE = "请输入一个 0 至 255 之间的整数。";

// Fields that pass, so a case changes only the edit it is about.
void FillValid(WindowHarness& h)
{
    h.SetEdit(IDC_DEVICE_ADDR, "1");
    h.SetEdit(IDC_RS232_ADDR, "1");
    h.SetEdit(IDC_RS485_ADDR, "1");
    h.SetEdit(IDC_HART_INTERVAL, "25");
    h.messages.clear();
}
}  // namespace

TEST(Exchange, ReadingTheDeviceAddress)
{
    struct Case {
        std::string text;
        bool read;      // a number could be read
        int value;      // m_nDeviceAddr afterwards
        std::string message;
    } cases[] = {
        {" 12", true, 12, ""},
        {"12ab", true, 12, ""},
        {"+7", true, 7, ""},
        {"\t\n 8", true, 8, ""},
        {"0", true, 0, ""},
        {"247", true, 247, ""},
        {"\u30009", true, 9, ""},  // ideographic space counts as white space
        {std::string(62, ' ') + "5", true, 5, ""},
        {std::string(63, ' ') + "5", false, 1, INTEGER_MESSAGE},  // only 63 characters are read
        {"ab12", false, 1, INTEGER_MESSAGE},
        {"", false, 1, INTEGER_MESSAGE},
        {"+", false, 1, INTEGER_MESSAGE},
        {"- 3", false, 1, INTEGER_MESSAGE},
        {"十二", false, 1, INTEGER_MESSAGE},
        {"１２", false, 1, INTEGER_MESSAGE},
        {"-3", true, -3, DEVICE_RANGE},
        {"248", true, 248, DEVICE_RANGE},
        {"2147483647", true, INT_MAX, DEVICE_RANGE},
        {"2147483648", true, INT_MAX, DEVICE_RANGE},
        {std::string(70, '9'), true, INT_MAX, DEVICE_RANGE},
        {"-" + std::string(70, '9'), true, INT_MIN, DEVICE_RANGE},
    };
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr);
    for (const Case& c : cases) {
        FillValid(h);
        dlg.m_nDeviceAddr = 1;
        h.SetEdit(IDC_DEVICE_ADDR, c.text.c_str());
        const BOOL ok = dlg.UpdateData(TRUE);
        EXPECT_EQ(ok, c.message.empty() ? TRUE : FALSE) << '"' << c.text << '"';
        EXPECT_EQ(dlg.m_nDeviceAddr, c.value) << '"' << c.text << '"';
        const std::vector<std::string> expected =
            c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        EXPECT_EQ(h.messages.texts(), expected) << '"' << c.text << '"';
        if (!c.message.empty()) {
            EXPECT_EQ(h.messages.messages()[0].type, MB_ICONEXCLAMATION);
            EXPECT_EQ(dlg.focusWidget(), &h.Edit(IDC_DEVICE_ADDR));
            EXPECT_EQ(h.Edit(IDC_DEVICE_ADDR).selectedText(), h.Edit(IDC_DEVICE_ADDR).text());
        }
    }
}

TEST(Exchange, BoundsOfTheOtherEdits)
{
    struct Case {
        int id;
        const char* text;
        std::string message;
    } cases[] = {
        {IDC_RS485_ADDR, "0", MODBUS_RANGE},      {IDC_RS485_ADDR, "1", ""},
        {IDC_RS485_ADDR, "247", ""},              {IDC_RS485_ADDR, "248", MODBUS_RANGE},
        {IDC_RS232_ADDR, "0", MODBUS_RANGE},      {IDC_RS232_ADDR, "247", ""},
        {IDC_HART_INTERVAL, "0", ""},             {IDC_HART_INTERVAL, "255", ""},
        {IDC_HART_INTERVAL, "256", INTERVAL_RANGE}, {IDC_HART_INTERVAL, "-1", INTERVAL_RANGE},
        {IDC_HART_INTERVAL, "x", INTEGER_MESSAGE},
    };
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr);
    for (const Case& c : cases) {
        FillValid(h);
        h.SetEdit(c.id, c.text);
        dlg.UpdateData(TRUE);
        const std::vector<std::string> expected =
            c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        EXPECT_EQ(h.messages.texts(), expected) << c.id << " " << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(dlg.focusWidget(), &h.Edit(c.id)) << c.id << " " << c.text;
        }
    }
}

TEST(Exchange, AllTextsAreReadBeforeTheLastThreeRangeChecks)
{
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr);

    // An unreadable RS232 address is reported before the RS485 address is even read.
    FillValid(h);
    h.SetEdit(IDC_DEVICE_ADDR, "9");
    h.SetEdit(IDC_RS232_ADDR, "x");
    h.SetEdit(IDC_RS485_ADDR, "999");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{INTEGER_MESSAGE});
    EXPECT_EQ(dlg.focusWidget(), &h.Edit(IDC_RS232_ADDR));
    EXPECT_EQ(dlg.m_nDeviceAddr, 9) << "taken before the failure and kept";
    EXPECT_EQ(dlg.m_nRs485Addr, 1);

    // Both MODBUS addresses out of range: one message, on RS485 first.
    FillValid(h);
    h.SetEdit(IDC_RS232_ADDR, "300");
    h.SetEdit(IDC_RS485_ADDR, "300");
    h.SetEdit(IDC_HART_INTERVAL, "77");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(h.messages.texts(), std::vector<std::string>{MODBUS_RANGE});
    EXPECT_EQ(dlg.focusWidget(), &h.Edit(IDC_RS485_ADDR));
    EXPECT_EQ(dlg.m_nRs232Addr, 300);
    EXPECT_EQ(dlg.m_nRs485Addr, 300) << "a rejected number is kept in the form value";
    EXPECT_EQ(dlg.m_nHartInterval, 77);
}

TEST(Exchange, ListsAreTakenBeforeTheEditsAndOutOfRangeIndexesShowNothing)
{
    WindowHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr);
    FillValid(h);
    h.List(IDC_FLOAT_FORMAT).setCurrentIndex(2);
    h.List(IDC_PC_STOPBITS).setCurrentIndex(-1);
    h.SetEdit(IDC_DEVICE_ADDR, "oops");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nFloatFormat, 2);
    EXPECT_EQ(dlg.m_nPcStopBits, -1);

    // Toward the controls: an index outside the list selects nothing.
    dlg.m_nHartAddr[0] = 17;
    dlg.m_nPreambles = -1;
    dlg.m_nDeviceAddr = -5;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(h.List(1012).currentIndex(), -1);
    EXPECT_EQ(h.List(IDC_PREAMBLES).currentIndex(), -1);
    EXPECT_EQ(h.Shown8(IDC_DEVICE_ADDR), "-5");
    h.SetEdit(IDC_DEVICE_ADDR, "3");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nHartAddr[0], -1);
}
