// The exchange pass: reading the four edits, their range checks and order,
// and the lists' indexes.
#include <gtest/gtest.h>

#include <climits>

#include "memory_controls.h"
#include "support/message_recorder.h"
#include "window/control_ids.h"
#include "window/form_exchange.h"

namespace {
// Expected texts are compared whole, so they must match the shown messages character for
// character. The device address accepts 0, while the two MODBUS addresses start at 1.
const std::string INTEGER_MESSAGE = "请输入一个整数。";
const std::string DEVICE_RANGE = "请输入一个 0 至 247 之间的整数。";
const std::string MODBUS_RANGE = "请输入一个 1 至 247 之间的整数。";
const std::string INTERVAL_RANGE = "请输入一个 0 至 255 之间的整数。";

// The form as constructed, shown in controls whose edits pass.
struct ExchangeFixture {
    MessageRecorder messages;
    MemoryControls ui;
    DlgForm form;

    // The form goes into the controls first, then only the interval's text is replaced. The form's
    // own m_nHartInterval changes when a later Save reads that text.
    ExchangeFixture()
    {
        ExchangeForm(ui, form, false);
        ui.SetText(IDC_HART_INTERVAL, "25");
    }
    // Runs one pass from the controls into the form. Messages and marks are cleared first, so a
    // test that saves several times sees the results of its last pass alone.
    bool Save()
    {
        messages.clear();
        ui.ClearMarks();
        return ExchangeForm(ui, form, true);
    }
    std::vector<std::string> Texts() const { return messages.texts(); }
};

// Builds the expected message list: an empty string stands for no message at all. Comparing whole
// lists also catches a second message after the first.
std::vector<std::string> One(const std::string& message)
{
    return message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message};
}
}  // namespace

TEST(Exchange, ReadingTheDeviceAddress)
{
    // Text without a leading number leaves the constructed value 1 in the form, while a number out
    // of range is stored and then rejected. Numbers too big for an int are clamped first:
    // 2147483648 arrives as INT_MAX and gets the range message, not the integer one.
    struct Case {
        std::string text;
        int value;  // m_nDeviceAddr afterwards
        std::string message;
    } cases[] = {
        {" 12", 12, ""},
        {"12ab", 12, ""},
        {"+7", 7, ""},
        {"\t\n\v\f\r 8", 8, ""},  // the C white-space characters
        {"0", 0, ""},
        {"247", 247, ""},
        // Other Unicode spaces are no white space to the C rules.
        {"\u30009", 1, INTEGER_MESSAGE},      // ideographic space
        {"\u00A09", 1, INTEGER_MESSAGE},      // no-break space
        {"\u20039", 1, INTEGER_MESSAGE},      // em space
        {"\u00859", 1, INTEGER_MESSAGE},      // next line
        {std::string(62, ' ') + "5", 5, ""},
        {std::string(63, ' ') + "5", 1, INTEGER_MESSAGE},  // only 63 characters are read
        {"ab12", 1, INTEGER_MESSAGE},
        {"", 1, INTEGER_MESSAGE},
        {"+", 1, INTEGER_MESSAGE},
        {"- 3", 1, INTEGER_MESSAGE},
        {"十二", 1, INTEGER_MESSAGE},
        {"１２", 1, INTEGER_MESSAGE},
        {"-3", -3, DEVICE_RANGE},
        {"248", 248, DEVICE_RANGE},
        {"2147483647", INT_MAX, DEVICE_RANGE},
        {"2147483648", INT_MAX, DEVICE_RANGE},
        {std::string(70, '9'), INT_MAX, DEVICE_RANGE},
        {"-" + std::string(70, '9'), INT_MIN, DEVICE_RANGE},
    };
    // A new fixture for each case brings the address back to 1, which the unreadable cases rely
    // on.
    for (const Case& c : cases) {
        ExchangeFixture f;
        f.ui.SetText(IDC_DEVICE_ADDR, c.text);
        EXPECT_EQ(f.Save(), c.message.empty()) << '"' << c.text << '"';
        EXPECT_EQ(f.form.m_nDeviceAddr, c.value) << '"' << c.text << '"';
        EXPECT_EQ(f.Texts(), One(c.message)) << '"' << c.text << '"';
        if (!c.message.empty()) {
            EXPECT_EQ(f.messages.messages()[0].type, MB_ICONEXCLAMATION);
            // The rejected edit gets the focus and has its whole text selected.
            EXPECT_EQ(f.ui.focus, IDC_DEVICE_ADDR);
            EXPECT_EQ(f.ui.selectedAll, IDC_DEVICE_ADDR);
        }
    }
}

TEST(Exchange, BoundsOfTheOtherEdits)
{
    // Each row spoils at most one edit and the others keep passing texts, so a message can only
    // come from the edit named in the row.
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
    for (const Case& c : cases) {
        ExchangeFixture f;
        f.ui.SetText(c.id, c.text);
        f.Save();
        EXPECT_EQ(f.Texts(), One(c.message)) << c.id << " " << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(f.ui.focus, c.id) << c.id << " " << c.text;
            EXPECT_EQ(f.ui.selectedAll, c.id) << c.id << " " << c.text;
        }
    }
}

TEST(Exchange, AllTextsAreReadBeforeTheLastThreeRangeChecks)
{
    // An unreadable RS232 address is reported before the RS485 address is even read.
    ExchangeFixture f;
    // The 9 is read and passes its range check before the RS232 text fails. The pass ends there,
    // so 999 never reaches m_nRs485Addr, which keeps its 1.
    f.ui.SetText(IDC_DEVICE_ADDR, "9");
    f.ui.SetText(IDC_RS232_ADDR, "x");
    f.ui.SetText(IDC_RS485_ADDR, "999");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(f.Texts(), One(INTEGER_MESSAGE));
    EXPECT_EQ(f.ui.focus, IDC_RS232_ADDR);
    EXPECT_EQ(f.form.m_nDeviceAddr, 9) << "taken before the failure and kept";
    EXPECT_EQ(f.form.m_nRs485Addr, 1);

    // Both MODBUS addresses out of range: one message, on RS485 first.
    ExchangeFixture g;
    g.ui.SetText(IDC_RS232_ADDR, "300");
    g.ui.SetText(IDC_RS485_ADDR, "300");
    // The interval is a good number behind two bad ones. Finding 77 in the form shows that all
    // three texts were read before the first range check failed.
    g.ui.SetText(IDC_HART_INTERVAL, "77");
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(g.Texts(), One(MODBUS_RANGE));
    EXPECT_EQ(g.ui.focus, IDC_RS485_ADDR);
    EXPECT_EQ(g.form.m_nRs232Addr, 300);
    EXPECT_EQ(g.form.m_nRs485Addr, 300) << "a rejected number is kept in the form value";
    EXPECT_EQ(g.form.m_nHartInterval, 77);

    // Then the RS232 address, then the interval.
    g.ui.SetText(IDC_RS485_ADDR, "5");
    // Now RS232 still holds 300 and the interval is 256, so two checks would fail, and the focus
    // tells which comes first.
    g.ui.SetText(IDC_HART_INTERVAL, "256");
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(g.ui.focus, IDC_RS232_ADDR);
    g.ui.SetText(IDC_RS232_ADDR, "5");
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(g.Texts(), One(INTERVAL_RANGE));
    EXPECT_EQ(g.ui.focus, IDC_HART_INTERVAL);
}

TEST(Exchange, ListsAreTakenBeforeTheEditsAndOutOfRangeIndexesShowNothing)
{
    ExchangeFixture f;
    f.ui.SetCurSel(IDC_FLOAT_FORMAT, 2);
    f.ui.SetCurSel(IDC_PC_STOPBITS, -1);
    // This edit makes the pass fail, yet both list indexes set above must already be in the form.
    f.ui.SetText(IDC_DEVICE_ADDR, "oops");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(f.form.m_nFloatFormat, 2);
    EXPECT_EQ(f.form.m_nPcStopBits, -1);

    // Toward the controls: an index outside the list selects nothing.
    f.form.m_nHartAddr[0] = 17;
    // The address list ends at index 16, which the next test shows as "15", so 17 is the first
    // index past its end and -1 lies before the start.
    f.form.m_nPreambles = -1;
    // Range checks belong to reading only: toward the controls -5 is shown as it is.
    f.form.m_nDeviceAddr = -5;
    ExchangeForm(f.ui, f.form, false);
    EXPECT_EQ(f.ui.GetCurSel(IDC_HART_ADDR1), -1);
    EXPECT_EQ(f.ui.GetCurSel(IDC_PREAMBLES), -1);
    EXPECT_EQ(f.ui.GetText(IDC_DEVICE_ADDR), "-5");
    // The shown -5 would be rejected on the way back, so a valid address replaces it before
    // saving.
    f.ui.SetText(IDC_DEVICE_ADDR, "3");
    EXPECT_TRUE(f.Save());
    // An index outside the list does not survive the round trip: 17 selected nothing, and no
    // selection is read back as -1.
    EXPECT_EQ(f.form.m_nHartAddr[0], -1);
}

TEST(Exchange, TowardTheControlsEveryBoundListAndEditShowsItsValue)
{
    ExchangeFixture f;
    f.form.m_nFloatFormat = 3;
    // The last channel and the last item together check both ends. Item 0 is the disabled entry,
    // so index 16 shows address 15.
    f.form.m_nHartAddr[7] = 16;
    f.form.m_nHartDataSel[3] = 1;
    f.form.m_nHartErrorMode = 1;
    f.form.m_nHartMaster = 1;
    f.form.m_nRs232Parity = 2;
    f.form.m_nRs485Parity = 1;
    f.form.m_nPcParity = 2;
    f.form.m_nPcStopBits = 1;
    // The preamble list starts at 4, so index 6 shows "10".
    f.form.m_nPreambles = 6;
    f.form.m_nRs232StopBits = 1;
    f.form.m_nRs485StopBits = 1;
    f.form.m_nDeviceAddr = 0;
    f.form.m_nRs232Addr = 12;
    f.form.m_nRs485Addr = 13;
    f.form.m_nHartInterval = 255;
    ExchangeForm(f.ui, f.form, false);
    // Lists are checked by the text of their selected item, which ties each index to its meaning.
    // The channel controls have consecutive ids, so the first id plus 7 is the eighth channel.
    const std::pair<int, const char*> shown[] = {
        {IDC_FLOAT_FORMAT, "小端模式字节交换CDAB"}, {IDC_HART_ADDR1 + 7, "15"}, {IDC_HART_DATASEL1 + 3, "AO,PV,SV,TV,QV"},
        {IDC_HART_ERROR, "设定浮点数为NaN"}, {IDC_HART_MASTER, "第二主机"}, {IDC_RS232_PARITY, "Even"},
        {IDC_RS485_PARITY, "Odd"}, {IDC_PC_PARITY, "Even"}, {IDC_PC_STOPBITS, "2bits"}, {IDC_PREAMBLES, "10"},
        {IDC_RS232_STOPBITS, "2bits"}, {IDC_RS485_STOPBITS, "2bits"}, {IDC_DEVICE_ADDR, "0"},
        {IDC_RS232_ADDR, "12"}, {IDC_RS485_ADDR, "13"}, {IDC_HART_INTERVAL, "255"},
    };
    for (const auto& [id, text] : shown)
        EXPECT_EQ(f.ui.GetText(id), text) << "control " << id;
    // The lists without a form value are left alone.
    EXPECT_EQ(f.ui.GetCurSel(IDC_PC_BAUD), -1);
    EXPECT_EQ(f.ui.GetCurSel(IDC_PORT), -1);
}
