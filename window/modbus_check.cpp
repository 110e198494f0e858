/*
 * Turns the check window's raw fields into a request, and a reply into a results table and a
 * status line, without touching a port or a control. ReadCheckFields goes through the fields in
 * steps and stops at the first problem, returning the field to correct with its message.
 * MakeCheckTable and CheckStatusText only format what they are given, in the language shown at the
 * time of the call.
 */
#include "window/modbus_check.h"

#include "modbus/register_values.h"
#include "protocol/gateway_facts.h"
#include "texts/texts.h"
#include "window/decimal_text.h"
#include "window/modbus_check_view.h"

namespace {
// The first problem of the numbers, in the order of the fields.
CheckRefusal Refuse(int field, std::string message) { return {field, std::move(message)}; }

int FieldOf(ModbusReadProblem problem)
{
    switch (problem) {
    case ModbusReadProblem::Address: return IDC_CHECK_ADDR;
    case ModbusReadProblem::Function: return IDC_CHECK_FUNCTION;
    case ModbusReadProblem::Count: return IDC_CHECK_COUNT;
    // The count is right by itself by then: the first register is too high for it.
    case ModbusReadProblem::PastEnd: return IDC_CHECK_START;
    case ModbusReadProblem::None: break;
    }
    // Field 0 means no refusal, so ReadCheckFields calls this only with a real problem.
    return 0;
}
}  // namespace

CheckRefusal ReadCheckFields(const CheckFields& fields, bool polling, CheckRequest& request)
{
    const std::int32_t baud = LeadingIntOrZero(fields.baud);
    // Compared as signed numbers, so that a negative rate cannot turn into a huge unsigned one.
    if (baud < static_cast<std::int32_t>(BAUD_RATE_MIN) || baud > static_cast<std::int32_t>(BAUD_RATE_MAX))
        return Refuse(IDC_CHECK_BAUD, Text(TextKey::MsgCheckSelectRate));
    // A list without a selection (-1) counts as its first entry. The request is filled step by
    // step, so after a refusal it may be partly changed and should not be used.
    request.line = {static_cast<std::uint32_t>(baud), fields.parity < 0 ? 0 : fields.parity,
                    fields.stopBits < 0 ? 0 : fields.stopBits};

    std::int32_t address = 0, start = 0, count = 0, interval = 0;
    const std::pair<const std::string*, std::int32_t*> numbers[] = {
        {&fields.address, &address}, {&fields.start, &start}, {&fields.count, &count}};
    // Must stay in the same order as numbers, since one index serves both.
    const int ids[] = {IDC_CHECK_ADDR, IDC_CHECK_START, IDC_CHECK_COUNT};
    // All three texts are parsed before any range is checked, so letters in the count are reported
    // ahead of an address out of range.
    for (int i = 0; i < 3; ++i)
        if (!ReadEditInt(*numbers[i].first, *numbers[i].second))
            return Refuse(ids[i], Text(TextKey::MsgEnterInteger));
    if (start < 0 || start >= MODBUS_REGISTER_END)
        return Refuse(IDC_CHECK_START, TextWith(TextKey::MsgEnterIntegerInRange,
                                                {"0", std::to_string(MODBUS_REGISTER_END - 1)}));

    ModbusRead read;
    read.address = address;
    // Only index 1 reads input registers; any other index, no selection included, reads holding
    // registers.
    read.function = fields.function == 1 ? MODBUS_READ_INPUT : MODBUS_READ_HOLDING;
    read.start = start;
    read.count = count;
    const ModbusReadProblem problem = CheckModbusRead(read);
    if (problem != ModbusReadProblem::None)
        return Refuse(FieldOf(problem), ModbusReadProblemText(problem));
    request.read = read;

    // A single read leaves the interval field unread and request.intervalMs as it was.
    if (!polling)
        return {};
    if (!ReadEditInt(fields.interval, interval))
        return Refuse(IDC_CHECK_INTERVAL, Text(TextKey::MsgEnterInteger));
    if (interval < CHECK_INTERVAL_MIN_MS)
        return Refuse(IDC_CHECK_INTERVAL, Text(TextKey::ModbusBadInterval));
    request.intervalMs = interval;
    return {};
}

ModbusCheckTable MakeCheckTable(const ModbusRead& read, const std::vector<std::uint16_t>& registers,
                                int floatFormat, bool unsigned32)
{
    ModbusCheckTable table;
    table.headers = {Text(TextKey::CheckColumnRegister), Text(TextKey::CheckColumnHex),
                     Text(TextKey::CheckColumnUnsigned), Text(TextKey::CheckColumnSigned)};
    // The float columns follow the four fixed ones, so floatFormat 2 marks column 6. This relies
    // on FLOAT_ORDERS listing the orders by their numeric values from 0.
    const int firstFloat = static_cast<int>(table.headers.size());
    for (FloatOrder order : FLOAT_ORDERS) {
        std::string header = TextWith(TextKey::CheckColumnFloat, {FloatOrderName(order)});
        if (static_cast<int>(order) == floatFormat) {
            header = TextWith(TextKey::CheckColumnChosen, {header});
            table.chosenColumn = firstFloat + floatFormat;
        }
        table.headers.push_back(header);
    }
    // These columns come last, so they do not shift chosenColumn; the rows below must add their
    // cells in the same order.
    if (unsigned32)
        for (FloatOrder order : FLOAT_ORDERS)
            table.headers.push_back(TextWith(TextKey::CheckColumnU32, {FloatOrderName(order)}));

    for (std::size_t i = 0; i < registers.size(); ++i) {
        const std::uint16_t value = registers[i];
        std::vector<std::string> row = {ModbusRegisterNotation(read.function, read.start + static_cast<long>(i)),
                                        RegisterHex(value), RegisterUnsigned(value), RegisterSigned(value)};
        // Pairs overlap: three registers give the pairs (0,1) and (1,2), and the last row gets
        // empty cells so that it stays as wide as the headers.
        const bool pair = i + 1 < registers.size();
        const std::uint16_t next = pair ? registers[i + 1] : 0;
        for (FloatOrder order : FLOAT_ORDERS)
            row.push_back(pair ? FloatText(PairAsFloat(value, next, order)) : std::string());
        if (unsigned32)
            for (FloatOrder order : FLOAT_ORDERS)
                row.push_back(pair ? std::to_string(PairBits(value, next, order)) : std::string());
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string CheckStatusText(std::time_t when, const ModbusReply& reply, const std::string& portName,
                            bool polling, int intervalMs)
{
    // The time takes 8 characters and a terminator; it stays empty when the local time cannot be
    // had.
    char time[16] = "";
    if (const std::tm* local = std::localtime(&when))
        std::strftime(time, sizeof time, "%H:%M:%S", local);
    const std::string outcome = reply.outcome == ModbusOutcome::Answered
                                    ? TextWith(TextKey::CheckAnswered, {std::to_string(reply.registers.size())})
                                    : ModbusOutcomeText(reply, portName);
    std::string text = TextWith(TextKey::CheckStatusLine, {time, outcome});
    if (polling)
        text += TextWith(TextKey::CheckPollingNote, {std::to_string(intervalMs)});
    return text;
}
