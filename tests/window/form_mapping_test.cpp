// Showing a parameter block in the form and building one from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "memory_controls.h"
#include "protocol/write_block.h"
#include "window/control_ids.h"
#include "window/form_exchange.h"
#include "window/form_mapping.h"

namespace {
// A block every list can show.
DeviceParams ShowableBlock()
{
    DeviceParams p;
    p.rs485Baud = 4800;
    p.rs485Parity = 2;
    p.rs485StopBits = 2;
    p.rs485Addr = 17;
    p.rs232Baud = 115200;
    p.rs232Parity = 1;
    p.rs232StopBits = 1;
    p.rs232Addr = 247;
    const std::uint8_t addrs[DEVICE_HART_CHANNELS] = {0x0F, 0xFF, 0x00, 3, 4, 5, 6, 7};
    std::copy(std::begin(addrs), std::end(addrs), p.hartAddr);
    p.workMode = 2;
    p.hartInterval = 200;
    p.hartDataSel = 0x00A5;
    p.hartMaster = 1;
    p.highBaudRelay = 1;
    p.hartPreambles = 10;
    p.floatFormat = 3;
    p.hartErrorMode = 1;
    p.extendedModes = 1;
    return p;
}

// The form on in-memory controls, as the read and write commands use it.
struct MappingFixture {
    MemoryControls ui;
    DlgForm form;
    DeviceParams read;

    MappingFixture() { ExchangeForm(ui, form, false); }
    // As after a read: the block into the form, the form into the controls.
    void Show(const DeviceParams& block)
    {
        read = block;
        BlockToForm(block, form, ui);
        ExchangeForm(ui, form, false);
    }
    // As a write builds it: the controls into the form, the form into a block.
    DeviceParams Build()
    {
        EXPECT_TRUE(ExchangeForm(ui, form, true));
        return PrepareWriteBlock(read, FormToBlock(form, ui));
    }
};
}  // namespace

TEST(FormMapping, BlockShownInTheFormAndBuiltBack)
{
    MappingFixture f;
    const int baudItems = f.ui.GetCount(IDC_RS485_BAUD);
    f.Show(ShowableBlock());

    struct Shown {
        int id;
        const char* text;
    } shown[] = {
        {IDC_RS485_BAUD, "4800"}, {IDC_RS485_PARITY, "Even"}, {IDC_RS485_STOPBITS, "2bits"},
        {IDC_RS485_ADDR, "17"},   {IDC_RS232_BAUD, "115200"}, {IDC_RS232_PARITY, "Odd"},
        {IDC_RS232_STOPBITS, "1bit"}, {IDC_RS232_ADDR, "247"}, {1012, "15"}, {1013, "禁用"},
        {1014, "0"},              {1020, "AO,PV,SV,TV,QV"},   {1021, "仅PV"}, {1022, "AO,PV,SV,TV,QV"},
        {1023, "仅PV"},           {1024, "仅PV"},             {1025, "AO,PV,SV,TV,QV"}, {1026, "仅PV"},
        {1027, "AO,PV,SV,TV,QV"}, {IDC_HART_INTERVAL, "200"}, {IDC_HART_MASTER, "第二主机"},
        {IDC_PREAMBLES, "10"},    {IDC_FLOAT_FORMAT, "小端模式字节交换CDAB"},
        {IDC_HART_ERROR, "设定浮点数为NaN"}, {IDC_WORK_MODE, "RS232 TO HART MODEM"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(f.ui.GetText(s.id), s.text) << "control " << s.id;
    EXPECT_EQ(f.ui.GetCount(IDC_RS485_BAUD), baudItems) << "a listed rate inserts nothing";
    EXPECT_EQ(f.ui.GetCount(IDC_WORK_MODE), 4);
    // Values the block does not carry are shown again as they stand.
    EXPECT_EQ(f.ui.GetText(IDC_DEVICE_ADDR), "1");

    const DeviceParams built = f.Build();
    EXPECT_TRUE(built == ShowableBlock());
    EXPECT_EQ(built.hartDataSel, 0x00A5);
}

TEST(FormMapping, ValuesOutsideTheListsAndTheirEncoding)
{
    MappingFixture f;
    DeviceParams p = ShowableBlock();
    p.rs232Baud = 300;
    p.rs485Baud = 0x80000000u;
    p.rs485StopBits = 0;
    p.rs232Parity = 7;
    p.hartPreambles = 12;
    p.hartAddr[1] = 0x10;
    p.floatFormat = 4;
    p.workMode = 4;
    f.Show(p);

    EXPECT_EQ(f.ui.GetLBText(IDC_RS232_BAUD, 0), "300") << "unknown rate goes on top";
    EXPECT_EQ(f.ui.GetText(IDC_RS232_BAUD), "300");
    EXPECT_EQ(f.ui.GetText(IDC_RS485_BAUD), "-2147483648");
    for (int id : {IDC_RS485_STOPBITS, IDC_RS232_PARITY, IDC_PREAMBLES, 1013, IDC_FLOAT_FORMAT, IDC_WORK_MODE})
        EXPECT_EQ(f.ui.GetCurSel(id), -1) << "control " << id;

    // A missing selection is encoded by the same rule as any index.
    const DeviceParams built = f.Build();
    EXPECT_EQ(built.rs232Baud, 300u);
    EXPECT_EQ(built.rs485Baud, 0x80000000u) << "the negative text gives back the same 32 bits";
    EXPECT_EQ(built.rs485StopBits, 0);
    EXPECT_EQ(built.rs232Parity, 0xFF);
    EXPECT_EQ(built.hartPreambles, 3);
    EXPECT_EQ(built.hartAddr[1], 0xFE);
    EXPECT_EQ(built.floatFormat, 0xFF);
    EXPECT_EQ(built.workMode, 0);

    // The same block again finds the inserted rate instead of inserting it twice.
    const int items = f.ui.GetCount(IDC_RS232_BAUD);
    f.Show(p);
    EXPECT_EQ(f.ui.GetCount(IDC_RS232_BAUD), items);

    // A data selection list without a selection sets its channel's bit.
    f.ui.SetCurSel(1021, -1);
    EXPECT_EQ(f.Build().hartDataSel & 0x0002, 0x0002);
    // An empty baud text parses as 0.
    f.ui.SetCurSel(IDC_RS485_BAUD, -1);
    EXPECT_EQ(f.Build().rs485Baud, 0u);
}

TEST(FormMapping, WorkModeListFollowsWhatTheGatewayOffers)
{
    struct Case {
        std::uint8_t extendedModes;
        std::uint8_t workMode;
        std::vector<std::string> items;
        std::string shown;
        std::uint8_t written;  // workMode of a write of that form
    } cases[] = {
        {0, 0, {"HART TO MODBUS", "透传模式"}, "HART TO MODBUS", 0},
        {0, 1, {"HART TO MODBUS", "透传模式"}, "透传模式", 3},
        {0, 2, {"HART TO MODBUS", "透传模式"}, "透传模式", 3},
        {0, 3, {"HART TO MODBUS", "透传模式"}, "透传模式", 3},
        {1, 1, {"HART TO MODBUS", "RS232 TO RS485", "RS232 TO HART MODEM", "透传模式"}, "RS232 TO RS485", 1},
        {1, 3, {"HART TO MODBUS", "RS232 TO RS485", "RS232 TO HART MODEM", "透传模式"}, "透传模式", 3},
        {5, 9, {"HART TO MODBUS", "RS232 TO RS485", "RS232 TO HART MODEM", "透传模式"}, "", 0},
    };
    MappingFixture f;
    for (const Case& c : cases) {
        DeviceParams p = ShowableBlock();
        p.extendedModes = c.extendedModes;
        p.workMode = c.workMode;
        f.Show(p);
        EXPECT_EQ(f.ui.at(IDC_WORK_MODE).items, c.items) << int(c.extendedModes) << "/" << int(c.workMode);
        EXPECT_EQ(f.ui.GetText(IDC_WORK_MODE), c.shown) << int(c.extendedModes) << "/" << int(c.workMode);
        const DeviceParams built = f.Build();
        EXPECT_EQ(built.workMode, c.written) << int(c.extendedModes) << "/" << int(c.workMode);
        EXPECT_EQ(built.extendedModes, c.extendedModes);
    }
    // Before any block was shown the list is empty, which writes mode 0.
    f.ui.ResetContent(IDC_WORK_MODE);
    EXPECT_EQ(f.Build().workMode, 0);
}
