// Start-up: the stored settings shown in the controls and read back, and the
// settings captured from the controls.
#include <gtest/gtest.h>

#include <climits>

#include "logic_harness.h"
#include "window/control_ids.h"
#include "window/settings_view.h"

namespace {
// Starts the window on prepared settings text and checks what its controls show, what the form
// values hold and which messages appear. The captured settings are checked as well. Each case
// builds its own LogicHarness, so stored entries and messages do not carry over between cases.
// Stored text goes through Start into the controls. On the way back, CaptureDeviceSettings fills
// the values from the controls and the form, and closing the window writes the file. The table
// below pairs a control id with its expected text.
struct Shown {
    int id;
    const char* text;
};

// What a window started on a new settings file shows.
constexpr Shown DEFAULT_VIEW[] = {
    {IDC_PC_BAUD, "9600"},        {IDC_PC_PARITY, "None"},      {IDC_PC_STOPBITS, "1bit"},
    {IDC_DEVICE_ADDR, "1"},       {IDC_RS485_BAUD, "9600"},     {IDC_RS485_PARITY, "None"},
    {IDC_RS485_STOPBITS, "1bit"}, {IDC_RS485_ADDR, "1"},        {IDC_RS232_BAUD, "9600"},
    {IDC_RS232_PARITY, "None"},   {IDC_RS232_STOPBITS, "1bit"}, {IDC_RS232_ADDR, "1"},
    {1012, "1"},                  {1013, "禁用"},               {1014, "禁用"},
    {1015, "禁用"},               {1016, "禁用"},               {1017, "禁用"},
    {1018, "禁用"},               {1019, "禁用"},               {1020, "仅PV"},
    {1021, "仅PV"},               {1022, "仅PV"},               {1023, "仅PV"},
    {1024, "仅PV"},               {1025, "仅PV"},               {1026, "仅PV"},
    {1027, "仅PV"},               {IDC_HART_INTERVAL, "25"},    {IDC_HART_MASTER, "第二主机"},
    {IDC_PREAMBLES, "5"},         {IDC_HART_ERROR, "设定浮点数为NaN"},
    {IDC_FLOAT_FORMAT, "大端模式ABCD"},
};
}  // namespace

TEST(Startup, NewSettingsFileShowsTheDefaults)
{
    LogicHarness h;
    CKT5530Dlg& dlg = h.Start(nullptr, {"ttyS0", "ttyUSB0"});

    EXPECT_TRUE(h.messages.texts().empty());
    EXPECT_EQ(h.Shown(IDC_PORT), "ttyS0") << "no COM1 here: the first port";
    for (const Shown& s : DEFAULT_VIEW)
        EXPECT_EQ(h.Shown(s.id), s.text) << "control " << s.id;
    // The work mode list has no default entry, so it must still be empty before a read.
    EXPECT_EQ(h.ui.GetCount(IDC_WORK_MODE), 0);

    // The form values mirror the controls.
    EXPECT_EQ(dlg.Form().m_nDeviceAddr, 1);
    EXPECT_EQ(dlg.Form().m_nHartInterval, 25);
    // For the lists the form holds the selected index, not the number shown. Entry 0 is the
    // disabled one, so address "1" sits at index 2 and address "0" at index 1. The interval above
    // is the plain number from its edit.
    EXPECT_EQ(dlg.Form().m_nHartAddr[0], 2);
    EXPECT_EQ(dlg.Form().m_nHartAddr[7], 0);
    EXPECT_EQ(dlg.Form().m_nHartMaster, 1);
    // Also an index: the list shows "5" and the file stores 5, while the form holds 1.
    EXPECT_EQ(dlg.Form().m_nPreambles, 1);
    EXPECT_EQ(dlg.Form().m_nHartErrorMode, 1);
    EXPECT_FALSE(dlg.SerialPort().m_bOpen);
    EXPECT_FALSE(dlg.ParamsRead());

    // Nothing changed: the file is written back with the 34 defaults.
    const auto ini = ParseIni(h.CloseAndReadIni());
    EXPECT_EQ(ini.size(), 34u);
    // The port list shows ttyS0, yet COM1 stays in the file, because merely falling back to
    // another port does not store it.
    EXPECT_EQ(ini.at("PCCom"), "COM1");
    // A disabled address is stored as 255, not as its list index 0.
    EXPECT_EQ(ini.at("HARTAddr2"), "255");
    EXPECT_EQ(ini.at("HARTPremables"), "5");
}

TEST(Startup, ButtonsAndLabelsAreStyled)
{
    LogicHarness h;
    h.Start(nullptr);
    for (int id : {IDC_ADDR_SET, IDC_OPEN_PORT, IDC_READ, IDC_WRITE, IDCANCEL}) {
        EXPECT_EQ(h.ui.at(id).face, CLR_BUTTON_FACE) << id;
        EXPECT_EQ(h.ui.at(id).textColor, id == IDC_ADDR_SET ? CLR_RED : CLR_BUTTON_TEXT) << id;
    }
    EXPECT_EQ(h.ui.at(IDC_LBL_WORK_MODE).textColor, CLR_RED);
    EXPECT_EQ(h.ui.at(IDC_LBL_BROADCAST).textColor, CLR_BLUE);
    EXPECT_EQ(h.ui.at(1011).textColor, CLR_BLACK);
}

TEST(Startup, StoredPortIsSelectedWhenTheMachineHasIt)
{
    LogicHarness h;
    h.Start(nullptr, {"ttyS0", "COM1", "ttyUSB0"});
    EXPECT_EQ(h.Shown(IDC_PORT), "COM1");
}

// Bad list values fall back without a message, and the fallback depends on the entry: 12345 gives
// 600 for the PC baud rate but 9600 for RS485. Names match without regard to case.
TEST(Startup, StoredValuesAndTheirFallbacks)
{
    const std::string longText(100, 'x');
    // HARTAddr3 belongs to control 1014, the third address list counted from 1012. Stored 0 to 15
    // select that address; -1, 16 and 255 show the disabled entry; -2 leaves no selection. Numbers
    // too long for 32 bits behave like very large or very small ones, and text without leading
    // digits counts as 0.
    struct Case {
        std::string line;  // one entry of the settings file
        int id;
        std::string shown;
    } cases[] = {
        {"PCBaud=4800", IDC_PC_BAUD, "4800"},
        {"PCBaud=12345", IDC_PC_BAUD, "600"},
        {"RS485Baud=12345", IDC_RS485_BAUD, "9600"},
        {"RS232Baud=" + longText, IDC_RS232_BAUD, "9600"},
        {"PCParity=odd", IDC_PC_PARITY, "Odd"},
        {"RS232StopBits=2BITS", IDC_RS232_STOPBITS, "2bits"},
        {"PCCom=ttyusb0", IDC_PORT, "ttyUSB0"},
        {"PCCom=ttyNOSUCH", IDC_PORT, "ttyS0"},
        {"HARTAddr3=15", 1014, "15"},
        {"HARTAddr3=0", 1014, "0"},
        {"HARTAddr3=16", 1014, "禁用"},
        {"HARTAddr3=255", 1014, "禁用"},
        {"HARTAddr3=-1", 1014, "禁用"},
        {"HARTAddr3=-2", 1014, ""},
        {"HARTAddr3=99999999999", 1014, "禁用"},
        {"HARTAddr3=-99999999999", 1014, ""},
        {"HARTAddr3=abc", 1014, "0"},
        {"HARTDataSel2=7", 1021, "AO,PV,SV,TV,QV"},
        {"HARTDataSel2=-1", 1021, ""},
        {"HARTMaster=2", IDC_HART_MASTER, ""},
        {"HARTMaster=abc", IDC_HART_MASTER, "第一主机"},
        {"FloatFormat=9", IDC_FLOAT_FORMAT, ""},
        {"FloatFormat=3", IDC_FLOAT_FORMAT, "小端模式字节交换CDAB"},
        {"HARTPremables=11", IDC_PREAMBLES, "5"},
        {"DataOnHARTError=0", IDC_HART_ERROR, "保持最后数值"},
        // Numbers skip only the C white space before their digits.
        {"FloatFormat=+2", IDC_FLOAT_FORMAT, "大端模式字节交换BADC"},
        {"FloatFormat=\u00A02", IDC_FLOAT_FORMAT, "大端模式ABCD"},
        {"FloatFormat=\u30002", IDC_FLOAT_FORMAT, "大端模式ABCD"},
        {"HARTAddr3=\u00A05", 1014, "0"},
        {"HARTAddr3=\u20035", 1014, "0"},
        {"HARTDataSel2=\u30001", 1021, "仅PV"},
    };
    for (const Case& c : cases) {
        LogicHarness h;
        CKT5530Dlg& dlg = h.Start((c.line + "\n").c_str(), {"ttyS0", "ttyUSB0"});
        EXPECT_EQ(h.Shown(c.id), c.shown) << c.line;
        EXPECT_TRUE(h.messages.texts().empty()) << c.line;
        // A list without a selection reads back as -1.
        if (c.shown.empty() && c.id == 1014) {
            // Index 2 is the third address, HARTAddr3. Both the -2 row and the -99999999999 row
            // get here.
            EXPECT_EQ(dlg.Form().m_nHartAddr[2], -1);
        }
    }
}

// Numbers kept in edits are not replaced by a default as list values are: the stored text stays
// visible and exactly one message names the problem.
TEST(Startup, RejectedStoredNumberIsReportedOnceAndTheWindowStillOpens)
{
    const std::string longText(100, 'x');
    struct Case {
        std::string line;
        int id;
        std::string message;
    } cases[] = {
        {"PCAddr=300", IDC_DEVICE_ADDR, "请输入一个 0 至 247 之间的整数。"},
        {"PCAddr=99999999999", IDC_DEVICE_ADDR, "请输入一个 0 至 247 之间的整数。"},
        {"PCAddr=\u00A05", IDC_DEVICE_ADDR, "请输入一个整数。"},
        {"RS485Addr=0", IDC_RS485_ADDR, "请输入一个 1 至 247 之间的整数。"},
        {"RS232Addr=" + longText, IDC_RS232_ADDR, "请输入一个整数。"},
        {"HARTInterval=1000", IDC_HART_INTERVAL, "请输入一个 0 至 255 之间的整数。"},
    };
    for (const Case& c : cases) {
        LogicHarness h;
        h.Start((c.line + "\n").c_str());
        EXPECT_EQ(h.messages.texts(), std::vector<std::string>{c.message}) << c.line;
        EXPECT_EQ(h.initResult, TRUE) << "the window opens anyway";
        // The edit keeps what was stored (a long text cut to the buffer).
        const std::string stored = c.line.substr(c.line.find('=') + 1);
        // Comparing only as many bytes as the edit shows covers whole and cut values alike: "300"
        // is compared in full, the 100 letters only as far as they were kept.
        EXPECT_EQ(h.Shown(c.id), stored.substr(0, h.Shown(c.id).size())) << c.line;
        EXPECT_LE(h.Shown(c.id).size(), SETTINGS_VALUE_SIZE - 1u);
    }

    LogicHarness h;
    CKT5530Dlg& dlg = h.Start("PCAddr=99999999999\n");
    // 99999999999 is above 2147483647, so the form gets that limit rather than a wrapped number.
    EXPECT_EQ(dlg.Form().m_nDeviceAddr, INT_MAX) << "numbers beyond 32 bits saturate";
}

TEST(Startup, HostileSettingsFileStillOpensTheWindow)
{
    const std::string huge(5000, '9');
    const std::string text = "PCCom=" + std::string(5000, 'p') + "\nRS485Addr=" + huge + "\nHARTAddr1=" + huge +
                             "\nPCBaud=\xff\xfe\x80\nHARTMaster=-" + huge + "\n";
    LogicHarness h;
    h.Start(text.c_str());
    EXPECT_EQ(h.Shown(IDC_PORT), "ttyS0");
    EXPECT_EQ(h.Shown(IDC_PC_BAUD), "600");
    EXPECT_LE(h.Shown(IDC_RS485_ADDR).size(), SETTINGS_VALUE_SIZE - 1u);
    // Several entries are unusable at once, but the user must not face a row of boxes.
    EXPECT_LE(h.messages.texts().size(), 1u);
}

TEST(Startup, CapturedSettingsReachTheFile)
{
    LogicHarness h;
    h.Start(nullptr);
    h.ui.SetCurSel(1012, -1);
    ASSERT_TRUE(h.Select(1013, "禁用"));
    ASSERT_TRUE(h.Select(1014, "0"));
    ASSERT_TRUE(h.Select(1015, "15"));
    ASSERT_TRUE(h.Select(1021, "AO,PV,SV,TV,QV"));
    // The text differs on purpose from the form number set below, so the result shows which of the
    // two is stored.
    h.SetEdit(IDC_DEVICE_ADDR, "7x");
    h.SetEdit(IDC_HART_INTERVAL, "+40");
    // The MODBUS addresses are stored as their edits show them.
    h.SetEdit(IDC_RS485_ADDR, "12abc");
    // 30 bytes of text: cut before the last character, not inside it.
    h.SetEdit(IDC_RS232_ADDR, "一二三四五六七八九十");
    // Starting from the defaults makes entries that the capture leaves alone recognisable
    // afterwards, such as the port name. The loop relies on SETTINGS_TABLE having the same order
    // as the INI_ indices.
    IniValues values = {};
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        SetIniValue(values[i], SETTINGS_TABLE[i].defaultValue);
    // A changed copy stands in for numbers already taken from the edits; the dialog's own form
    // stays as it was.
    DlgForm form = h.dlg->Form();
    form.m_nDeviceAddr = 7;
    form.m_nHartInterval = 40;
    CaptureDeviceSettings(h.ui, form, values);

    // The stored address is the list index minus one, with 255 for the disabled entry: no
    // selection (-1) gives -2, index 0 gives 255, index 1 gives "0" and index 16 gives "15".
    EXPECT_STREQ(values[INI_HART_ADDR1], "-2");
    EXPECT_STREQ(values[INI_HART_ADDR1 + 1], "255");
    EXPECT_STREQ(values[INI_HART_ADDR1 + 2], "0");
    EXPECT_STREQ(values[INI_HART_ADDR1 + 3], "15");
    EXPECT_STREQ(values[INI_HART_DATASEL1 + 1], "1");
    EXPECT_STREQ(values[INI_PC_ADDR], "7") << "the device address is stored as its number";
    EXPECT_STREQ(values[INI_RS485_ADDR], "12abc") << "a MODBUS address is stored as typed";
    // Each character takes three bytes in UTF-8, so nine characters (27 bytes) fit and the tenth
    // is dropped whole.
    EXPECT_STREQ(values[INI_RS232_ADDR], "一二三四五六七八九");
    EXPECT_STREQ(values[INI_HART_INTERVAL], "40");
    EXPECT_STREQ(values[INI_PC_COM], "COM1") << "port settings are captured only when the port opens";

    // At the next start an address list stored without a selection has none again.
    LogicHarness again;
    again.Start("HARTAddr1=-2\n");
    EXPECT_EQ(again.Shown(1012), "");
}
