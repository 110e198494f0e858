// The Windows serial backend under Wine, against the Linux gateway simulator
// on a pseudo-terminal registered as a COM port. Wine passes the calls to the
// pseudo-terminal, so the exchange is real; what a pseudo-terminal or Wine
// cannot show (exclusive use, line timing, parity on the wire) is named so.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

#include "link/serial_io.h"
#include "link/serial_port.h"
#include "link/transact.h"
#include "protocol/device_commands.h"
#include "protocol/params_text.h"
#include "support/message_recorder.h"
#include "wine_ports.h"

namespace {

using Clock = std::chrono::steady_clock;

HANDLE Handle(const CSerialPort& port) { return reinterpret_cast<HANDLE>(port.m_hCom); }

struct OpenedPort {
    CSerialPort serial;
    OpenedPort(const std::string& name, DWORD baud, int parity = 0, int stopBits = 0)
    {
        OpenPort(serial, name, baud, parity, stopBits);
    }
    ~OpenedPort()
    {
        if (serial.m_bOpen)
            ClosePort(serial);
    }
};

TEST(SerialWin32, DevicePathOfAListedName)
{
    EXPECT_EQ(SerialDevicePath("COM3"), "\\\\.\\COM3");
    EXPECT_EQ(SerialDevicePath("COM12"), "\\\\.\\COM12");
    EXPECT_EQ(SerialDevicePath("\\\\.\\COM5"), "\\\\.\\COM5");
}

TEST(SerialWin32, MissingPortShowsItsDevicePathAndKeepsTheAttempt)
{
    MessageRecorder messages;
    CSerialPort port;
    EXPECT_FALSE(OpenPort(port, "COM42", 1200, 1, 1));
    EXPECT_FALSE(port.m_bOpen);
    EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
    EXPECT_EQ(port.m_dwBaudRate, 1200u);
    EXPECT_EQ(port.m_fBitsPerChar, 12.0f);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"\\\\.\\COM42不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。"});
    ClosePort(port);  // nothing held: closes nothing, clears the flag
    EXPECT_FALSE(port.m_bOpen);
}

// The time-outs and the line as the driver reports them back after the open.
// A Linux pseudo-terminal keeps no parity bit and has no modem lines, so Wine
// reports neither parity nor DTR/RTS as set; those fields are not checked here.
TEST(SerialWin32, OpenSetsTheTimeoutsRateAndStopBits_WinePtyKeepsNoParityOrModemLines)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SIM");
    struct Case {
        DWORD baud;
        int parity;
        int stopBits;
        BYTE dcbStop;
        DWORD multiplier;
    };
    const Case cases[] = {
        {9600, 0, 0, ONESTOPBIT, 2},
        {600, 1, 0, ONESTOPBIT, 19},  // 11 bits: 18.33 ms raised to 19
        {1200, 2, 1, TWOSTOPBITS, 10},  // 12 bits: exactly 10 ms, not raised
        {115200, -1, 0, ONESTOPBIT, 1},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        OpenedPort port(com, c.baud, c.parity, c.stopBits);
        ASSERT_TRUE(port.serial.m_bOpen) << c.baud;
        EXPECT_TRUE(messages.texts().empty());

        COMMTIMEOUTS t{};
        ASSERT_TRUE(GetCommTimeouts(Handle(port.serial), &t));
        EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);
        EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
        EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
        EXPECT_EQ(t.WriteTotalTimeoutMultiplier, c.multiplier) << c.baud;
        EXPECT_EQ(t.WriteTotalTimeoutConstant, 250u);

        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(Handle(port.serial), &dcb));
        EXPECT_EQ(dcb.BaudRate, c.baud);
        EXPECT_EQ(dcb.ByteSize, 8);
        EXPECT_EQ(dcb.StopBits, c.dcbStop) << c.baud;
        EXPECT_EQ(dcb.fBinary, 1u);
        EXPECT_EQ(dcb.fErrorChar, 0u);
        EXPECT_EQ(dcb.fAbortOnError, 0u);
        EXPECT_EQ(dcb.fOutX, 0u);
        EXPECT_EQ(dcb.fInX, 0u);
    }
}

// Windows drivers take 14400 and 56000; Wine answers success and runs the line
// at 38400. Reading the rate back turns that into the line-setting refusal.
TEST(SerialWin32, RateTheDriverDidNotTakeIsRefused_WineRuns14400And56000At38400)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SIM");
    for (DWORD baud : {14400u, 56000u}) {
        MessageRecorder messages;
        CSerialPort port;
        EXPECT_FALSE(OpenPort(port, com, baud, 0, 0)) << baud;
        EXPECT_FALSE(port.m_bOpen);
        EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
        // The second line tells the technician it is the speed.
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"设置端口状态发生错误！\n所选波特率为 " +
                                                             std::to_string(baud) +
                                                             "，驱动程序报告的波特率为 38400。"});
    }
    // The refused open released the port: it opens again at once.
    OpenedPort again(com, 9600);
    EXPECT_TRUE(again.serial.m_bOpen);
}

// On Windows the second opener is refused (no sharing); Wine does not enforce
// that for serial ports. What holds either way: the first opener keeps working.
TEST(SerialWin32, SecondOpenerLeavesTheFirstWorking_WineDoesNotEnforceExclusiveUse)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SIM");
    OpenedPort first(com, 9600);
    ASSERT_TRUE(first.serial.m_bOpen);
    {
        MessageRecorder messages;
        CSerialPort second;
        if (!OpenPort(second, com, 9600, 0, 0))
            EXPECT_EQ(messages.texts(), std::vector<std::string>{"\\\\.\\" + com + "不存在或已被占用！\n该端口正被其他程序使用，请先将其关闭。"});
        else
            ClosePort(second);
    }
    MessageRecorder messages;
    DeviceParams block;
    EXPECT_TRUE(ReadDeviceParams(first.serial, block));
    EXPECT_TRUE(messages.texts().empty());
}

TEST(SerialWin32, ReadGivesTheSimulatorsBlock)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SIM");
    MessageRecorder messages;
    OpenedPort port(com, 9600);
    ASSERT_TRUE(port.serial.m_bOpen);
    DeviceParams block;
    ASSERT_TRUE(ReadDeviceParams(port.serial, block));
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(block.rs485Baud, 9600u);
    EXPECT_EQ(block.blockCrc, DeviceParamsCrc(block));
}

TEST(SerialWin32, WriteAcceptedAndRefusedByTheGateway)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SIM");
    OpenedPort port(com, 9600);
    ASSERT_TRUE(port.serial.m_bOpen);
    DeviceParams block;
    {
        MessageRecorder messages;
        ASSERT_TRUE(ReadDeviceParams(port.serial, block));
    }
    {
        // Out of the gateway's range: it answers FE 67.
        MessageRecorder messages;
        DeviceParams bad = block;
        bad.hartPreambles = 20;
        EXPECT_FALSE(WriteDeviceParams(port.serial, bad));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"参数检查错误！"});
    }
    {
        MessageRecorder messages;
        DeviceParams changed = block;
        changed.hartInterval = static_cast<std::uint8_t>(block.hartInterval == 30 ? 31 : 30);
        EXPECT_TRUE(WriteDeviceParams(port.serial, changed));
        EXPECT_TRUE(messages.texts().empty());
        DeviceParams back;
        ASSERT_TRUE(ReadDeviceParams(port.serial, back));
        EXPECT_EQ(back, changed);
        // Leave the simulator's block as it was for the other tests.
        EXPECT_TRUE(WriteDeviceParams(port.serial, block));
    }
}

TEST(SerialWin32, SilentGatewayEndsAtTheDeadline_WinePtyHasNoLineTiming)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SILENT");
    MessageRecorder messages;
    OpenedPort port(com, 9600);
    ASSERT_TRUE(port.serial.m_bOpen);
    DeviceParams block;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadDeviceParams(port.serial, block));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"从机没有响应"});
    // 798 ms after the write at 9600 baud; the write itself takes no line time on a pty.
    EXPECT_GE(ms, 798);
    EXPECT_LT(ms, 3000);
}

TEST(SerialWin32, BrokenTrailerIsACrcError)
{
    REQUIRE_WINE_PORT(com, "KT_COM_BAD_TRAILER");
    MessageRecorder messages;
    OpenedPort port(com, 9600);
    ASSERT_TRUE(port.serial.m_bOpen);
    DeviceParams block;
    EXPECT_FALSE(ReadDeviceParams(port.serial, block));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"数据接收错误（CRC错误）！"});
}

TEST(SerialWin32, ReadsNeverWaitAndPurgeEmptiesTheInput)
{
    REQUIRE_WINE_PORT(com, "KT_COM_SILENT");
    OpenedPort port(com, 9600);
    ASSERT_TRUE(port.serial.m_bOpen);
    std::uint8_t buf[16];
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(SerialReadNow(port.serial, buf, sizeof buf), 0);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 500);
    EXPECT_EQ(SerialBytesWaiting(port.serial), 0);
    const std::uint8_t request[] = {1, 2, 3, 4};
    EXPECT_TRUE(SerialWriteAll(port.serial, request, sizeof request));
}

}  // namespace
