#include <iterator>

#include "window/decimal_text.h"
#include "window/kt5530_dlg.h"

namespace {
constexpr const char* WORK_MODES_EXTENDED[] = {"HART TO MODBUS", "RS232 TO RS485", "RS232 TO HART MODEM",
                                               "透传模式"};
// A gateway without the extended modes knows only these two; "透传模式" is mode 3 there too.
constexpr const char* WORK_MODES_BASIC[] = {"HART TO MODBUS", "透传模式"};
constexpr std::uint8_t WORK_MODE_TRANSPARENT = 3;
constexpr std::uint8_t HART_CHANNEL_DISABLED = 0xFF;

// Every block byte takes the low 8 bits of the value computed for it.
std::uint8_t Low8(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }

// A baud rate the list lacks becomes its new first item.
void SelectBaud(QComboBox& list, std::uint32_t baud)
{
    const QString text = QString::number(static_cast<std::int32_t>(baud));
    int index = list.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        list.insertItem(0, text);
        index = 0;
    }
    list.setCurrentIndex(index);
}

template <std::size_t N>
void FillList(QComboBox& list, const char* const (&items)[N])
{
    for (const char* item : items)
        list.addItem(QString::fromUtf8(item));
}
}  // namespace

void CKT5530Dlg::FormToDevice()
{
    DeviceParams& block = m_writeParams;
    block.rs485Baud = static_cast<std::uint32_t>(LeadingIntOrZero(m_cbRs485Baud.currentText()));
    block.rs232Baud = static_cast<std::uint32_t>(LeadingIntOrZero(m_cbRs232Baud.currentText()));
    block.rs485Parity = Low8(m_nRs485Parity);
    block.rs485StopBits = Low8(m_nRs485StopBits + 1);
    block.rs485Addr = Low8(m_nRs485Addr);
    block.rs232Parity = Low8(m_nRs232Parity);
    block.rs232StopBits = Low8(m_nRs232StopBits + 1);
    block.rs232Addr = Low8(m_nRs232Addr);
    std::uint16_t dataSel = 0;
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i) {
        block.hartAddr[i] = m_nHartAddr[i] == 0 ? HART_CHANNEL_DISABLED : Low8(m_nHartAddr[i] - 1);
        if (m_nHartDataSel[i] != 0)
            dataSel |= static_cast<std::uint16_t>(1u << i);
    }
    block.hartDataSel = dataSel;
    block.hartInterval = Low8(m_nHartInterval);
    block.floatFormat = Low8(m_nFloatFormat);
    block.hartMaster = Low8(m_nHartMaster);
    block.hartPreambles = Low8(m_nPreambles + 4);
    block.hartErrorMode = Low8(m_nHartErrorMode);
    // What the gateway reports about itself goes back unchanged.
    block.highBaudRelay = m_readParams.highBaudRelay;
    block.extendedModes = m_readParams.extendedModes;

    const int selected = m_cbWorkMode.currentIndex();
    switch (m_cbWorkMode.count()) {
    case std::size(WORK_MODES_BASIC): block.workMode = selected == 1 ? WORK_MODE_TRANSPARENT : 0; break;
    case std::size(WORK_MODES_EXTENDED): block.workMode = selected >= 1 ? Low8(selected) : 0; break;
    default: block.workMode = 0; break;
    }
}

void CKT5530Dlg::DeviceToForm()
{
    const DeviceParams& block = m_readParams;
    SelectBaud(m_cbRs485Baud, block.rs485Baud);
    SelectBaud(m_cbRs232Baud, block.rs232Baud);
    m_nRs485Parity = block.rs485Parity;
    m_nRs485StopBits = block.rs485StopBits - 1;
    m_nRs485Addr = block.rs485Addr;
    m_nRs232Parity = block.rs232Parity;
    m_nRs232StopBits = block.rs232StopBits - 1;
    m_nRs232Addr = block.rs232Addr;
    for (int i = 0; i < DEVICE_HART_CHANNELS; ++i) {
        m_nHartAddr[i] = block.hartAddr[i] == HART_CHANNEL_DISABLED ? 0 : block.hartAddr[i] + 1;
        m_nHartDataSel[i] = (block.hartDataSel >> i) & 1;
    }
    m_nHartInterval = block.hartInterval;
    m_nFloatFormat = block.floatFormat;
    m_nHartMaster = block.hartMaster;
    m_nPreambles = block.hartPreambles - 4;
    m_nHartErrorMode = block.hartErrorMode;

    m_cbWorkMode.clear();
    if (block.extendedModes != 0) {
        FillList(m_cbWorkMode, WORK_MODES_EXTENDED);
        const int mode = block.workMode;
        m_cbWorkMode.setCurrentIndex(mode < static_cast<int>(std::size(WORK_MODES_EXTENDED)) ? mode : -1);
    } else {
        FillList(m_cbWorkMode, WORK_MODES_BASIC);
        m_cbWorkMode.setCurrentIndex(block.workMode != 0 ? 1 : 0);
    }

    UpdateData(FALSE);
}
