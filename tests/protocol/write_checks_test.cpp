/*
 * Runs tables of port settings through two checks. WriteRangeRefusal answers nullptr for an
 * accepted block or the text of the rule it breaks, and PortSettingsChanged compares a block with
 * a base one. Ports builds the blocks for both. The loops use EXPECT, so a failing row does not
 * stop the rows after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/write_checks.h"

namespace {
DeviceParams Ports(std::uint32_t rs485, std::uint32_t rs232, std::uint8_t mode, std::uint8_t relay)
{
    DeviceParams p;
    p.rs485Baud = rs485;
    p.rs232Baud = rs232;
    p.workMode = mode;
    p.highBaudRelay = relay;
    return p;
}
}  // namespace

TEST(WriteChecks, BaudRatesAndRelayLimit)
{
    struct Case {
        DeviceParams block;
        const char* refusal;  // nullptr: accepted
    };
    // The rows stand on both sides of each limit: RS485 passes at 600 and 115200 and is refused at
    // 599 and 115201. The 38400 limit on RS232 holds in mode 1 with relay 0; relay 1 lifts it for
    // 57600, but not the general limit, as 115201 shows.
    const Case cases[] = {
        {Ports(600, 600, 0, 0), nullptr},
        {Ports(115200, 115200, 0, 0), nullptr},
        {Ports(599, 9600, 0, 0), Text(TextKey::MsgRs485BaudRange)},
        {Ports(115201, 9600, 0, 0), Text(TextKey::MsgRs485BaudRange)},
        {Ports(0, 0, 0, 0), Text(TextKey::MsgRs485BaudRange)},  // RS485 is checked first
        {Ports(9600, 0, 0, 0), Text(TextKey::MsgRs232BaudRange)},
        {Ports(9600, 4294967295u, 0, 0), Text(TextKey::MsgRs232BaudRange)},
        {Ports(9600, 38400, 1, 0), nullptr},
        {Ports(9600, 38401, 1, 0), Text(TextKey::MsgRs232RelayBaud)},
        {Ports(9600, 57600, 1, 0), Text(TextKey::MsgRs232RelayBaud)},
        {Ports(9600, 57600, 1, 1), nullptr},
        {Ports(9600, 57600, 0, 0), nullptr},
        {Ports(9600, 57600, 2, 0), nullptr},
        {Ports(9600, 115201, 1, 1), Text(TextKey::MsgRs232BaudRange)},
    };
    for (const Case& c : cases) {
        const char* got = WriteRangeRefusal(c.block);
        // A std::string must not be built from a null pointer, so nullptr becomes "accepted";
        // strings also compare by content, not by address.
        EXPECT_EQ(std::string(got ? got : "accepted"), std::string(c.refusal ? c.refusal : "accepted"))
            << c.block.rs485Baud << " " << c.block.rs232Baud << " mode " << int(c.block.workMode);
    }
    // The rows above take their expected text from the same table, so only this literal notices a
    // changed wording.
    EXPECT_EQ(std::string(Text(TextKey::MsgRs232RelayBaud)),
              "在RS232转RS485模式下，RS232端口最高波特率为38400。 \n（RS232端口的波特率作为自动控制RS485数据流的依据）。");
}

TEST(WriteChecks, OnlyBaudParityAndStopBitsCountAsPortChanges)
{
    const DeviceParams base = Ports(9600, 9600, 0, 0);
    struct Case {
        const char* what;
        void (*change)(DeviceParams&);
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](DeviceParams&) {}, false},
        {"rs485Addr", [](DeviceParams& p) { p.rs485Addr = 7; }, false},
        {"rs232Addr", [](DeviceParams& p) { p.rs232Addr = 7; }, false},
        {"reserved", [](DeviceParams& p) { p.reserved7 = p.reserved15 = 1; }, false},
        {"workMode", [](DeviceParams& p) { p.workMode = 3; }, false},
        {"rs485Baud", [](DeviceParams& p) { p.rs485Baud = 19200; }, true},
        {"rs485Parity", [](DeviceParams& p) { p.rs485Parity = 2; }, true},
        {"rs485StopBits", [](DeviceParams& p) { p.rs485StopBits = 2; }, true},
        {"rs232Baud", [](DeviceParams& p) { p.rs232Baud = 19200; }, true},
        {"rs232Parity", [](DeviceParams& p) { p.rs232Parity = 1; }, true},
        {"rs232StopBits", [](DeviceParams& p) { p.rs232StopBits = 2; }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's change out of the next.
        DeviceParams written = base;
        c.change(written);
        EXPECT_EQ(PortSettingsChanged(written, base), c.changed) << c.what;
    }
}
