/*
 * Translates between a parameter block and the form, applying the offsets by which list indexes
 * differ from the block's numbers. The baud rates and the work mode have no form values, so both
 * directions reach those lists through the controls. FormToBlock takes everything else from the
 * form, which must therefore already hold what the controls show. DeviceToForm goes from the block
 * last read to the screen, and FormToDevice goes from the form to m_writeParams by way of
 * PrepareWriteBlock.
 */
#include "window/form_mapping.h"

#include <iterator>
#include <string>

#include "protocol/gateway_facts.h"
#include "protocol/write_block.h"
#include "window/control_ids.h"
#include "window/decimal_text.h"
#include "window/kt5530_dlg.h"

namespace {
// Every block byte takes the low 8 bits of the value computed for it.
std::uint8_t Low8(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }

// A baud rate the list lacks becomes its new first item.
void SelectBaud(CDlgControls& ui, int id, std::uint32_t baud)
{
    // The rate is shown as a signed number: 4294967295 becomes "-1".
    const std::string text = std::to_string(static_cast<std::int32_t>(baud));
    int index = ui.FindStringExact(id, text);
    if (index < 0)
        index = ui.InsertString(id, 0, text);
    ui.SetCurSel(id, index);
}

template <std::size_t N>
void FillList(CDlgControls& ui, int id, const TextKey (&items)[N])
{
    for (TextKey item : items)
        ui.AddString(id, Text(item));
}
}  // namespace

DeviceParams FormToBlock(const DlgForm& form, const CDlgControls& ui)
{
    DeviceParams block;
    block.rs485Baud = static_cast<std::uint32_t>(LeadingIntOrZero(ui.GetText(IDC_RS485_BAUD)));
    block.rs232Baud = static_cast<std::uint32_t>(LeadingIntOrZero(ui.GetText(IDC_RS232_BAUD)));
    block.rs485Parity = Low8(form.m_nRs485Parity);
    // The list starts at one stop bit, so index 0 is stored as 1; no selection (-1) is stored as
    // 0, which BlockToForm turns back into -1.
    block.rs485StopBits = Low8(form.m_nRs485StopBits + 1);
    block.rs485Addr = Low8(form.m_nRs485Addr);
    block.rs232Parity = Low8(form.m_nRs232Parity);
    block.rs232StopBits = Low8(form.m_nRs232StopBits + 1);
    block.rs232Addr = Low8(form.m_nRs232Addr);
    std::uint16_t dataSel = 0;
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i) {
        // Index 0 is the disabled entry, so addresses start at index 1: index 1 stores address 0.
        block.hartAddr[i] = form.m_nHartAddr[i] == 0 ? HART_CHANNEL_DISABLED : Low8(form.m_nHartAddr[i] - 1);
        // Bit i belongs to channel i: channels 0 and 2 chosen give 0x0005.
        if (form.m_nHartDataSel[i] != 0)
            dataSel |= static_cast<std::uint16_t>(1u << i);
    }
    block.hartDataSel = dataSel;
    block.hartInterval = Low8(form.m_nHartInterval);
    block.floatFormat = Low8(form.m_nFloatFormat);
    block.hartMaster = Low8(form.m_nHartMaster);
    // The list starts at 4 preambles, so index 1 stores 5.
    block.hartPreambles = Low8(form.m_nPreambles + 4);
    block.hartErrorMode = Low8(form.m_nHartErrorMode);

    const int selected = ui.GetCurSel(IDC_WORK_MODE);
    // The number of entries tells which of the two lists BlockToForm put there. The two tables
    // must keep different sizes, or these case labels would clash.
    switch (ui.GetCount(IDC_WORK_MODE)) {
    case std::size(WORK_MODES_BASIC):
        block.workMode = selected == 1 ? WORK_MODE_TRANSPARENT : WORK_MODE_HART_TO_MODBUS;
        break;
    case std::size(WORK_MODES_EXTENDED):
        block.workMode = selected >= 1 ? Low8(selected) : WORK_MODE_HART_TO_MODBUS;
        break;
    default: block.workMode = WORK_MODE_HART_TO_MODBUS; break;
    }
    return block;
}

void BlockToForm(const DeviceParams& block, DlgForm& form, CDlgControls& ui)
{
    SelectBaud(ui, IDC_RS485_BAUD, block.rs485Baud);
    SelectBaud(ui, IDC_RS232_BAUD, block.rs232Baud);
    form.m_nRs485Parity = block.rs485Parity;
    form.m_nRs485StopBits = block.rs485StopBits - 1;
    form.m_nRs485Addr = block.rs485Addr;
    form.m_nRs232Parity = block.rs232Parity;
    form.m_nRs232StopBits = block.rs232StopBits - 1;
    form.m_nRs232Addr = block.rs232Addr;
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i) {
        form.m_nHartAddr[i] = block.hartAddr[i] == HART_CHANNEL_DISABLED ? 0 : block.hartAddr[i] + 1;
        form.m_nHartDataSel[i] = (block.hartDataSel >> i) & 1;
    }
    form.m_nHartInterval = block.hartInterval;
    form.m_nFloatFormat = block.floatFormat;
    form.m_nHartMaster = block.hartMaster;
    form.m_nPreambles = block.hartPreambles - 4;
    form.m_nHartErrorMode = block.hartErrorMode;

    // Emptied first, because leftover entries would spoil the count that FormToBlock goes by.
    ui.ResetContent(IDC_WORK_MODE);
    if (block.extendedModes != 0) {
        FillList(ui, IDC_WORK_MODE, WORK_MODES_EXTENDED);
        const int mode = block.workMode;
        // A mode beyond the list selects nothing.
        ui.SetCurSel(IDC_WORK_MODE, mode < static_cast<int>(std::size(WORK_MODES_EXTENDED)) ? mode : -1);
    } else {
        FillList(ui, IDC_WORK_MODE, WORK_MODES_BASIC);
        ui.SetCurSel(IDC_WORK_MODE, block.workMode != 0 ? 1 : 0);
    }
}

void CKT5530Dlg::FormToDevice() { m_writeParams = PrepareWriteBlock(m_readParams, FormToBlock(m_form, m_ui)); }

void CKT5530Dlg::DeviceToForm()
{
    BlockToForm(m_readParams, m_form, m_ui);
    // BlockToForm sets only the form values for most controls; this pass carries them to the
    // screen.
    UpdateData(FALSE);
}
