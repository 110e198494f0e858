// The MODBUS check window: reads registers as the plant's master will, over
// the configuration window's open port at the check's own line settings,
// once or every N ms from a timer of the front end.
#include "modbus/modbus_master.h"
#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"
#include "platform/wall_clock.h"
#include "protocol/gateway_facts.h"
#include "window/control_ids.h"
#include "window/kt5530_dlg.h"
#include "window/modbus_check_view.h"

namespace {
// The form's controls of one gateway port's section.
struct FormSection {
    int baud, parity, stopBits, address;
};
constexpr FormSection RS485_SECTION = {IDC_RS485_BAUD, IDC_RS485_PARITY, IDC_RS485_STOPBITS, IDC_RS485_ADDR};
constexpr FormSection RS232_SECTION = {IDC_RS232_BAUD, IDC_RS232_PARITY, IDC_RS232_STOPBITS, IDC_RS232_ADDR};

// What the user sets for a read; the rest of the window stays usable while polling.
constexpr int CHECK_FIELDS[] = {IDC_CHECK_PORT,     IDC_CHECK_BAUD,  IDC_CHECK_PARITY, IDC_CHECK_STOPBITS,
                                IDC_CHECK_ADDR,     IDC_CHECK_FUNCTION, IDC_CHECK_START, IDC_CHECK_COUNT,
                                IDC_CHECK_INTERVAL, IDC_CHECK_READ_ONCE, IDC_CHECK_START_POLL};
}  // namespace

void CKT5530Dlg::OnShowModbusCheck()
{
    CModbusCheckControls& check = m_ui.ModbusCheck();
    if (!m_check.made) {
        m_check.made = true;
        check.SetCurSel(IDC_CHECK_PORT, static_cast<int>(CheckGatewayPort::Rs485));
        check.SetCurSel(IDC_CHECK_FUNCTION, 0);
        check.SetText(IDC_CHECK_START, "0");
        check.SetText(IDC_CHECK_COUNT, std::to_string(CHECK_DEFAULT_COUNT));
        check.SetText(IDC_CHECK_INTERVAL, std::to_string(CHECK_DEFAULT_INTERVAL_MS));
        check.SetCheck(IDC_CHECK_UNSIGNED32, false);
    }
    // The form may have been read or changed since: its section comes anew,
    // unless a poll runs on what the fields said.
    if (!m_check.polling)
        FillCheckFromForm();
    EnableCheckFields();
    ShowCheckResults();
    check.Show();
}

void CKT5530Dlg::FillCheckFromForm()
{
    CModbusCheckControls& check = m_ui.ModbusCheck();
    const FormSection& section =
        check.GetCurSel(IDC_CHECK_PORT) == static_cast<int>(CheckGatewayPort::Rs232) ? RS232_SECTION : RS485_SECTION;
    const std::string baud = m_ui.GetText(section.baud);
    check.SetCurSel(IDC_CHECK_BAUD, IndexOfName(BAUD_RATE_TEXTS, baud.c_str()));
    check.SetCurSel(IDC_CHECK_PARITY, m_ui.GetCurSel(section.parity));
    check.SetCurSel(IDC_CHECK_STOPBITS, m_ui.GetCurSel(section.stopBits));
    check.SetText(IDC_CHECK_ADDR, m_ui.GetText(section.address));
}

void CKT5530Dlg::EnableCheckFields()
{
    CModbusCheckControls& check = m_ui.ModbusCheck();
    for (int id : CHECK_FIELDS)
        check.EnableWindow(id, !m_check.polling);
    check.EnableWindow(IDC_CHECK_STOP_POLL, m_check.polling);
}

void CKT5530Dlg::ShowCheckResults()
{
    CModbusCheckControls& check = m_ui.ModbusCheck();
    check.ShowTable(MakeCheckTable(m_check.registersRead, m_check.registers, m_ui.GetCurSel(IDC_FLOAT_FORMAT),
                                   check.GetCheck(IDC_CHECK_UNSIGNED32)));
    check.SetText(IDC_CHECK_STATUS, m_check.replied ? CheckStatusText(m_check.when, m_check.reply, m_check.portName,
                                                                      m_check.polling, m_check.request.intervalMs)
                                                    : std::string(Text(TextKey::CheckNotRead)));
}

bool CKT5530Dlg::ReadCheckRequest(bool polling, CheckRequest& request)
{
    CModbusCheckControls& check = m_ui.ModbusCheck();
    CheckFields fields;
    fields.baud = check.GetText(IDC_CHECK_BAUD);
    fields.parity = check.GetCurSel(IDC_CHECK_PARITY);
    fields.stopBits = check.GetCurSel(IDC_CHECK_STOPBITS);
    fields.address = check.GetText(IDC_CHECK_ADDR);
    fields.function = check.GetCurSel(IDC_CHECK_FUNCTION);
    fields.start = check.GetText(IDC_CHECK_START);
    fields.count = check.GetText(IDC_CHECK_COUNT);
    fields.interval = check.GetText(IDC_CHECK_INTERVAL);
    const CheckRefusal refusal = ReadCheckFields(fields, polling, request);
    if (refusal.field == 0)
        return true;
    AppMessageBox(refusal.message, MB_ICONEXCLAMATION);
    check.FocusAndSelect(refusal.field);
    return false;
}

bool CKT5530Dlg::CheckOnce(const CheckRequest& request)
{
    // A device notice while its box is up waits until the read is over: the
    // read itself tells a pull it met.
    const CommandScope command(*this);
    if (!m_serial.m_bOpen) {
        StopModbusPolling();
        AppMessageBox(Text(TextKey::MsgPortNotOpen));
        return false;
    }
    // The port's own line, to put back: its lists are disabled while it is
    // open, so they show what it was opened with.
    ScanLine own;
    if (!ScanSettingsShown(own))
        own = {m_serial.m_dwBaudRate, m_form.m_nPcParity, m_form.m_nPcStopBits};
    const CheckLine pc{own.baud, own.parity, own.stopBits};
    const bool switched = request.line != pc;

    ModbusReply reply;
    bool exchanged = false;
    std::string failure;  // the line refused a setting
    if (!switched ||
        SetPortLine(m_serial, request.line.baud, request.line.parity, request.line.stopBits) == SerialLineResult::Set) {
        reply = ModbusReadRegisters(m_serial, request.read);
        exchanged = true;
    } else if (!m_serial.m_bGone) {
        failure = SerialLineRefusedText(request.line.baud, 0);
    }
    if (switched && !m_serial.m_bGone &&
        SetPortLine(m_serial, pc.baud, pc.parity, pc.stopBits) != SerialLineResult::Set && !m_serial.m_bGone &&
        failure.empty())
        failure = SerialLineRefusedText(pc.baud, 0);
    MoveTrafficToLog();

    const bool gone = m_serial.m_bGone != FALSE;
    if (gone) {
        reply.outcome = ModbusOutcome::PortGone;
        reply.registers.clear();
    }
    if (exchanged || gone) {
        m_check.replied = true;
        m_check.when = WallClockNow();
        m_check.reply = reply;
        m_check.portName = m_serial.m_strName;
        if (reply.outcome == ModbusOutcome::Answered) {
            m_check.registers = reply.registers;
            m_check.registersRead = request.read;
        }
    }
    const bool goOn = !gone && failure.empty();
    // Stopped before any box: its loop must not run the next poll.
    if (!goOn)
        StopModbusPolling();
    ShowCheckResults();
    if (gone) {
        AppMessageBox(SerialGoneText(m_serial.m_strName));
        CloseVanishedPort();
    } else if (!failure.empty()) {
        AppMessageBox(failure);
    }
    return goOn;
}

void CKT5530Dlg::OnModbusCheckPortChanged()
{
    if (!m_check.polling)
        FillCheckFromForm();
}

void CKT5530Dlg::OnModbusCheckReadOnce()
{
    if (m_check.polling)
        return;
    CheckRequest request;
    if (!ReadCheckRequest(false, request))
        return;
    CWaitCursor wait;
    CheckOnce(request);
}

void CKT5530Dlg::OnModbusCheckStart()
{
    if (m_check.polling)
        return;
    CheckRequest request;
    if (!ReadCheckRequest(true, request))
        return;
    if (!m_serial.m_bOpen) {
        AppMessageBox(Text(TextKey::MsgPortNotOpen));
        return;
    }
    m_check.polling = true;
    m_check.request = request;
    EnableCheckFields();
    // The first read at once; each next one an interval after the last has
    // ended, so a slow reply never piles reads up.
    if (CheckOnce(request) && m_check.polling)
        m_ui.ModbusCheck().StartPollTimer(request.intervalMs);
}

void CKT5530Dlg::OnModbusCheckTimer()
{
    if (!m_check.polling)
        return;
    if (m_bStopRequested) {
        StopModbusPolling();
        return;
    }
    if (CheckOnce(m_check.request) && m_check.polling)
        m_ui.ModbusCheck().StartPollTimer(m_check.request.intervalMs);
}

void CKT5530Dlg::OnModbusCheckStop() { StopModbusPolling(); }

void CKT5530Dlg::OnModbusCheckUnsigned32()
{
    if (m_check.made)
        ShowCheckResults();
}

void CKT5530Dlg::OnModbusCheckClosed() { StopModbusPolling(); }

void CKT5530Dlg::StopModbusPolling()
{
    if (!m_check.polling)
        return;
    m_check.polling = false;
    m_ui.ModbusCheck().StopPollTimer();
    EnableCheckFields();
    ShowCheckResults();
}
