/*
 * Turns the command line into a CtlOptions and builds the help text. ParseCtlOptions first walks
 * all the arguments, storing values and noting which modbus options appeared; only then does it
 * check the command, its argument count, the options that belong to it and the address, so options
 * may stand before or after the command. Parsing stops at the first problem with a message in
 * error, and the options may be partly filled by then. CheckModbusOptions applies the rules of
 * modbus once everything is read, since some depend on several options together. No port is
 * touched here.
 */
#include "ctl_options.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <algorithm>
#include <vector>

#include "modbus/modbus_frames.h"
#include "modbus/register_values.h"
#include "protocol/gateway_facts.h"
#include "protocol/params_text.h"

namespace {
// Stop bits are given as a count here, not by the window's item names.
constexpr const char* STOP_NAMES[] = {"1", "2"};
// The upper limit for every command but modbus, whose address is judged by CheckModbusRead
// instead.
constexpr int ADDRESS_MAX = 247;

// A null text, which is what an option at the end of the line gets, counts as no number. When the
// number is over max the result is false although value has been written, so callers must go by
// the result.
bool ParseDecimal(const char* text, std::uint64_t max, std::uint64_t& value)
{
    return text && ParseDecimalDigits(text, value) && value <= max;
}

// A number option's value: false (with error) when it is missing or no decimal number.
bool NumberOption(const char* option, const char* text, long& value, std::string& error)
{
    std::uint64_t v = 0;
    if (!text || !ParseDecimalDigits(text, v)) {
        // The part with the offending text is added only when there is one: "--count x" gives
        // "--count needs a decimal number, not 'x'", while "--count" at the end of the line stops
        // after "number".
        error = std::string(option) + " needs a decimal number" + (text ? std::string(", not '") + text + "'" : "");
        return false;
    }
    // Past 32 bits the digits stop growing: every limit lies below.
    value = static_cast<long>(std::min<std::uint64_t>(v, 0xFFFFFFFFull));
    return true;
}

// The options of modbus, and their ranges once every option is read. Nothing
// is sent when one is wrong.
bool CheckModbusOptions(const CtlOptions& o, bool everyGiven, bool timesGiven, std::string& error)
{
    // The address has a default that serves the other commands, so its value alone cannot tell
    // whether the user chose it; the flag can.
    if (!o.addressGiven) {
        error = "modbus needs --addr, the MODBUS address (1..247)";
        return false;
    }
    // One verdict covers the whole read, and each problem gets a message naming the option to
    // change. With None the switch is left and the polling options are checked next.
    switch (CheckModbusRead({o.address, o.modbusFunction, o.modbusStart, o.modbusCount})) {
    case ModbusReadProblem::None:
        break;
    case ModbusReadProblem::Address:
        error = "--addr needs a MODBUS address from 1 to 247 (0 is broadcast, which no read answers)";
        return false;
    case ModbusReadProblem::Function:
        error = "--function needs 3 (holding registers) or 4 (input registers)";
        return false;
    case ModbusReadProblem::Count:
        error = "--count needs a register count from 1 to 125";
        return false;
    case ModbusReadProblem::PastEnd:
        // Both numbers are named because each may be within its own range: start 65535 with count
        // 2 would need register 65536.
        error = "--start " + std::to_string(o.modbusStart) + " and --count " + std::to_string(o.modbusCount) +
                " go past register 65535";
        return false;
    }
    // Judged only when the option was given, because an everyMs that is not positive means a
    // single read to RunModbus. This way "--every 0" is an error and does not quietly become one
    // read.
    if (everyGiven && o.everyMs < 100) {
        error = "--every needs an interval of at least 100 ms";
        return false;
    }
    // Comes before the check of the count, so that "--times 0" without --every is told about the
    // missing option first.
    if (timesGiven && !everyGiven) {
        error = "--times belongs to --every";
        return false;
    }
    // RunModbus takes times 0 as polling without end, so a 0 typed by the user must be refused
    // here; leaving the option out is the way to ask for that.
    if (timesGiven && o.times < 1) {
        error = "--times needs a count of at least 1";
        return false;
    }
    return true;
}

// Finds text among the names without regard to case and gives its index, or -1. The array's size
// is deduced from the argument, and a null text skips the loop, so a missing value and an unknown
// one end alike.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const char* text)
{
    for (std::size_t i = 0; text && i < N; ++i)
        if (!strcasecmp(names[i], text))
            return static_cast<int>(i);
    return -1;
}
}  // namespace

bool ParseCtlOptions(int argc, char** argv, CtlOptions& o, std::string& error)
{
    // Holds what is not an option, in order: the command first, then its FILE.
    std::vector<std::string> positional;
    // Options of modbus seen, told when another command is given.
    const char* modbusOption = nullptr;
    // Whether --every and --times appeared is kept apart from their values, so that an explicit 0
    // can be told from an option left out.
    bool everyGiven = false;
    bool timesGiven = false;
    // Kept apart from o.address until the command is known, because the allowed range depends on
    // it and the command may come after --addr. Without --addr it carries the default through to
    // the end.
    long address = o.address;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Null when arg is the last one. Each branch that takes a value must test it and then step
        // i once more, or the value would be read again as an argument of its own.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            o.help = true;
        } else if (!std::strcmp(arg, "--version")) {
            o.version = true;
        } else if (!std::strcmp(arg, "--trace")) {
            o.trace = true;
        } else if (!std::strcmp(arg, "--port")) {
            // An empty name is refused like a missing one; later on an empty o.port means that no
            // port was given.
            if (!next || !*next) {
                error = "--port needs a port name or path";
                return false;
            }
            o.port = next;
            ++i;
        } else if (!std::strcmp(arg, "--baud")) {
            std::uint64_t v = 0;
            // The PC port speeds the window offers, compared as the lists show them.
            const bool listed = ParseDecimal(next, BAUD_RATE_MAX, v) &&
                                IndexOfName(BAUD_RATE_TEXTS, std::to_string(v).c_str()) >= 0;
            // The message is built from the same list that the lookup used, so the two cannot
            // disagree about which rates are accepted.
            if (!listed) {
                error = "--baud needs one of";
                for (const char* rate : BAUD_RATE_TEXTS)
                    error += std::string(" ") + rate;
                return false;
            }
            o.baud = static_cast<DWORD>(v);
            ++i;
        } else if (!std::strcmp(arg, "--parity")) {
            // What is kept is the index into PARITY_NAMES, not a character or a platform constant;
            // the scan's output turns it back into a name through the same array. On failure it
            // holds -1, so the options must not be used after a false return.
            o.parity = IndexOf(PARITY_NAMES, next);
            if (o.parity < 0) {
                error = "--parity needs None, Odd or Even";
                return false;
            }
            ++i;
        } else if (!std::strcmp(arg, "--stop")) {
            // Stores the index and not the count: "1" gives 0 and "2" gives 1. Code that reads
            // stopBits has to keep to this, as FoundLine does when it prints 2 for a stored 1.
            o.stopBits = IndexOf(STOP_NAMES, next);
            if (o.stopBits < 0) {
                error = "--stop needs 1 or 2";
                return false;
            }
            ++i;
        } else if (!std::strcmp(arg, "--addr")) {
            // Its range depends on the command: checked below.
            std::uint64_t v = 0;
            if (!next || !ParseDecimalDigits(next, v)) {
                error = "--addr needs a decimal address";
                return false;
            }
            address = static_cast<long>(std::min<std::uint64_t>(v, 0xFFFFFFFFull));
            o.addressGiven = true;
            ++i;
        } else if (!std::strcmp(arg, "--function") || !std::strcmp(arg, "--start") ||
                   !std::strcmp(arg, "--count") || !std::strcmp(arg, "--every") || !std::strcmp(arg, "--times")) {
            // Picks the field to fill, so that the five number options share one parse and one
            // error text. The last arm can stand for --times without a test because the condition
            // above lets in only these five; a new option needs an arm here too.
            long* value = !std::strcmp(arg, "--function") ? &o.modbusFunction
                          : !std::strcmp(arg, "--start")  ? &o.modbusStart
                          : !std::strcmp(arg, "--count")  ? &o.modbusCount
                          : !std::strcmp(arg, "--every")  ? &o.everyMs
                                                          : &o.times;
            if (!NumberOption(arg, next, *value, error))
                return false;
            // The address of the field tells which option this was. The flags are only ever
            // raised, so a later option does not clear them.
            everyGiven = everyGiven || value == &o.everyMs;
            timesGiven = timesGiven || value == &o.times;
            // A later modbus option replaces an earlier one, so the message about a wrong command
            // names the last seen. The pointer refers to argv and needs no copy.
            modbusOption = arg;
            ++i;
        } else if (!std::strcmp(arg, "--float")) {
            FloatOrder order = FloatOrder::Abcd;
            if (next && !strcasecmp(next, "all")) {
                // The same -1 that makes Orders in the modbus command return every order; a named
                // order is stored as its enumerator's number, which Orders casts back.
                o.floatOrder = -1;
            } else if (next && FloatOrderFromName(next, order)) {
                o.floatOrder = static_cast<int>(order);
            } else {
                error = "--float needs abcd, dcba, badc, cdab or all";
                return false;
            }
            modbusOption = arg;
            ++i;
        } else if (!std::strcmp(arg, "--ints")) {
            o.ints = true;
            modbusOption = arg;
        } else if (!std::strcmp(arg, "--all")) {
            o.all = true;
        } else if (!std::strcmp(arg, "--long")) {
            o.longList = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            error = std::string("unknown option: ") + arg;
            return false;
        } else {
            // A lone "-" also lands here, since the test above wants a second character; write
            // takes it as standard input.
            positional.push_back(arg);
        }
    }
    // Help and version need no command, port or consistent options, so all the checks below are
    // skipped. An unknown option or a bad value anywhere on the line has already returned false in
    // the loop.
    if (o.help || o.version)
        return true;
    if (positional.empty()) {
        error = "no command given (ports, read, write FILE, scan or modbus)";
        return false;
    }
    o.command = positional[0];
    // Counts the command itself: 2 for write and its FILE, 1 for the rest.
    std::size_t wanted = o.command == "write" ? 2 : 1;
    // Tested before the argument count, so that a mistyped command is reported as such and not as
    // an unexpected argument.
    if (o.command != "ports" && o.command != "read" && o.command != "write" && o.command != "scan" &&
        o.command != "modbus") {
        error = "unknown command: " + o.command;
        return false;
    }
    // Only write can fail here: the other commands want one entry and the list is known not to be
    // empty. That is why the message can name write outright.
    if (positional.size() < wanted) {
        error = "write needs a FILE ('-' for standard input)";
        return false;
    }
    if (positional.size() > wanted) {
        // The index of the first surplus entry equals the wanted count: for "read a b" it is 1,
        // and the message names "a".
        error = "unexpected argument: " + positional[wanted];
        return false;
    }
    if (wanted == 2)
        o.file = positional[1];
    // An option that the command would not use is refused, so that nobody takes it to have had an
    // effect. The same holds for --long and the modbus options below.
    if (o.all && o.command != "scan") {
        error = "--all belongs to scan";
        return false;
    }
    if (o.longList && o.command != "ports") {
        error = "--long belongs to ports";
        return false;
    }
    if (modbusOption && o.command != "modbus") {
        error = std::string(modbusOption) + " belongs to modbus";
        return false;
    }
    if (o.command == "modbus") {
        // Capped before the cast, so that a large number stays too large and does not wrap into
        // the valid range: 5000000 becomes 100000, which CheckModbusRead then turns down.
        o.address = static_cast<int>(std::min(address, 100000L));
        if (!CheckModbusOptions(o, everyGiven, timesGiven, error))
            return false;
    } else if (address > ADDRESS_MAX) {
        // Unlike modbus, these commands accept 0, the broadcast address.
        error = "--addr needs a gateway address from 0 to 247";
        return false;
    } else {
        o.address = static_cast<int>(address);
    }
    // Comes last, so mistakes in the options given are told before the missing port. Only ports,
    // which lists the names to choose from, works without one.
    if (o.command != "ports" && o.port.empty()) {
        error = o.command + " needs --port (see 'kt5530ctl ports')";
        return false;
    }
    return true;
}

std::string CtlHelpText()
{
    // The field names come from the table in the order it gives, so a field added there shows up
    // in the help by itself.
    std::string fields;
    for (int i = 0; i < PARAMS_TEXT_FIELD_COUNT; ++i) {
        // A new indented line starts at indexes 0, 6, 12 and so on, which puts at most six names
        // on a line; the other names follow a blank.
        fields += (i % 6 == 0) ? "\n    " : " ";
        fields += PARAMS_TEXT_FIELDS[i].name;
    }
    // This is a printf format with a single %s, filled with the field names; a percent sign meant
    // as text would have to be written twice. The limits, defaults and rates in it are plain words
    // that do not follow the constants, so a change to a check above calls for a change here.
    static const char FORMAT[] =
        "Usage: kt5530ctl [OPTIONS] COMMAND\n"
        "Reads and writes the parameter block of a KT-5530 gateway over a serial port,\n"
        "finds a gateway whose line settings are unknown, and reads registers as the\n"
        "plant's MODBUS master will (the MODBUS check).\n"
        "\n"
        "Commands:\n"
        "  ports        list the machine's serial ports, one name a line; with --long\n"
        "               each name, a tab and what the port is (a USB adapter's maker,\n"
        "               product and serial number, a UART's driver, where a link leads)\n"
        "  read         read the gateway's block and print it as field=value lines\n"
        "  write FILE   read the block, apply the field=value lines of FILE ('-' for\n"
        "               standard input), check the result and write it\n"
        "  scan         find the gateway's line settings: try PC port settings until\n"
        "               a gateway answers a read request (see below)\n"        "  modbus       read registers of a MODBUS device (the gateway in work mode 0)\n"
        "               as a MODBUS RTU master: --addr A [--function 3|4] [--start N]\n"
        "               [--count N] [--float abcd|dcba|badc|cdab|all] [--ints]\n"
        "               [--every MS [--times N]] (see below)\n"
        "\n"
        "Options:\n"
        "  --port NAME|PATH  the PC serial port: a name as 'ports' lists it (ttyUSB0;\n"
        "                    COM5 on Windows) or a path (/dev/pts/3; \\\\.\\COM5);\n"
        "                    read and write require it\n"
        "  --baud N          PC port speed: 600 1200 2400 4800 9600 14400 19200 38400\n"
        "                    56000 57600 115200 (default 9600)\n"
        "  --parity P        None, Odd or Even (default None)\n"
        "  --stop N          stop bits, 1 or 2 (default 1)\n"
        "  --addr N          gateway address, 0..247 (default 1; scan: 0); 0 is the\n"
        "                    broadcast address, for a port with only one gateway on it;\n"
        "                    modbus: the MODBUS address, 1..247, required\n"
        "  --all             scan: try every setting and list each that answered\n"
        "  --long            ports: say what each port is\n"        "  --function N      modbus: 3 read holding registers (default), 4 read input\n"
        "                    registers\n"
        "  --start N         modbus: the first register, 0..65535 (default 0; holding\n"
        "                    register 0 is 40001 in a master's notation)\n"
        "  --count N         modbus: registers to read, 1..125 (default 1); start +\n"
        "                    count may not pass register 65535\n"
        "  --float ORDER     modbus: the float byte order shown, abcd, dcba, badc, cdab\n"
        "                    or all (default all)\n"
        "  --ints            modbus: each pair also as an unsigned 32-bit integer\n"
        "  --every MS        modbus: read again every MS ms (at least 100) until\n"
        "                    stopped (Ctrl+C), or --times N rounds\n"
        "  --times N         modbus: with --every, the number of rounds\n"
        "  --trace           print every frame sent and received in hex, with a time\n"
        "                    stamp and what the frame is (read or write request and\n"
        "                    its address, reply and whether its CRC is right, the\n"
        "                    gateway's error reply, an adapter's echo, no answer),\n"
        "                    on standard error\n"
        "  --version         the program's version\n"
        "  --help            this text\n"
        "\n"
        "The block as text: one field=value line per field, values in decimal, in\n"
        "this order (reserved bytes are not shown):%s\n"
        "hartAddr1..8 are the HART polling addresses (255 = channel disabled);\n"
        "hartDataSel bit i selects all five values for channel i+1.\n"
        "\n"
        "A write FILE may give any of these fields; the others keep the values just\n"
        "read. Blank lines and lines starting with '#' are ignored, and blanks around\n"
        "names and values are allowed, so the output of 'read' can be edited and\n"
        "written back. The file is refused, naming the line, for an unknown field,\n"
        "a field given twice, a value that is not a decimal number or does not fit\n"
        "the field, or a line without '=' (quoting at most 80 characters of it), or\n"
        "when it is larger than 1 MiB; nothing is sent then.\n"
        "highBaudRelay and extendedModes are the gateway's own: they are written back\n"
        "as read, and a line giving another value is ignored with a warning. blockCrc\n"
        "is always computed anew; a blockCrc line is ignored. The reserved bytes and\n"
        "bits 8..15 of hartDataSel are written as 0 (a warning names a line that set\n"
        "those bits).\n"
        "Before writing, the block is refused when a baud rate is outside 600..115200,\n"
        "or when rs232Baud is above 38400 in workMode 1 and highBaudRelay is 0. The\n"
        "gateway checks the other fields itself and refuses a bad block.\n"
        "\n"
        "scan tries the settings given with --baud/--parity/--stop first, then 9600\n"
        "None 1, then every rate at None and 1 stop bit, the usual ones first (9600\n"
        "19200 38400 115200 57600 4800 2400 1200 600 14400 56000), then every rate at\n"
        "Odd and at Even, then all of these with 2 stop bits: 66 tries, each one read\n"
        "request with the read's usual deadline (a whole scan takes about a minute).\n"
        "Only a valid read reply counts; nothing is written to the gateway. Progress\n"
        "goes to standard error (a bar when it is a terminal). When a gateway answers,\n"
        "standard output gets a line for each setting that answered (every one with\n"
        "--all, else the first), then the block the gateway sent as field=value lines:\n"
        "    port=NAME baud=N parity=None|Odd|Even stop=1|2 addr=N\n"
        "where addr is the address the gateway answered with. A rate the port's\n"
        "driver refuses is skipped; a port that takes no line settings at all (a\n"
        "file, /dev/null) or whose adapter is pulled ends the scan with the port's\n"
        "message, and 'no gateway answered' counts only the settings really tried.\n"
        "\n"
        "modbus sends a MODBUS RTU read (function 03 or 04) at the PC port's line\n"
        "settings and prints the answer as tab-separated lines on standard output:\n"
        "    register  number  hex  unsigned  signed\n"
        "one line per register (40001 0 0x4088 16520 16520), then, for two registers\n"
        "or more,\n"
        "    pair  numbers  float ABCD  float DCBA  float BADC  float CDAB\n"
        "one line per pair of registers n,n+1 (40001 0,1 4.25 ...) with the 32-bit\n"
        "float they hold in each byte order (NaN, +Inf and -Inf as such), and with\n"
        "--ints the unsigned 32-bit value in the same orders (u32 ABCD ...). An order\n"
        "is named by the bytes on the wire: for a float whose bytes are A B C D (A\n"
        "most significant), ABCD sends A B C D, DCBA sends D C B A, BADC sends B A D C\n"
        "and CDAB sends C D A B; the column that reads right is the order the plant's\n"
        "master must use. With --every each round's table follows a line\n"
        "    # YYYY-MM-DD HH:MM:SS.mmm\n"
        "with its local time; a round that fails prints that line, its message on\n"
        "standard error, and polling goes on, except for a pulled adapter. The reply\n"
        "ends at its length, at 3.5 characters of silence after a frame that cannot be\n"
        "the reply, or at the deadline (the reply's wire time + 756 ms). Its messages:\n"
        "no answer, a CRC error or an incomplete reply, a frame from another address\n"
        "or for another function, a wrong byte count, or an exception with its code\n"
        "(01 illegal function, 02 illegal data address, 03 illegal data value, 04\n"
        "device failure, 06 busy, 0B gateway target failed to respond; others by\n"
        "number).\n"
        "\n"
        "A USB adapter pulled during an exchange ends it at once with\n"
        "\"端口已断开：NAME\" (the port is gone) instead of the exchange's usual\n"
        "message, exit status 1. An RS485 adapter that hands every request back\n"
        "before the reply is understood: the copy is dropped (--trace shows it as an\n"
        "'echo' line) and the reply is judged as usual.\n"
        "\n"
        "Messages go to standard error; read prints the block and write the success\n"
        "message on standard output.\n"
        "Exit status: 0 success; 1 the exchange failed, the gateway refused, a check\n"
        "or the file's content was refused, scan found no gateway, a modbus read (any\n"
        "round of a poll) got no answer or an exception, or standard output could not\n"
        "be written; 2 usage error (bad option, missing --port, a FILE that cannot be\n"
        "read, a modbus address outside 1..247, a count outside 1..125, a start and\n"
        "count past register 65535, an interval under 100 ms, text where a number\n"
        "belongs: the port is not opened then).\n";
    // The first pass writes nothing and only returns the length needed, without the terminating
    // zero.
    const int n = std::snprintf(nullptr, 0, FORMAT, fields.c_str());
    // One more character makes room for the terminator that snprintf writes. A negative result,
    // which signals an error, counts as length 0, so the buffer still holds one character.
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), FORMAT, fields.c_str());
    // Drops the terminator again: the string keeps its length on its own, and a zero left at the
    // end would be printed or compared as part of the text.
    text.pop_back();
    return text;
}
