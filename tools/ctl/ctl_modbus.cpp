// kt5530ctl modbus: reads registers as the plant's MODBUS master will, and
// prints them as a table scripts can read.
#include "ctl_modbus.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ctl_commands.h"
#include "ctl_output.h"
#include "ctl_stop.h"
#include "link/serial_port.h"
#include "modbus/modbus_master.h"
#include "modbus/register_values.h"
#include "platform/app_message_box.h"
#include "platform/clock.h"
#include "platform/wall_clock.h"
#include "protocol/params_record.h"

namespace {
// A negative floatOrder stands for all the orders, in the sequence of FLOAT_ORDERS; otherwise it
// must be the number of a FloatOrder, as the cast does not check it.
std::vector<FloatOrder> Orders(int floatOrder)
{
    if (floatOrder < 0)
        return {std::begin(FLOAT_ORDERS), std::end(FLOAT_ORDERS)};
    return {static_cast<FloatOrder>(floatOrder)};
}

// "# 2026-12-18 07:05:03.123": the round's local time, a line scripts skip by its '#'.
std::string RoundTimeLine()
{
    using namespace std::chrono;
    // One reading of the clock feeds both the seconds and the milliseconds, so the two parts
    // describe the same moment.
    const auto now = system_clock::now();
    const long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // Adding 1000 and dropping the first digit keeps the leading zeros: 7 becomes 1007, then
    // "007".
    const std::string msText = std::to_string(1000 + ms).substr(1);
    return "# " + RecordTimeText(system_clock::to_time_t(now)) + "." + msText + "\n";
}

// Sleeps until the next round is due, in slices, so that a stop request is
// seen within a tenth of a second however long the interval.
void SleepUntil(std::int64_t dueMs)
{
    // A due time already past leaves nothing to wait for, so a late round starts at once.
    for (std::int64_t left; (left = dueMs - MonotonicMs()) > 0 && StopRequest() == 0;)
        SleepMs(static_cast<int>(left < 100 ? left : 100));
}
}  // namespace

std::string ModbusTableText(const ModbusRead& read, const std::vector<std::uint16_t>& registers, int floatOrder,
                            bool ints)
{
    std::string text = "register\tnumber\thex\tunsigned\tsigned\n";
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const long reg = read.start + static_cast<long>(i);
        const std::uint16_t v = registers[i];
        text += ModbusRegisterNotation(read.function, reg) + "\t" + std::to_string(reg) + "\t" + RegisterHex(v) +
                "\t" + RegisterUnsigned(v) + "\t" + RegisterSigned(v) + "\n";
    }
    // A single register forms no pair, so the second header is left out as well.
    if (registers.size() < 2)
        return text;
    const std::vector<FloatOrder> orders = Orders(floatOrder);
    text += "pair\tnumbers";
    for (FloatOrder order : orders)
        text += std::string("\tfloat ") + FloatOrderName(order);
    for (FloatOrder order : orders)
        text += ints ? std::string("\tu32 ") + FloatOrderName(order) : std::string();
    text += "\n";
    for (std::size_t i = 0; i + 1 < registers.size(); ++i) {
        const long reg = read.start + static_cast<long>(i);
        text += ModbusRegisterNotation(read.function, reg) + "\t" + std::to_string(reg) + "," +
                std::to_string(reg + 1);
        for (FloatOrder order : orders)
            text += "\t" + FloatText(PairAsFloat(registers[i], registers[i + 1], order));
        for (FloatOrder order : orders)
            text += ints ? "\t" + std::to_string(PairBits(registers[i], registers[i + 1], order)) : std::string();
        text += "\n";
    }
    return text;
}

int RunModbus(const CtlOptions& o)
{
    const ModbusRead read{o.address, o.modbusFunction, o.modbusStart, o.modbusCount};
    InstallStopRequests();
    CSerialPort port;
    if (!OpenPort(port, o.port, o.baud, o.parity, o.stopBits))
        return CTL_EXIT_FAILED;
    const bool polling = o.everyMs > 0;
    int status = CTL_EXIT_OK;
    const std::int64_t first = MonotonicMs();
    // With polling, times 0 means no limit; without it, the break at the end of the body stops
    // after one round.
    for (long round = 0; !polling || o.times == 0 || round < o.times; ++round) {
        // Due times count from the first round, so the time an exchange takes does not add up: at
        // 1000 ms, round 3 is due 3000 ms after the start.
        if (polling && round > 0)
            SleepUntil(first + round * o.everyMs);
        // Catches a stop asked for during the sleep, before another request is sent.
        if (StopRequest() != 0)
            break;
        const ModbusReply reply = ModbusReadRegisters(port, read);
        std::string text = polling ? RoundTimeLine() : std::string();
        if (reply.outcome == ModbusOutcome::Answered)
            text += ModbusTableText(read, reply.registers, o.floatOrder, o.ints);
        WriteStandardOutput(text);
        // Flushed each round, so that a reader on a pipe gets the table now and not when a buffer
        // fills.
        std::fflush(stdout);
        if (reply.outcome != ModbusOutcome::Answered) {
            // Never set back to OK: one failed round decides the exit status even if later rounds
            // are answered.
            status = CTL_EXIT_FAILED;
            AppMessageBox(ModbusOutcomeText(reply, port.m_strName), MB_ICONEXCLAMATION);
        }
        // Nothing more comes from a pulled adapter: polling ends with its message.
        if (!polling || reply.outcome == ModbusOutcome::PortGone)
            break;
    }
    // Closed before the stop request is handled, because EndForStopRequest ends the program.
    ClosePort(port);
    if (const int request = StopRequest())
        EndForStopRequest(request);
    return status;
}
