// kt5530-sim as a plant's MODBUS master sees it, read by libmodbus (a master
// nobody here wrote) over the simulator's pseudo-terminal; the block changed
// through kt5530ctl write as a technician changes it.
#include <gtest/gtest.h>

#include <modbus/modbus.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {
// The test's own float encoding: for a float whose bytes are A B C D (A most
// significant), the four orders put them on the wire as named.
constexpr int WIRE[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 0, 3, 2}, {2, 3, 0, 1}};

// The two registers a master reads for value in floatFormat order, as hex.
std::string FloatRegisters(float value, int order)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint8_t abcd[4] = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X %02X%02X", abcd[WIRE[order][0]], abcd[WIRE[order][1]],
                  abcd[WIRE[order][2]], abcd[WIRE[order][3]]);
    return text;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

const std::string NAN_ABCD = "7FC0 0000";

// The five values of channel n in the register order AO, PV, SV, TV, QV.
std::string FiveValues(int n, int order)
{
    const float f = static_cast<float>(n);
    return Join({FloatRegisters(2 * f + 2, order), FloatRegisters(3.25f + f, order), FloatRegisters(20.5f + f, order),
                 FloatRegisters(-(10 * f + 0.75f), order), FloatRegisters(1000 + f / 16, order)});
}

// A libmodbus RTU master on the client side of the simulator's line.
class Master {
public:
    Master(const std::string& path, int baud, int address)
        : m_ctx(modbus_new_rtu(path.c_str(), baud, 'N', 8, 1))
    {
        if (!m_ctx)
            return;
        modbus_set_slave(m_ctx, address);
        // Silence is an outcome here, so it need not cost the default 500 ms.
        modbus_set_response_timeout(m_ctx, 0, 300000);
        if (modbus_connect(m_ctx) != 0) {
            modbus_free(m_ctx);
            m_ctx = nullptr;
        }
    }
    ~Master()
    {
        if (m_ctx) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
        }
    }
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    bool ok() const { return m_ctx != nullptr; }

    // The registers as hex words, or what went wrong: "exception NN",
    // "timeout", another error's text.
    std::string Read(int function, int first, int count)
    {
        std::vector<std::uint16_t> regs(static_cast<std::size_t>(count));
        const int n = function == 3 ? modbus_read_registers(m_ctx, first, count, regs.data())
                                    : modbus_read_input_registers(m_ctx, first, count, regs.data());
        if (n < 0)
            return Failure(errno);
        std::string out;
        char word[8];
        for (int i = 0; i < n; ++i) {
            std::snprintf(word, sizeof word, i ? " %04X" : "%04X", regs[static_cast<std::size_t>(i)]);
            out += word;
        }
        return out;
    }

    // Function 06 through libmodbus's own call: "" when accepted.
    std::string WriteRegister(int reg, int value)
    {
        return modbus_write_register(m_ctx, reg, value) < 0 ? Failure(errno) : "";
    }

    // Sends address, function and four bytes (libmodbus adds the CRC); the
    // reply's bytes before its CRC as hex, or what went wrong.
    std::string Raw(std::uint8_t function, std::uint16_t first, std::uint16_t count)
    {
        const std::uint8_t request[] = {static_cast<std::uint8_t>(modbus_get_slave(m_ctx)), function,
                                        static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first),
                                        static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
        if (modbus_send_raw_request(m_ctx, request, sizeof request) < 0)
            return Failure(errno);
        std::uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
        const int n = modbus_receive_confirmation(m_ctx, reply);
        if (n < 0)
            return Failure(errno);
        std::string out;
        char byte[4];
        for (int i = 0; i + 2 < n; ++i) {
            std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", reply[i]);
            out += byte;
        }
        return out;
    }

private:
    static std::string Failure(int error)
    {
        if (error > MODBUS_ENOBASE && error <= MODBUS_ENOBASE + MODBUS_EXCEPTION_GATEWAY_TARGET) {
            char text[16];
            std::snprintf(text, sizeof text, "exception %02d", error - MODBUS_ENOBASE);
            return text;
        }
        if (error == ETIMEDOUT)
            return "timeout";
        return modbus_strerror(error);
    }

    modbus_t* m_ctx;
};

// One simulator with its block in a file, read by libmodbus and written by
// kt5530ctl.
class SimModbus : public ::testing::Test {
protected:
    void Start(const std::string& blockText, std::vector<std::string> extra = {})
    {
        sim.reset();
        WriteWholeFile(blockFile, blockText);
        std::vector<std::string> args = {"--verbose", "--block-file", blockFile};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProcess>(args);
        ASSERT_TRUE(sim->started()) << sim->stderrText();
    }

    std::string Read(int function, int first, int count, int address = 1, int baud = 9600)
    {
        Master m(sim->path(), baud, address);
        if (!m.ok())
            return "no connection";
        return m.Read(function, first, count);
    }

    // Writes the lines through the configuration protocol, as a technician does.
    void Write(const std::string& lines, const std::string& baud = "9600")
    {
        ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", sim->path(), "--baud", baud, "write", "-"}, lines);
        ASSERT_EQ(r.exitStatus, 0) << r.err << sim->stderrText();
    }

    TempDir dir;
    std::string blockFile = dir.file("block.txt");
    std::unique_ptr<SimProcess> sim;
};

// Channels 1..3 answer; 1 and 3 deliver all five values, 2 its PV only.
const char THREE_CHANNELS[] = "hartAddr2=1\nhartAddr3=2\nhartDataSel=5\n";
}  // namespace

TEST_F(SimModbus, ServesItsLayoutThroughBothFunctions)
{
    Start(THREE_CHANNELS);
    std::vector<std::string> counting;
    char word[8];
    for (int r = 1000; r < 1125; ++r) {
        std::snprintf(word, sizeof word, "%04X", r);
        counting.push_back(word);
    }
    std::vector<std::string> pvs;
    for (int n = 1; n <= 8; ++n)
        pvs.push_back(n <= 3 ? FloatRegisters(3.25f + static_cast<float>(n), 0) : NAN_ABCD);
    struct Case {
        int function;
        int first;
        int count;
        std::string expected;
    };
    const Case cases[] = {
        {3, 0, 1, "4088"},  // channel 1's PV, 4.25, in the first row
        {4, 0, 1, "4088"},
        {3, 0, 2, "4088 0000"},
        {4, 0, 16, Join(pvs)},  // channels 4..8 disabled: NaN
        {3, 2, 2, FloatRegisters(5.25f, 0)},
        {3, 100, 10, FiveValues(1, 0)},
        {4, 120, 10, FiveValues(3, 0)},
        {4, 105, 3, "0000 C12C 0000"},  // a read may start and end inside a value
        {3, 1000, 125, Join(counting)},
        {4, 1124, 1, "0464"},
        // Counts 0 and 126 are refused before the registers are looked at.
        {3, 1000, 0, "01 83 03"},
        {4, 1000, 126, "01 84 03"},
        {3, 0, 125, "exception 02"},   // the PVs end at 15
        {4, 1001, 125, "exception 02"},
        {3, 15, 2, "exception 02"},
        {4, 16, 1, "exception 02"},
        {3, 99, 1, "exception 02"},
        {4, 110, 10, "exception 02"},  // channel 2 delivers its PV only
        {3, 119, 2, "exception 02"},
        {3, 130, 1, "exception 02"},   // channel 4 disabled, not selected
        {4, 180, 1, "exception 02"},
        {3, 999, 1, "exception 02"},
        {3, 1125, 1, "exception 02"},
        {4, 65535, 1, "exception 02"},
    };
    Master m(sim->path(), 9600, 1);
    ASSERT_TRUE(m.ok());
    for (const Case& c : cases) {
        // libmodbus itself refuses to ask for more than 125; raw requests show
        // what the simulator makes of every count.
        const std::string got = c.count >= 1 && c.count <= 125 ? m.Read(c.function, c.first, c.count)
                                                               : m.Raw(static_cast<std::uint8_t>(c.function),
                                                                       static_cast<std::uint16_t>(c.first),
                                                                       static_cast<std::uint16_t>(c.count));
        EXPECT_EQ(got, c.expected) << "function " << c.function << " from " << c.first << " count " << c.count;
    }
}

TEST_F(SimModbus, AnswersOtherFunctionsWithException01)
{
    Start(THREE_CHANNELS);
    Master m(sim->path(), 9600, 1);
    ASSERT_TRUE(m.ok());
    // Coils, discrete inputs, a coil and a register written: all 8-byte requests.
    for (std::uint8_t function : {1, 2, 5, 6, 7 /* no such read; any 8 bytes with a CRC */}) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "01 %02X 01", function | 0x80);
        EXPECT_EQ(m.Raw(function, 0, 1), expected) << int{function};
    }
    EXPECT_EQ(m.WriteRegister(0, 1), "exception 01");
}

// Values and their byte order follow a written block at once: the first row
// moves to the column of the order written.
TEST_F(SimModbus, FloatOrderFollowsAWrittenBlockAtOnce)
{
    Start(THREE_CHANNELS);
    const char* const firstRow[4] = {"4088 0000", "0000 8840", "8840 0000", "0000 4088"};
    for (int order : {3, 1, 2, 0}) {
        SCOPED_TRACE(order);
        Write("floatFormat=" + std::to_string(order) + "\n");
        EXPECT_EQ(Read(3, 0, 2), firstRow[order]);
        EXPECT_EQ(Read(4, 0, 6), Join({FloatRegisters(4.25f, order), FloatRegisters(5.25f, order),
                                       FloatRegisters(6.25f, order)}));
        EXPECT_EQ(Read(3, 100, 10), FiveValues(1, order));
        EXPECT_EQ(Read(4, 120, 10), FiveValues(3, order));
        // QV 1000.0625 has four different bytes: every swap shows.
        EXPECT_EQ(Read(3, 108, 2), FloatRegisters(1000.0625f, order));
    }
}

TEST_F(SimModbus, StaysSilentWhereTheGatewayWould)
{
    struct Case {
        const char* what;
        std::string block;
        std::vector<std::string> options;
        int address;
    };
    const Case cases[] = {
        {"another address", "rs485Addr=5\n", {}, 1},
        {"broadcast", "", {}, 0},
        {"work mode 1", "workMode=1\n", {}, 1},
        {"work mode 3", "workMode=3\n", {}, 1},
        {"the RS485 address when standing for RS232", "rs232Addr=7\n", {"--modbus-port", "rs232"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.block, c.options);
        EXPECT_EQ(Read(3, 0, 2, c.address), "timeout");
        EXPECT_EQ(sim->stderrText().find(": tx "), std::string::npos) << sim->stderrText();
    }
    // The address of the port it stands for answers.
    Start("rs485Addr=5\nrs232Addr=7\n", {"--modbus-port", "rs232"});
    EXPECT_EQ(Read(4, 0, 2, 7), "4088 0000");
    Start("rs485Addr=5\nrs232Addr=7\n");
    EXPECT_EQ(Read(4, 0, 2, 5), "4088 0000");
}

// The address and the work mode follow a written block at once, as values do.
TEST_F(SimModbus, AddressAndWorkModeFollowAWrittenBlockAtOnce)
{
    Start("");
    Write("rs485Addr=9\n");
    EXPECT_EQ(Read(3, 0, 2, 1), "timeout");
    EXPECT_EQ(Read(3, 0, 2, 9), "4088 0000");
    Write("workMode=3\n");
    EXPECT_EQ(Read(3, 0, 2, 9), "timeout");
}

// A failing channel reads NaN under hartErrorMode 1; under 0 it keeps its
// last value, which for the simulator's constant values is its usual one.
// Both follow a written hartErrorMode at once.
TEST_F(SimModbus, FailingChannelFollowsHartErrorMode)
{
    Start(THREE_CHANNELS, {"--failing-channel", "1", "--failing-channel", "3"});
    const std::string nan5 = Join({NAN_ABCD, NAN_ABCD, NAN_ABCD, NAN_ABCD, NAN_ABCD});
    struct Case {
        int mode;
        std::string pvs;
        std::string channel1;
        std::string channel3;
    };
    const Case cases[] = {
        {1, Join({NAN_ABCD, FloatRegisters(5.25f, 0), NAN_ABCD}), nan5, nan5},
        {0, Join({FloatRegisters(4.25f, 0), FloatRegisters(5.25f, 0), FloatRegisters(6.25f, 0)}), FiveValues(1, 0),
         FiveValues(3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Write("hartErrorMode=" + std::to_string(c.mode) + "\n");
        EXPECT_EQ(Read(3, 0, 6), c.pvs);
        EXPECT_EQ(Read(4, 100, 10), c.channel1);
        EXPECT_EQ(Read(4, 120, 10), c.channel3);
    }
}

// New port settings count only after a restart (the gateway's power cycle):
// SIGUSR1 or --restart-after-write; then both protocols run at them.
TEST_F(SimModbus, RestartAppliesThePortSettingsOfTheBlock)
{
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* lines;
        bool bySignal;
    };
    const Case cases[] = {
        {"RS485, SIGUSR1", {}, "rs485Baud=19200\nrs232Baud=4800\n", true},
        {"RS232, --restart-after-write", {"--modbus-port", "rs232", "--restart-after-write"},
         "rs485Baud=4800\nrs232Baud=19200\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("", c.options);
        Write(c.lines);
        if (c.bySignal) {
            EXPECT_EQ(Read(3, 0, 2, 1, 9600), "4088 0000") << "not before the restart";
            ASSERT_EQ(kill(sim->pid(), SIGUSR1), 0);
            for (int i = 0; i < 200 && sim->stderrText().find("restarted") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_NE(sim->stderrText().find("restarted: line at 19200 baud, parity None, 1 stop bit(s)"),
                  std::string::npos) << sim->stderrText();
        EXPECT_EQ(Read(3, 0, 2, 1, 19200), "4088 0000");
        EXPECT_NE(Read(3, 0, 2, 1, 9600), "4088 0000");
        // The configuration protocol moved with it.
        ProgramResult r = RunProgram(KT_CTL_PATH, {"--port", sim->path(), "--baud", "19200", "read"});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
    }
}
