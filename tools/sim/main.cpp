// kt5530-sim: a stand-in for the gateway on a pseudo-terminal or a serial port.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/serial_port.h"
#include "platform/program_args.h"
#include "platform/std_descriptors.h"
#include "sim_faults.h"
#include "sim_frames.h"
#include "sim_garbage.h"
#include "sim_gateway.h"
#include "sim_line.h"
#include "sim_options.h"
#include "platform/app_message_box.h"
#include "platform/console_text.h"

namespace {
using Clock = std::chrono::steady_clock;

const Clock::time_point g_start = Clock::now();

void Log(const std::string& what, const std::vector<std::uint8_t>* bytes = nullptr)
{
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count();
    std::string line = "kt5530-sim " + std::to_string(ms) + " ms: " + what;
    if (bytes) {
        static const char HEX[] = "0123456789ABCDEF";
        for (std::uint8_t b : *bytes) {
            line += ' ';
            line += HEX[b >> 4];
            line += HEX[b & 0x0F];
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SleepMsUnlessStopped(int ms)
{
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!StopRequested() && Clock::now() < until)
        std::this_thread::sleep_for(std::min<Clock::duration>(until - Clock::now(),
                                                               std::chrono::milliseconds(20)));
}

// Each byte goes out when its last bit would have left a real line, so the
// reply takes its true time on the wire and arrives as a real one does.
// A stop signal ends the sending before the next byte, so a long reply never
// holds the simulator past a character time. keepGoing, when given, is asked
// before each write as well; false ends the sending.
bool SendPaced(SimLine& line, const std::vector<std::uint8_t>& bytes, double charNs,
               const std::function<bool()>& keepGoing = {})
{
    const auto start = Clock::now();
    auto due = [&](std::size_t k) {
        return start + std::chrono::nanoseconds(static_cast<long long>(charNs * static_cast<double>(k)));
    };
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        std::this_thread::sleep_until(due(sent + 1));
        std::size_t ready = sent + 1;
        const auto now = Clock::now();
        while (ready < bytes.size() && due(ready + 1) <= now)
            ++ready;
        if (StopRequested() || (keepGoing && !keepGoing()))
            return true;
        if (!WriteLine(line, bytes.data() + sent, ready - sent))
            return false;
        sent = ready;
    }
    return true;
}

void Reply(SimLine& line, const std::vector<ReplyPiece>& pieces, double charNs, bool verbose)
{
    for (const ReplyPiece& piece : pieces) {
        if (piece.gapBeforeMs > 0)
            SleepMsUnlessStopped(piece.gapBeforeMs);
        if (StopRequested())
            return;
        if (!SendPaced(line, piece.bytes, charNs)) {
            Log("the line does not take the reply; dropped");
            return;
        }
        if (verbose)
            Log("tx", &piece.bytes);
    }
}

const char* const PARITY_NAMES[] = {"None", "Odd", "Even"};

// A power cycle: the gateway takes the port settings of a written block only
// when it starts, so the line moves to the block's settings for the port it
// stands for. Settings no line could take leave it as it was.
void Restart(SimLine& line, SimOptions& o, const SimGateway& gateway)
{
    const DeviceParams& b = gateway.block;
    const bool rs232 = gateway.modbusPort == SimModbusPort::Rs232;
    const std::uint32_t baud = rs232 ? b.rs232Baud : b.rs485Baud;
    const int parity = rs232 ? b.rs232Parity : b.rs485Parity;
    const int stopBits = rs232 ? b.rs232StopBits : b.rs485StopBits;
    const std::string parityName = parity <= 2 ? PARITY_NAMES[parity] : std::to_string(parity);
    const std::string settings = std::to_string(baud) + " baud, parity " + parityName + ", " +
                                 std::to_string(stopBits) + " stop bit(s)";
    if (baud < 50 || baud > 4000000 || parity > 2 || stopBits < 1 || stopBits > 2) {
        Log("restarted; the block's port settings (" + settings + ") cannot be used, the line stays as it was");
        return;
    }
    o.baud = baud;
    o.parity = parity;
    o.stopBits = stopBits;
    if (line.isPty) {
        line.port.m_dwBaudRate = baud;
        line.port.m_fBitsPerChar = static_cast<float>(SimBitsPerChar(o));
    } else if (SetPortLine(line.port, baud, parity, stopBits == 2 ? 1 : 0) != SerialLineResult::Set) {
        Log("restarted; the port does not take " + settings);
        return;
    }
    Log("restarted: line at " + settings);
}

int Run(SimOptions o)
{
    SimGateway gateway;
    gateway.address = static_cast<std::uint8_t>(o.address);
    gateway.modbusPort = o.modbusPort;
    gateway.failingChannels = o.failingChannels;
    gateway.block = ExampleDeviceParams();
    std::string error;
    if (!o.blockHex.empty() && !ParseBlockHex(o.blockHex, gateway.block, error)) {
        std::fprintf(stderr, "kt5530-sim: --block-hex: %s\n", error.c_str());
        return 2;
    }
    if (!o.blockFile.empty()) {
        switch (LoadBlockFile(o.blockFile, gateway.block, error)) {
        case BlockFileLoad::Refused:
            std::fprintf(stderr, "kt5530-sim: %s\n", error.c_str());
            return 2;
        case BlockFileLoad::Missing:
            if (!SaveBlockFile(o.blockFile, gateway.block, error)) {
                std::fprintf(stderr, "kt5530-sim: %s\n", error.c_str());
                return 1;
            }
            break;
        case BlockFileLoad::Loaded:
            break;
        }
    }

    SimLine line;
    if (o.device.empty()) {
        if (!OpenPtyLine(line, error)) {
            std::fprintf(stderr, "kt5530-sim: %s\n", error.c_str());
            return 1;
        }
        // The pty carries no speed; the timed write budgets by the simulated one.
        line.port.m_dwBaudRate = o.baud;
        line.port.m_fBitsPerChar = static_cast<float>(SimBitsPerChar(o));
    } else if (!OpenDeviceLine(line, o.device, o.baud, o.parity, o.stopBits)) {
        return 1;  // the core has said why
    }
    if (!o.link.empty() && !PublishLink(o.link, line.path, error)) {
        std::fprintf(stderr, "kt5530-sim: %s\n", error.c_str());
        CloseLine(line);
        return 1;
    }
    std::printf("%s\n", line.path.c_str());
    std::fflush(stdout);

    double charNs = 0;
    int idleGapMs = 0;
    auto timeLine = [&] {
        charNs = SimBitsPerChar(o) * 1e9 / o.baud;
        // A request whose bytes stop coming for this long is abandoned.
        idleGapMs = std::max(100, static_cast<int>(4 * charNs / 1e6) + 1);
    };
    timeLine();
    std::uint32_t garbageSeed = 0;
    long cleanLeft = o.faultSkip;
    long faultsLeft = o.faultCount;
    RequestAssembler assembler;
    auto lastRx = Clock::now();
    int status = 0;
    std::uint8_t buf[4096];
    std::vector<std::uint8_t> frame;
    long requests = 0;
    bool hangUp = false;

    auto restart = [&] {
        Restart(line, o, gateway);
        timeLine();
        // What was arriving is lost with the power.
        assembler.Reset();
    };

    while (!StopRequested() && !hangUp) {
        if (TakeRestartRequest())
            restart();
        int n = ReadLine(line, buf, sizeof buf, assembler.Pending() ? idleGapMs : 500);
        if (n < 0) {
            Log("the line is gone");
            status = 1;
            break;
        }
        if (n > 0) {
            assembler.Add(buf, static_cast<std::size_t>(n));
            lastRx = Clock::now();
        } else if (assembler.Pending() &&
                   Clock::now() - lastRx >= std::chrono::milliseconds(idleGapMs)) {
            if (o.verbose)
                Log("incomplete request dropped");
            assembler.Reset();
        }
        while (assembler.Next(frame)) {
            if (o.verbose)
                Log("rx", &frame);
            if (o.hangUpAfter >= 0 && requests >= o.hangUpAfter) {
                // Closing every descriptor of the line hangs it up under the client.
                Log("hanging up the line");
                hangUp = true;
                break;
            }
            ++requests;
            // The faults the next reply will get, if it gets any.
            const bool faulted = cleanLeft == 0 && faultsLeft != 0;
            const int echoes = faulted && o.faults.echoes > 0 ? o.faults.echoes : o.echo ? 1 : 0;
            for (int k = 0; k < echoes; ++k) {
                // The client's adapter hears its own request before the gateway answers.
                SendPaced(line, frame, charNs);
                if (o.verbose)
                    Log("echo", &frame);
            }
            // On our pseudo-terminal the bytes arrive intact whatever the
            // client's speed; a real line would have garbled both ways. The
            // request goes unheeded and the reply arrives as damaged bytes.
            unsigned clientBaud = 0;
            int clientStop = 0;
            if (ReadClientLine(line, clientBaud, clientStop) &&
                (clientBaud != o.baud || clientStop != o.stopBits)) {
                SimGateway unheeded = gateway;
                const SimAnswer answer = HandleRequest(unheeded, frame);
                if (answer.reply.empty())
                    continue;
                const std::vector<std::uint8_t> garbage =
                    WrongSpeedBytes(answer.reply.size(), clientBaud, o.baud, ++garbageSeed);
                if (o.verbose)
                    Log("client line at " + std::to_string(clientBaud) + " baud, " + std::to_string(clientStop) +
                        " stop bit(s), not " + std::to_string(o.baud) + "/" + std::to_string(o.stopBits) + ": " +
                        std::to_string(garbage.size()) + " damaged bytes instead of the reply");
                // As long as the reply would take on the wire, until the
                // client sets its line anew (it then no longer listens at that speed).
                const double garbageNs = charNs * static_cast<double>(answer.reply.size()) /
                                         static_cast<double>(garbage.size());
                SendPaced(line, garbage, garbageNs, [&] {
                    unsigned b = 0;
                    int st = 0;
                    return ReadClientLine(line, b, st) && b == clientBaud &&
                           st == clientStop;
                });
                continue;
            }
            SimAnswer answer = HandleRequest(gateway, frame);
            if (o.verbose)
                Log(answer.note);
            if (answer.stored && !o.blockFile.empty() &&
                !SaveBlockFile(o.blockFile, gateway.block, error))
                Log("block file not saved: " + error);
            if (answer.reply.empty())
                continue;
            SimFaults faults;
            if (cleanLeft > 0) {
                --cleanLeft;
            } else if (faultsLeft != 0) {
                faults = o.faults;
                if (faultsLeft > 0)
                    --faultsLeft;
            }
            std::vector<ReplyPiece> pieces = ShapeReply(answer.reply, answer.readReply, faults);
            if (pieces.empty() && o.verbose)
                Log("reply withheld");
            Reply(line, pieces, charNs, o.verbose);
            if (answer.stored && o.restartAfterWrite) {
                restart();
                break;
            }
        }
    }
    if (!o.link.empty())
        RemoveLink(o.link, line.path);
    CloseLine(line);
    return status;
}
}  // namespace

int main(int argc, char** argv)
{
    if (!EnsureStdDescriptorsOpen())
        return 1;
    InstallStopSignals();
    // The core reports a port it cannot open or set up through the message box.
    SetAppMessageBoxHandler([](const std::string& text, unsigned) {
        WriteConsoleText(stderr, "kt5530-sim: " + text + "\n");
        return IDOK;
    });
    SimOptions options;
    std::string error;
    ProgramArgs args;
    LoadProgramArgs(argc, argv, args);
    if (!ParseSimOptions(args.argc(), args.argv.data(), options, error)) {
        std::fprintf(stderr, "kt5530-sim: %s\nTry 'kt5530-sim --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        PrintSimHelp();
        return 0;
    }
    if (options.version) {
        std::printf("kt5530-sim %s\n", KT5530_VERSION);
        return 0;
    }
    return Run(options);
}
