// The project's master against libmodbus's RTU server: counts, functions,
// exceptions, the float orders (registers written here from bytes computed
// here, not with libmodbus's float helpers), and a wrong address.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libmodbus_server.h"
#include "modbus/modbus_master.h"
#include "modbus/register_values.h"

namespace {
constexpr int kServerAddress = 17;
constexpr int kMapSize = 200;

// Adds 0x0101 per register, so both bytes change and a swapped or shifted register shows: from
// 0x1000 come 0x1000, 0x1101, 0x1202. Values wrap at 16 bits; from 0x8000, the register at 128
// holds 0x0080.
std::vector<std::uint16_t> Ramp(int count, int from)
{
    std::vector<std::uint16_t> v;
    for (int i = 0; i < count; ++i)
        v.push_back(static_cast<std::uint16_t>(from + 0x0101 * i));
    return v;
}
}  // namespace

// Each test gets a fresh server with zeroed registers and no forced exception. The server is built
// before SetUp opens its path, and TearDown closes the port while the server still runs.
class MasterAgainstLibmodbus : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenPort(port, server.masterSidePath(), 9600, 0, 0)); }
    void TearDown() override { ClosePort(port); }
    LibmodbusServer server{kServerAddress, kMapSize};
    CSerialPort port;
};

TEST_F(MasterAgainstLibmodbus, ReadsEachFunctionAndCount)
{
    // Different starting values for the two tables, so a read that used the wrong function code
    // would return the wrong ramp.
    server.SetRegisters(3, 0, Ramp(kMapSize, 0x1000));
    server.SetRegisters(4, 0, Ramp(kMapSize, 0x8000));
    struct Case {
        long function, start, count;
        int from;  // the first register's value, wrapped to 16 bits
    };
    // 125 is the most registers one MODBUS read may ask for. Start 75 with 125 registers ends
    // exactly at 199, the last one in the map, and begins with 0x1000 + 0x4B4B = 0x5B4B. Register
    // 199 of the input table wraps: 0x8000 + 0xC7C7 is kept as 0x47C7.
    const Case cases[] = {
        {3, 0, 1, 0x1000},  {3, 0, 125, 0x1000}, {3, 75, 125, 0x1000 + 75 * 0x0101},
        {4, 0, 1, 0x8000},  {4, 199, 1, 0x8000 + 199 * 0x0101}, {4, 10, 125, 0x8000 + 10 * 0x0101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.function) + " " + std::to_string(c.start) + " " + std::to_string(c.count));
        const ModbusReply r = ModbusReadRegisters(port, {kServerAddress, c.function, c.start, c.count});
        ASSERT_EQ(r.outcome, ModbusOutcome::Answered);
        EXPECT_EQ(r.registers, Ramp(static_cast<int>(c.count), c.from));
    }
}

TEST_F(MasterAgainstLibmodbus, ExceptionsAreToldByCode)
{
    struct Case {
        std::uint8_t forced;  // 0: the server's own exception
        long start, count;
        std::uint8_t code;
        const char* text;
    };
    // With nothing forced, 190 + 20 runs past 200 although its start is valid, while kMapSize is
    // the first address outside. The last row expects the bare code, as 0A has no wording of its
    // own here; it also asks for 125 registers, so a 5-byte exception frame arrives where a normal
    // reply would have 255.
    const Case cases[] = {
        {0, 190, 20, 0x02, "异常 02：非法数据地址"},  // past the server's map
        {0, kMapSize, 1, 0x02, "异常 02：非法数据地址"},
        {0x01, 0, 1, 0x01, "异常 01：非法功能"},
        {0x03, 0, 1, 0x03, "异常 03：非法数据值"},
        {0x04, 0, 1, 0x04, "异常 04：从站设备故障"},
        {0x06, 0, 1, 0x06, "异常 06：从站设备忙"},
        {0x0B, 0, 1, 0x0B, "异常 0B：网关目标设备无响应"},
        {0x0A, 0, 125, 0x0A, "异常 0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays in force until the next row sets it again, so it covers both functions below.
        server.ForceException(c.forced);
        for (long function : {3L, 4L}) {
            const ModbusReply r = ModbusReadRegisters(port, {kServerAddress, function, c.start, c.count});
            EXPECT_EQ(r.outcome, ModbusOutcome::Exception);
            EXPECT_EQ(r.exceptionCode, c.code);
            EXPECT_EQ(ModbusOutcomeText(r, port.m_strName), c.text);
        }
    }
}

TEST_F(MasterAgainstLibmodbus, EveryFloatOrderReadsBackItsValue)
{
    // 21.37 as IEEE-754: its bytes A B C D, all four different.
    const float value = 21.37f;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint8_t A = bits >> 24, B = (bits >> 16) & 0xFF, C = (bits >> 8) & 0xFF, D = bits & 0xFF;
    // Pins the bytes to 41 AA F5 C3, so the rows below rest on known and distinct values.
    ASSERT_EQ(bits, 0x41AAF5C3u);
    // What each order puts on the wire, registers high byte first.
    struct Case {
        FloatOrder order;
        std::uint8_t wire[4];
    };
    const Case cases[] = {
        {FloatOrder::Abcd, {A, B, C, D}},
        {FloatOrder::Dcba, {D, C, B, A}},
        {FloatOrder::Badc, {B, A, D, C}},
        {FloatOrder::Cdab, {C, D, A, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FloatOrderName(c.order));
        // For Badc the wire bytes are AA 41 C3 F5, which makes the registers 0xAA41 and 0xC3F5.
        server.SetRegisters(3, 40, {static_cast<std::uint16_t>(c.wire[0] << 8 | c.wire[1]),
                                    static_cast<std::uint16_t>(c.wire[2] << 8 | c.wire[3])});
        const ModbusReply r = ModbusReadRegisters(port, {kServerAddress, 3, 40, 2});
        ASSERT_EQ(r.outcome, ModbusOutcome::Answered);
        // Each pair is read in the other orders too: a decoder that ignored its order argument
        // would pass the matching check for one row but fail here.
        for (FloatOrder other : FLOAT_ORDERS) {
            const float read = PairAsFloat(r.registers[0], r.registers[1], other);
            if (other == c.order)
                EXPECT_EQ(FloatText(read), "21.37");
            else
                EXPECT_NE(FloatText(read), "21.37") << FloatOrderName(other);
        }
        // Compares the exact bits, since the text alone could hide a rounding difference.
        EXPECT_EQ(PairBits(r.registers[0], r.registers[1], c.order), bits);
    }
}

TEST_F(MasterAgainstLibmodbus, AnotherAddressGetsNoReply)
{
    // An unchanged count shows that the server did not take the request as its own, so the silence
    // is not a reply lost on the way back.
    const int before = server.Requests();
    const ModbusReply r = ModbusReadRegisters(port, {kServerAddress + 1, 3, 0, 1});
    EXPECT_EQ(r.outcome, ModbusOutcome::NoReply);
    EXPECT_EQ(ModbusOutcomeText(r, port.m_strName), "MODBUS 从站没有响应");
    EXPECT_EQ(server.Requests(), before);
    // The server is still there for its own address.
    EXPECT_EQ(ModbusReadRegisters(port, {kServerAddress, 3, 0, 1}).outcome, ModbusOutcome::Answered);
}
