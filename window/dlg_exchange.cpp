#include <QLineEdit>

#include "platform/app_message_box.h"
#include "window/control_ids.h"
#include "window/decimal_text.h"
#include "window/kt5530_dlg.h"

namespace {
// The order in which the list-bound form values are exchanged.
constexpr int LIST_INDEX_ORDER[] = {
    IDC_FLOAT_FORMAT, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
    1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, IDC_HART_ERROR, IDC_HART_MASTER,
    IDC_RS232_PARITY, IDC_RS485_PARITY, IDC_PC_PARITY, IDC_PC_STOPBITS, IDC_PREAMBLES,
    IDC_RS232_STOPBITS, IDC_RS485_STOPBITS};

void ExchangeListIndex(const CDataExchange* pDX, QComboBox& list, int& value)
{
    if (pDX->m_bSaveAndValidate)
        value = list.currentIndex();
    else
        list.setCurrentIndex(value >= 0 && value < list.count() ? value : -1);
}

// The message first, then the user is put on the field to correct it.
bool Fail(QLineEdit& edit, const QString& message)
{
    AppMessageBox(message.toStdString(), MB_ICONEXCLAMATION);
    edit.setFocus(Qt::OtherFocusReason);
    edit.selectAll();
    return false;
}

bool ExchangeText(const CDataExchange* pDX, QLineEdit& edit, int& value)
{
    if (!pDX->m_bSaveAndValidate) {
        const QString text = QString::number(value);
        if (edit.text() != text)
            edit.setText(text);
        return true;
    }
    std::int32_t read = 0;
    if (!ReadEditInt(edit.text(), read))
        return Fail(edit, QStringLiteral("请输入一个整数。"));
    value = read;
    return true;
}

bool CheckRange(const CDataExchange* pDX, QLineEdit& edit, int value, int min, int max)
{
    if (!pDX->m_bSaveAndValidate || (value >= min && value <= max))
        return true;
    return Fail(edit, QStringLiteral("请输入一个 %1 至 %2 之间的整数。").arg(min).arg(max));
}
}  // namespace

bool CKT5530Dlg::DoDataExchange(CDataExchange* pDX)
{
    // The members are the controls themselves, so there is nothing to attach
    // before the values move.
    for (int id : LIST_INDEX_ORDER)
        ExchangeListIndex(pDX, *GetComboBox(id), *ListFormValue(id));

    QLineEdit& deviceAddr = *GetEdit(IDC_DEVICE_ADDR);
    QLineEdit& rs232Addr = *GetEdit(IDC_RS232_ADDR);
    QLineEdit& rs485Addr = *GetEdit(IDC_RS485_ADDR);
    QLineEdit& interval = *GetEdit(IDC_HART_INTERVAL);
    // All four texts are read before the last three ranges are checked.
    return ExchangeText(pDX, deviceAddr, m_nDeviceAddr) && CheckRange(pDX, deviceAddr, m_nDeviceAddr, 0, 247) &&
           ExchangeText(pDX, rs232Addr, m_nRs232Addr) && ExchangeText(pDX, rs485Addr, m_nRs485Addr) &&
           ExchangeText(pDX, interval, m_nHartInterval) && CheckRange(pDX, rs485Addr, m_nRs485Addr, 1, 247) &&
           CheckRange(pDX, rs232Addr, m_nRs232Addr, 1, 247) && CheckRange(pDX, interval, m_nHartInterval, 0, 255);
}

BOOL CKT5530Dlg::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx{this, bSaveAndValidate};
    return DoDataExchange(&dx) ? TRUE : FALSE;
}

int* CKT5530Dlg::ListFormValue(int id)
{
    if (id >= IDC_HART_ADDR1 && id < IDC_HART_ADDR1 + DEVICE_HART_CHANNELS)
        return &m_nHartAddr[id - IDC_HART_ADDR1];
    if (id >= IDC_HART_DATASEL1 && id < IDC_HART_DATASEL1 + DEVICE_HART_CHANNELS)
        return &m_nHartDataSel[id - IDC_HART_DATASEL1];
    switch (id) {
    case IDC_FLOAT_FORMAT: return &m_nFloatFormat;
    case IDC_HART_ERROR: return &m_nHartErrorMode;
    case IDC_HART_MASTER: return &m_nHartMaster;
    case IDC_RS232_PARITY: return &m_nRs232Parity;
    case IDC_RS485_PARITY: return &m_nRs485Parity;
    case IDC_PC_PARITY: return &m_nPcParity;
    case IDC_PC_STOPBITS: return &m_nPcStopBits;
    case IDC_PREAMBLES: return &m_nPreambles;
    case IDC_RS232_STOPBITS: return &m_nRs232StopBits;
    case IDC_RS485_STOPBITS: return &m_nRs485StopBits;
    default: return nullptr;
    }
}

int* CKT5530Dlg::TextFormValue(int id)
{
    switch (id) {
    case IDC_DEVICE_ADDR: return &m_nDeviceAddr;
    case IDC_RS232_ADDR: return &m_nRs232Addr;
    case IDC_RS485_ADDR: return &m_nRs485Addr;
    case IDC_HART_INTERVAL: return &m_nHartInterval;
    default: return nullptr;
    }
}
