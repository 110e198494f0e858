#pragma once
// The one table that binds the window's controls to the form values: for
// each control of the form its ID, the form value it mirrors, how the
// exchange pass moves it and the range it must lie in. The rows are in the
// order the pass takes them; the settings view looks its controls up here.
#include <iterator>

#include "window/control_ids.h"
#include "window/dlg_form.h"

enum class ExchangeKind {
    None,       // no form value: the command or the settings view reads the control itself
    ListIndex,  // the list's selected index, -1 for none; toward the list an index outside selects nothing
    EditInt,    // the edit's number (ReadEditInt); toward the edit the number as decimal text
};

// When an edit's range is checked: right after its own text is read, or as
// the n-th check once every text has been read.
constexpr int CHECK_AT_READ = 0;

struct FormBinding {
    int id;
    int* (*value)(DlgForm& form);  // nullptr for ExchangeKind::None
    ExchangeKind kind;
    int min, max;   // range of an EditInt value
    int checkStep;  // CHECK_AT_READ or 1, 2, ... (EditInt only)
};

namespace form_binding_detail {
template <int DlgForm::*Member>
int* Field(DlgForm& form) { return &(form.*Member); }
template <int Channel>
int* HartAddr(DlgForm& form) { return &form.m_nHartAddr[Channel]; }
template <int Channel>
int* HartDataSel(DlgForm& form) { return &form.m_nHartDataSel[Channel]; }
}  // namespace form_binding_detail

inline constexpr FormBinding FORM_BINDINGS[] = {
#define KT_LIST(id, member) {id, &form_binding_detail::Field<&DlgForm::member>, ExchangeKind::ListIndex, 0, 0, 0}
#define KT_HART(ch)                                                                                        \
    {IDC_HART_ADDR1 + ch, &form_binding_detail::HartAddr<ch>, ExchangeKind::ListIndex, 0, 0, 0}
#define KT_DATASEL(ch)                                                                                     \
    {IDC_HART_DATASEL1 + ch, &form_binding_detail::HartDataSel<ch>, ExchangeKind::ListIndex, 0, 0, 0}
#define KT_EDIT(id, member, min, max, step)                                                                \
    {id, &form_binding_detail::Field<&DlgForm::member>, ExchangeKind::EditInt, min, max, step}
    KT_LIST(IDC_FLOAT_FORMAT, m_nFloatFormat),
    KT_HART(0), KT_HART(1), KT_HART(2), KT_HART(3), KT_HART(4), KT_HART(5), KT_HART(6), KT_HART(7),
    KT_DATASEL(0), KT_DATASEL(1), KT_DATASEL(2), KT_DATASEL(3),
    KT_DATASEL(4), KT_DATASEL(5), KT_DATASEL(6), KT_DATASEL(7),
    KT_LIST(IDC_HART_ERROR, m_nHartErrorMode),
    KT_LIST(IDC_HART_MASTER, m_nHartMaster),
    KT_LIST(IDC_RS232_PARITY, m_nRs232Parity),
    KT_LIST(IDC_RS485_PARITY, m_nRs485Parity),
    KT_LIST(IDC_PC_PARITY, m_nPcParity),
    KT_LIST(IDC_PC_STOPBITS, m_nPcStopBits),
    KT_LIST(IDC_PREAMBLES, m_nPreambles),
    KT_LIST(IDC_RS232_STOPBITS, m_nRs232StopBits),
    KT_LIST(IDC_RS485_STOPBITS, m_nRs485StopBits),
    // Every text is read before the MODBUS addresses and the interval are
    // checked; the device address is checked at once.
    KT_EDIT(IDC_DEVICE_ADDR, m_nDeviceAddr, 0, 247, CHECK_AT_READ),
    KT_EDIT(IDC_RS232_ADDR, m_nRs232Addr, 1, 247, 2),
    KT_EDIT(IDC_RS485_ADDR, m_nRs485Addr, 1, 247, 1),
    KT_EDIT(IDC_HART_INTERVAL, m_nHartInterval, 0, 255, 3),
    // Lists the commands and the settings view read by their texts.
    {IDC_PORT, nullptr, ExchangeKind::None, 0, 0, 0},
    {IDC_PC_BAUD, nullptr, ExchangeKind::None, 0, 0, 0},
    {IDC_RS485_BAUD, nullptr, ExchangeKind::None, 0, 0, 0},
    {IDC_RS232_BAUD, nullptr, ExchangeKind::None, 0, 0, 0},
    {IDC_WORK_MODE, nullptr, ExchangeKind::None, 0, 0, 0},
#undef KT_LIST
#undef KT_HART
#undef KT_DATASEL
#undef KT_EDIT
};

// Index of the row of control id, -1 when the control is not part of the form.
constexpr int FindFormBinding(int id)
{
    for (int i = 0; i < static_cast<int>(std::size(FORM_BINDINGS)); ++i)
        if (FORM_BINDINGS[i].id == id)
            return i;
    return -1;
}

// The largest checkStep in the table.
constexpr int LastCheckStep()
{
    int last = 0;
    for (const FormBinding& row : FORM_BINDINGS)
        last = row.checkStep > last ? row.checkStep : last;
    return last;
}
