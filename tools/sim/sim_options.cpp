/*
 * Turns the command line into a SimOptions and prints the help. ParseSimOptions walks the
 * arguments once, trying plain switches first, then the number options of INT_OPTIONS, then the
 * text options, and last the two that take a word. Number options share one path: ParseNumber
 * checks the range given in the table and Store puts the value in its field. Rules that involve
 * several options are checked after the walk, when all fields are known. SimBitsPerChar works from
 * the parsed line settings.
 */
#include "sim_options.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "protocol/params_text.h"
#include "sim_block_check.h"
#include "sim_line.h"

namespace {
// Reads text as a decimal number from min to max, both included. min must not be negative: it is
// compared as an unsigned 64-bit number, where -1 would become a huge lower bound. On false, value
// is left as it was.
bool ParseNumber(const char* text, long min, long max, long& value)
{
    std::uint64_t v = 0;
    // The null test has to come first, because an option at the end of the command line has no
    // text after it. The range is checked on the 64-bit number before it is narrowed, so a number
    // too large for a long is refused and not cut down to one that fits.
    if (!text || !ParseDecimalDigits(text, v) || v < static_cast<std::uint64_t>(min) ||
        v > static_cast<std::uint64_t>(max))
        return false;
    value = static_cast<long>(v);
    return true;
}

// An option that takes a whole number; both bounds are allowed values and are also quoted in the
// error message.
struct IntOption {
    const char* name;
    long min;
    long max;
};

// A new row needs a branch in Store as well, or its number would be accepted and then dropped. The
// upper bounds must fit the field Store casts to. The counts start at 0, so the -1 that stands for
// every reply or for never hanging up cannot be typed; it is there only as the default.
constexpr IntOption INT_OPTIONS[] = {
    {"--addr", 1, 247},        {"--baud", 50, 4000000},     {"--stop", 1, 2},
    {"--noise", 0, 10000},     {"--trailing", 0, 10000},    {"--split", 1, 1000},
    {"--split-gap", 0, 60000}, {"--short-read", 1, 40},     {"--reply-delay", 0, 600000},
    {"--fault-count", 0, 1000000000}, {"--fault-skip", 0, 1000000000},
    {"--hang-up-after", 0, 1000000000}, {"--echoes", 1, 10},
    {"--failing-channel", 1, DEVICE_HART_CHANNELS},
};

// Puts a checked number into its field; the casts rely on the bounds in INT_OPTIONS. A repeated
// option overwrites the earlier value, except --failing-channel, which adds a bit each time:
// channels 1 and 3 give 1 | 4 = 5. A name without a branch changes nothing.
void Store(SimOptions& o, const char* name, long v)
{
    if (!std::strcmp(name, "--addr"))
        o.address = static_cast<int>(v);
    else if (!std::strcmp(name, "--baud"))
        o.baud = static_cast<unsigned>(v);
    else if (!std::strcmp(name, "--stop"))
        o.stopBits = static_cast<int>(v);
    else if (!std::strcmp(name, "--noise"))
        o.faults.noise = static_cast<int>(v);
    else if (!std::strcmp(name, "--trailing"))
        o.faults.trailing = static_cast<int>(v);
    else if (!std::strcmp(name, "--split"))
        o.faults.split = static_cast<int>(v);
    else if (!std::strcmp(name, "--split-gap"))
        o.faults.splitGapMs = static_cast<int>(v);
    else if (!std::strcmp(name, "--short-read"))
        o.faults.shortRead = static_cast<int>(v);
    else if (!std::strcmp(name, "--reply-delay"))
        o.faults.replyDelayMs = static_cast<int>(v);
    else if (!std::strcmp(name, "--fault-count"))
        o.faultCount = v;
    else if (!std::strcmp(name, "--hang-up-after"))
        o.hangUpAfter = v;
    else if (!std::strcmp(name, "--fault-skip"))
        o.faultSkip = v;
    else if (!std::strcmp(name, "--echoes"))
        o.faults.echoes = static_cast<int>(v);
    else if (!std::strcmp(name, "--failing-channel"))
        o.failingChannels = static_cast<std::uint8_t>(o.failingChannels | 1u << (v - 1));
}
}  // namespace

// Fills o in place, on top of the values it already holds. On false, the options before the faulty
// one have already been stored, so o should not be used then.
bool ParseSimOptions(int argc, char** argv, SimOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Null for the last argument; each option that takes a value has to allow for that, and
        // skips the value with ++i once it is accepted.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            // Parsing goes on after --help, so a later mistake on the command line is still
            // reported as an error.
            o.help = true;
            continue;
        }
        if (!std::strcmp(arg, "--version")) {
            o.version = true;
            continue;
        }
        if (!std::strcmp(arg, "--verbose")) {
            o.verbose = true;
            continue;
        }
        if (!std::strcmp(arg, "--echo")) {
            o.echo = true;
            continue;
        }
        if (!std::strcmp(arg, "--silent")) {
            o.faults.silent = true;
            continue;
        }
        if (!std::strcmp(arg, "--bad-trailer")) {
            o.faults.badTrailer = true;
            continue;
        }
        if (!std::strcmp(arg, "--restart-after-write")) {
            o.restartAfterWrite = true;
            continue;
        }
        // The continue inside the table loop only moves to the next row; this flag carries the
        // match out, so that the outer loop can go on to the next argument.
        bool known = false;
        for (const IntOption& opt : INT_OPTIONS) {
            if (std::strcmp(arg, opt.name) != 0)
                continue;
            known = true;
            long v = 0;
            if (!ParseNumber(next, opt.min, opt.max, v)) {
                // A missing number and one out of range get the same message, for example \"--stop
                // needs a number from 1 to 2\".
                error = std::string(opt.name) + " needs a number from " + std::to_string(opt.min) +
                        " to " + std::to_string(opt.max);
                return false;
            }
            Store(o, opt.name, v);
            // Steps over the number. The table loop still runs to its end, but arg keeps pointing
            // at the option's name and no name is in the table twice, so nothing is stored a
            // second time.
            ++i;
        }
        if (known)
            continue;
        // The text options differ only in the field they fill, so the name picks the field and one
        // block below checks and stores the value. --device and --port share a field, and the
        // later one on the command line wins.
        std::string* text = nullptr;
        if (!std::strcmp(arg, "--device") || !std::strcmp(arg, "--port"))
            text = &o.device;
        else if (!std::strcmp(arg, "--link"))
            text = &o.link;
        else if (!std::strcmp(arg, "--block-file"))
            text = &o.blockFile;
        else if (!std::strcmp(arg, "--block-hex"))
            text = &o.blockHex;
        if (text) {
            // An empty value is refused because an empty field means the option was not given: the
            // checks after the loop test the fields with empty().
            if (!next || !*next) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            *text = next;
            ++i;
            continue;
        }
        // The port's name may be in upper or lower case; the option names themselves must match
        // exactly. With nothing after the option both tests fail and the error is reported.
        if (!std::strcmp(arg, "--modbus-port")) {
            if (next && !strcasecmp(next, "rs485")) {
                o.modbusPort = SimModbusPort::Rs485;
            } else if (next && !strcasecmp(next, "rs232")) {
                o.modbusPort = SimModbusPort::Rs232;
            } else {
                error = "--modbus-port needs rs485 or rs232";
                return false;
            }
            ++i;
            continue;
        }
        if (!std::strcmp(arg, "--parity")) {
            // The position in this list is the parity code stored in the options (0 none, 1 odd, 2
            // even), so the order must stay.
            const char* names[] = {"None", "Odd", "Even"};
            int found = -1;
            // Testing next in the loop condition keeps a null pointer from strcasecmp; found then
            // stays -1 and the error below is given.
            for (int k = 0; k < 3 && next; ++k)
                if (!strcasecmp(next, names[k]))
                    found = k;
            if (found < 0) {
                error = "--parity needs None, Odd or Even";
                return false;
            }
            o.parity = found;
            ++i;
            continue;
        }
        // Reached by a misspelt option and also by a stray value, since accepted values have been
        // stepped over.
        error = std::string("unknown argument: ") + arg;
        return false;
    }
    // Checked after the loop because the two options may come in either order. Each of them gives
    // the starting block, so only one can count.
    if (!o.blockFile.empty() && !o.blockHex.empty()) {
        error = "--block-file and --block-hex exclude each other";
        return false;
    }
    // Without pseudo-terminals there is nothing to link to and a real port must be named. A call
    // for help is let through, so that it works without --port.
    if (!SIM_HAS_PSEUDO_TERMINALS && !o.help) {
        if (!o.link.empty()) {
            error = "--link is Linux-only";
            return false;
        }
        if (o.device.empty()) {
            error = "pseudo-terminals are Linux-only: give --port COMn";
            return false;
        }
    }
    return true;
}

// Adds up what one character takes on the line: 8 data bits, no parity and 1 stop bit make 10,
// which at 9600 bit/s is about 1.04 ms; with parity and 2 stop bits it is 12. Odd and even parity
// cost the same single bit.
double SimBitsPerChar(const SimOptions& o)
{
    return 1.0 + 8.0 + (o.parity != 0 ? 1.0 : 0.0) + o.stopBits;
}

// Prints the whole help with one printf. The ranges and defaults in the text are typed by hand, so
// a change in INT_OPTIONS or in the defaults of SimOptions has to be repeated here.
void PrintSimHelp()
{
    // The literals join into one format string, so a percent sign in the text would have to be
    // doubled. The two %s take the block checks and then the MODBUS layout, in the order of the
    // arguments at the end; as arguments, those texts may hold percent signs freely.
    std::printf(
        "Usage: kt5530-sim [OPTIONS]\n"
        "Stands in for a KT-5530 gateway on a serial line and answers the read and\n"
        "write requests of the configuration tool, and the register reads of a\n"
        "plant's MODBUS master (see MODBUS below).\n"
        "\n"
        "The line is a new pseudo-terminal unless --port is given (on Windows, where\n"
        "there are no pseudo-terminals, --port is required). The first line on\n"
        "standard output is the path a client opens. SIGINT or SIGTERM (Ctrl+C)\n"
        "end the simulator cleanly.\n"
        "\n"
        "Line and gateway:\n"
        "  --port NAME|PATH   use this serial port (raw, at --baud/--parity/--stop):\n"
        "                     ttyUSB0, /dev/pts/3, or on Windows COM7 (one end of a\n"
        "                     null-modem pair); --device PATH is the same\n"
        "  --link PATH        (Linux only) publish the port as a symbolic link PATH (e.g.\n"
        "                     /dev/ttyKT0), removed on exit; an existing symbolic\n"
        "                     link is replaced only when it leads nowhere or to a\n"
        "                     pseudo-terminal, any other file never\n"
        "  --baud N           line speed; replies are sent at this speed, one\n"
        "                     character time per byte (default 9600)\n"
        "  --parity P         None, Odd or Even (default None); counts in the\n"
        "                     character time\n"
        "  --stop N           stop bits, 1 or 2 (default 1)\n"
        "                     On its own pseudo-terminal the simulator reads the\n"
        "                     speed and stop bits the client set on its end and\n"
        "                     answers only when they are --baud and --stop: at other\n"
        "                     settings a request goes unheeded (a write stores\n"
        "                     nothing) and the reply comes as damaged bytes that fail\n"
        "                     the CRC, about reply length x client speed / --baud of\n"
        "                     them over the reply's time, as a real line garbles it\n"
        "                     (cut short when the client sets its line anew). A\n"
        "                     pseudo-terminal carries no parity, so --parity cannot\n"
        "                     be told apart there: any parity is answered. With\n"
        "                     --port the line itself does all this.\n"
        "  --addr N           the gateway's address, 1..247 (default 1); requests to\n"
        "                     it and to the broadcast address 0 are answered, others\n"
        "                     are ignored\n"
        "  --block-file F     the gateway's block as field=value lines (the form\n"
        "                     kt5530ctl read prints); fields left out keep the values\n"
        "                     of the built-in block, blank lines and lines starting\n"
        "                     with '#' are ignored; without a blockCrc line the CRC is\n"
        "                     computed, with one it is kept as written. A missing F is\n"
        "                     created from the built-in block. F is rewritten after\n"
        "                     every accepted write, keeping its permission bits\n"
        "                     (a symbolic link is written through); a folder or a\n"
        "                     file larger than 1 MiB is refused.\n"
        "  --block-hex HEX    start from these 36 bytes instead (72 hex digits, blanks\n"
        "                     allowed); kept in memory only\n"
        "  --echo             send each request back before answering it, as an RS485\n"
        "                     adapter that hears its own transmission does\n"
        "  --hang-up-after N  answer N requests, then hang the line up when the next\n"
        "                     one arrives and end (on a pseudo-terminal the client's\n"
        "                     port then fails as a pulled USB adapter does)\n"
        "  --modbus-port P    rs485 or rs232 (default rs485): the gateway port the line\n"
        "                     stands for; MODBUS requests are answered at that port's\n"
        "                     address in the block, and a restart sets the line to\n"
        "                     that port's rate, parity and stop bits\n"
        "  --failing-channel N  channel N's instrument (1..8) does not answer; give it\n"
        "                     again for more channels\n"
        "  --restart-after-write  restart as after a power cycle once an accepted write\n"
        "                     has been answered\n"
        "  --verbose          log every frame received and sent on standard error, in hex\n"
        "  --version          the program's version\n"
        "\n"
        "The built-in block: both ports 9600 bit/s, no parity, 1 stop bit, address 1;\n"
        "HART channel 1 at address 0 with all five values, channels 2..8 disabled;\n"
        "work mode 0, interval 25, primary master, 5 preambles, float order 0,\n"
        "keep last value, highBaudRelay 0, extendedModes 1.\n"
        "\n"
        "Restart: like the gateway, the simulator takes new port settings from a\n"
        "written block only when it is powered off and on again. It starts on\n"
        "--baud/--parity/--stop; a restart (--restart-after-write, or on Linux the\n"
        "signal SIGUSR1) sets its line to the rate, parity and stop bits the block\n"
        "holds for the --modbus-port port, for both kinds of request. Everything\n"
        "else in a written block counts at once.\n"
        "\n"
        "Answers: a read gets address FD 00, the 36 block bytes and the trailer (41\n"
        "bytes); an accepted write gets address FE 00 and the trailer (5 bytes). A\n"
        "request with a wrong trailer gets 81 00; block address/length bytes other\n"
        "than 00 24 get FE 66. Unknown command codes are ignored.\n\n"
        "%s"
        "\n"
        "%s"
        "\n"
        "Faults (for tests; each applies to every reply, MODBUS replies included,\n"
        "unless limited by --fault-skip and --fault-count):\n"
        "  --noise N          send N bytes of 0xF8..0xFF before the reply\n"
        "  --trailing N       send N surplus bytes after the reply\n"
        "  --silent           send no reply at all\n"
        "  --bad-trailer      corrupt the reply's trailer\n"
        "  --split N          send the reply in N writes with pauses between them\n"
        "  --split-gap MS     the pause between those writes (default 30)\n"
        "  --short-read N     send only the first N bytes of a read reply (of the block\n"
        "                     or of registers), with a valid trailer over them (1..40;\n"
        "                     below 3 just N bytes)\n"
        "  --reply-delay MS   wait MS before replying\n"
        "  --echoes N         send the request back N times before the reply (1..10),\n"
        "                     as a faulty adapter or line may; with --silent, copies\n"
        "                     of the request and no reply\n"
        "  --fault-skip N     send the first N replies without faults (e.g. 1: a\n"
        "                     write's own read goes through, its write reply not)\n"
        "  --fault-count K    then apply the faults to K replies only, and none after\n",
        SIM_BLOCK_CHECKS_HELP, SIM_MODBUS_HELP);
}
