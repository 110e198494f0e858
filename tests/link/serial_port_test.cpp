/*
 * Checks how a serial port is opened, set up, used, found gone and closed, with pseudo-terminals
 * in place of real lines. Paths, character lengths, timeouts and message texts are checked from
 * tables; the other tests mostly run OpenPort on a terminal's slave path, then read the line back
 * with ProbeLine or the shown texts with MessageRecorder. CSerialPort carries the state between
 * calls: OpenPort fills it, the read and write calls work through it, and ClosePort resets its
 * handle and flags. A terminal that is still held refuses another open, so a port is closed before
 * its terminal is used again.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "support/line_probe.h"
#include "link/serial_io.h"
#include "link/serial_port.h"
#include "support/as_nobody.h"
#include "support/message_recorder.h"
#include "support/pty_peer.h"
#include "support/temp_dir.h"

namespace {

// The standard termios constants have none for 14400 and 56000, so these two show that the rate
// itself is set and not a near one from the usual list.
constexpr DWORD kBaudRates[] = {600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

// A bare name is taken as a device under /dev; a full path, as the pseudo-terminals below have, is
// used unchanged.
TEST(SerialPortTest, DevicePath)
{
    EXPECT_EQ(SerialDevicePath("COM3"), "/dev/COM3");
    EXPECT_EQ(SerialDevicePath("ttyUSB12"), "/dev/ttyUSB12");
    EXPECT_EQ(SerialDevicePath("/tmp/kt/ttyV0"), "/tmp/kt/ttyV0");
}

TEST(SerialPortTest, BitsPerCharFromParityAndStopBits)
{
    struct Case {
        int parity, stopBits;
        float bits;
    };
    // One start bit, eight data bits and one stop bit make 10; parity 1 or 2 adds one and stop
    // setting 1 adds one, so {2, 1} gives 12. The out-of-range values in the table add nothing.
    const Case cases[] = {
        {0, 0, 10.0f}, {2, 0, 11.0f}, {1, 0, 11.0f}, {0, 1, 11.0f}, {1, 1, 12.0f}, {2, 1, 12.0f},
        {-1, 0, 10.0f}, {3, 0, 10.0f}, {0, 2, 10.0f}, {0, -1, 10.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialBitsPerChar(c.parity, c.stopBits), c.bits) << c.parity << "/" << c.stopBits;
}

TEST(SerialPortTest, WriteTimeoutMultiplierPerCharacter)
{
    struct Row {
        DWORD baud;
        DWORD ms10, ms11, ms12;
    };
    // Milliseconds for one character, rounded up: 10 bits at 600 baud take 16.67 ms and give 17,
    // while 12 bits take exactly 20 and stay 20. At 115200 baud 10 bits take under 0.1 ms, and
    // rounding up keeps the multiplier at 1 instead of 0.
    const Row rows[] = {
        {600, 17, 19, 20},  {1200, 9, 10, 10}, {2400, 5, 5, 5},   {4800, 3, 3, 3},
        {9600, 2, 2, 2},    {14400, 1, 1, 1},  {19200, 1, 1, 1},  {38400, 1, 1, 1},
        {56000, 1, 1, 1},   {57600, 1, 1, 1},  {115200, 1, 1, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SerialWriteTimeoutMultiplier(10.0f, r.baud), r.ms10) << r.baud;
        EXPECT_EQ(SerialWriteTimeoutMultiplier(11.0f, r.baud), r.ms11) << r.baud;
        EXPECT_EQ(SerialWriteTimeoutMultiplier(12.0f, r.baud), r.ms12) << r.baud;
    }
    EXPECT_EQ(SERIAL_WRITE_TIMEOUT_CONSTANT, 250u);
}

TEST(SerialPortTest, RefusedLineNamesTheRateOnlyWhenTheDriverRanAnother)
{
    struct Case {
        DWORD asked, rateRead;
        const char* text;
    };
    const Case cases[] = {
        {14400, 38400, "设置端口状态发生错误！\n所选波特率为 14400，驱动程序报告的波特率为 38400。"},
        {56000, 57600, "设置端口状态发生错误！\n所选波特率为 56000，驱动程序报告的波特率为 57600。"},
        {9600, 0, "设置端口状态发生错误！"},     // refused outright, nothing read back
        {9600, 9600, "设置端口状态发生错误！"},  // the rate was not what failed
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialLineRefusedText(c.asked, c.rateRead), c.text) << c.asked << " " << c.rateRead;
}

TEST(SerialPortTest, NewRecordHoldsNoHandle)
{
    const CSerialPort port;
    EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
    EXPECT_FALSE(port.m_bOpen);
    EXPECT_EQ(port.m_dwBaudRate, 0u);
    EXPECT_EQ(port.m_fBitsPerChar, 0.0f);
    EXPECT_EQ(port.m_nAddress, 1);
}

TEST(OpenPortTest, EveryListedBaudRateIsReallySet)
{
    PtyPair pty;
    for (DWORD baud : kBaudRates) {
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, pty.slavePath(), baud, 0, 0)) << baud;
        const LineProbe line = ProbeLine(port.m_hCom);
        EXPECT_TRUE(line.ok);
        EXPECT_EQ(line.outSpeed, baud);
        EXPECT_EQ(line.inSpeed, baud);
        EXPECT_EQ(port.m_dwBaudRate, baud);
        // The same pseudo-terminal is opened again for the next rate, which would be refused while
        // this port still held it.
        ClosePort(port);
    }
}

TEST(OpenPortTest, RawEightBitLineWithParityAndStopBits)
{
    struct Case {
        int parity, stopBits;
        bool parodd, cstopb;
        float bits;
    };
    // The rows share one terminal, so each starts from the flags the row before left: {2, 0} has
    // to clear the PARODD that {1, 0} set, and {-1, 0} both PARODD and CSTOPB from {1, 1}.
    const Case cases[] = {
        {0, 0, false, false, 10.0f}, {1, 0, true, false, 11.0f}, {2, 0, false, false, 11.0f},
        {0, 1, false, true, 11.0f},  {1, 1, true, true, 12.0f},   {-1, 0, false, false, 10.0f},
    };
    PtyPair pty;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parity " << c.parity << " stop " << c.stopBits);
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, pty.slavePath(), 9600, c.parity, c.stopBits));
        EXPECT_TRUE(port.m_bOpen);
        EXPECT_EQ(port.m_fBitsPerChar, c.bits);
        const LineProbe line = ProbeLine(port.m_hCom);
        ASSERT_TRUE(line.ok);
        EXPECT_EQ((line.cflag & CSIZE), unsigned(CS8));
        // A pseudo-terminal forces 8 bits without parity whatever it is given, so
        // PARENB cannot show here; the parity sense and the stop bits do.
        EXPECT_EQ((line.cflag & PARODD) != 0, c.parodd);
        EXPECT_EQ((line.cflag & CSTOPB) != 0, c.cstopb);
        // CREAD turns the receiver on; CLOCAL ignores the modem control lines, so a line without
        // carrier can still be used.
        EXPECT_EQ((line.cflag & (CREAD | CLOCAL)), unsigned(CREAD | CLOCAL));
        // Each of these would change or swallow received bytes: ICRNL turns 0x0D into 0x0A, for
        // example, ISTRIP cuts the eighth bit, and IXON takes 0x11 and 0x13 for flow control.
        EXPECT_EQ((line.iflag & (ISTRIP | ICRNL | INLCR | IGNCR | IXON)), 0u);
        EXPECT_EQ((line.oflag & OPOST), 0u);
        EXPECT_EQ((line.lflag & (ICANON | ECHO | ISIG | IEXTEN)), 0u);
        // With O_NONBLOCK, reads and writes return at once when the line is not ready; with
        // FD_CLOEXEC, a program started by this one does not inherit the descriptor.
        EXPECT_EQ(fcntl(port.m_hCom, F_GETFL) & O_NONBLOCK, O_NONBLOCK);
        EXPECT_EQ(fcntl(port.m_hCom, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        ClosePort(port);
        EXPECT_FALSE(port.m_bOpen);
        EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
    }
}

// A byte received with a parity or framing error must reach the exchange as
// it arrived: INPCK alone reads it as NUL, IGNPAR drops it, PARMRK marks it
// (and doubles every 0xFF). A pseudo-terminal never has such errors, but the
// flags the line is left with show what a real port would do.
TEST(OpenPortTest, ReceivedBytesAreNeitherCheckedNorDroppedNorMarked)
{
    struct Case {
        int parity;
        tcflag_t before;  // input flags a previous program left on the line
    };
    const Case cases[] = {
        {0, 0}, {1, 0}, {2, 0},
        {0, INPCK | IGNPAR | PARMRK}, {1, INPCK | IGNPAR | PARMRK}, {2, INPCK | IGNPAR | PARMRK},
        {1, INPCK | PARMRK}, {2, INPCK},
    };
    PtyPair pty;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parity " << c.parity << " flags before " << c.before);
        {
            // Puts the row's flags on the line as an earlier program would. They outlast this
            // descriptor because the terminal's master stays open. O_NOCTTY keeps the terminal
            // from becoming the test's controlling terminal.
            const int fd = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
            ASSERT_GE(fd, 0);
            termios t{};
            ASSERT_EQ(tcgetattr(fd, &t), 0);
            t.c_iflag = (t.c_iflag & ~tcflag_t(INPCK | IGNPAR | PARMRK)) | c.before;
            ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
            close(fd);
        }
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, pty.slavePath(), 9600, c.parity, 0));
        const LineProbe line = ProbeLine(port.m_hCom);
        ASSERT_TRUE(line.ok);
        EXPECT_EQ(line.iflag & (INPCK | IGNPAR | PARMRK | ISTRIP), 0u);
        ClosePort(port);
    }
}

TEST(OpenPortTest, HardwareFlowControlAndSpecialCharactersStayAsTheDriverHasThem)
{
    PtyPair pty;
    {
        const int fd = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios t{};
        ASSERT_EQ(tcgetattr(fd, &t), 0);
        // 0x05 and 0x06 differ from the usual 0x11 and 0x13, so finding them after OpenPort shows
        // that it keeps what the line already has instead of filling in fresh settings.
        t.c_cflag |= CRTSCTS;
        t.c_cc[VSTART] = 0x05;
        t.c_cc[VSTOP] = 0x06;
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
        close(fd);
    }
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, pty.slavePath(), 19200, 2, 0));
    const LineProbe line = ProbeLine(port.m_hCom);
    EXPECT_NE((line.cflag & CRTSCTS), 0u);
    EXPECT_EQ(line.vstart, 0x05);
    EXPECT_EQ(line.vstop, 0x06);
    ClosePort(port);
}

TEST(OpenPortTest, MissingDeviceIsReportedWithItsPath)
{
    MessageRecorder messages;
    CSerialPort port;
    EXPECT_FALSE(OpenPort(port, "ttyKTmissing7", 4800, 1, 1));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "/dev/ttyKTmissing7不存在或已被占用！\n该端口不存在：设备未连接，或端口名称有误。");
    EXPECT_EQ(messages.messages()[0].type, MB_ICONEXCLAMATION);
    EXPECT_FALSE(port.m_bOpen);
    EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
    EXPECT_EQ(port.m_dwBaudRate, 4800u);  // the attempt's values are kept
    EXPECT_EQ(port.m_fBitsPerChar, 12.0f);
}

TEST(OpenPortTest, SecondLineSaysWhyTheOpenFailed)
{
    const std::string usual = "/dev/ttyUSB0不存在或已被占用！";
    const std::string notPresent = usual + "\n该端口不存在：设备未连接，或端口名称有误。";
    const std::string inUse = usual + "\n该端口正被其他程序使用，请先将其关闭。";
    const std::string howTo = usual + "\n没有权限打开此串口：";
    struct Case {
        int err;
        std::string start;  // the whole text, or its start for the access line
        bool whole;
    } cases[] = {
        {ENOENT, notPresent, true}, {ENODEV, notPresent, true}, {ENXIO, notPresent, true},
        {EBUSY, inUse, true},       {EWOULDBLOCK, inUse, true}, {EISDIR, usual, true},
        {EIO, usual, true},         {EACCES, howTo, false},    {EPERM, howTo, false},
    };
    // For EACCES and EPERM the rest of the text depends on the device and groups of the machine
    // running the test, so only its start is compared; rfind with position 0 returns 0 exactly
    // when the text begins with it.
    for (const Case& c : cases) {
        const std::string text = SerialOpenFailureText("/dev/ttyUSB0", c.err);
        if (c.whole)
            EXPECT_EQ(text, c.start) << "errno " << c.err;
        else
            EXPECT_EQ(text.rfind(c.start, 0), 0u) << "errno " << c.err << ": " << text;
    }
}

// The Windows open's errors, by number, on every platform.
TEST(OpenPortTest, WindowsOpenErrorsSayWhichItIs)
{
    struct Case {
        DWORD error;
        SerialOpenRefusal refusal;
    } cases[] = {
        {2, SerialOpenRefusal::NotPresent},  // ERROR_FILE_NOT_FOUND
        {5, SerialOpenRefusal::InUse},       // ERROR_ACCESS_DENIED
        {32, SerialOpenRefusal::InUse},      // ERROR_SHARING_VIOLATION
        {3, SerialOpenRefusal::Unknown},     // ERROR_PATH_NOT_FOUND: a name that is no port at all
        {87, SerialOpenRefusal::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialWin32OpenRefusal(c.error), c.refusal) << c.error;
    EXPECT_EQ(SerialMissingOrBusyText("\\\\.\\COM9", SerialOpenRefusal::Unknown), "\\\\.\\COM9不存在或已被占用！");
}

// Opens path as an ordinary user (root would be let in anyway) and gives
// every message the open showed, one after another.
bool OpenAsOrdinaryUser(const std::string& path, std::string& shown)
{
    // The recorder and the port live inside the callback because it may run in a child process,
    // from which only the returned string comes back. An open that shows no message gives an empty
    // string, so the callers' comparisons fail then.
    return RunAsOrdinaryUser(
        [&] {
            MessageRecorder messages;
            CSerialPort port;
            OpenPort(port, path, 9600, 0, 0);
            std::string texts;
            for (const std::string& t : messages.texts())
                texts += t;
            return texts;
        },
        shown);
}

TEST(OpenPortTest, DeviceTheUserMayNotOpenShowsTheAccessLine)
{
    // A terminal nobody may open; root is let in anyway, so the open runs as
    // "nobody" in a child when the tests run as root.
    PtyPair pty;
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0), 0);
    std::string shown;
    ASSERT_TRUE(OpenAsOrdinaryUser(pty.slavePath(), shown));
    // The shown messages are joined into one string, so equality also means that nothing else was
    // shown beside this text.
    EXPECT_EQ(shown, SerialOpenFailureText(pty.slavePath(), EACCES));
    // The usual message still opens the box.
    EXPECT_EQ(shown.rfind(pty.slavePath() + "不存在或已被占用！\n", 0), 0u);
}

TEST(OpenPortTest, AccessLineNamesTheGroupThatOwnsTheDevice)
{
    // A terminal of the uucp group (Arch's serial group), which the ordinary
    // user is not in: the hint names uucp, not dialout.
    const group* uucp = getgrnam("uucp");
    if (!uucp)
        GTEST_SKIP() << "this system has no uucp group";
    PtyPair pty;
    if (chown(pty.slavePath().c_str(), static_cast<uid_t>(-1), uucp->gr_gid) != 0)
        GTEST_SKIP() << "giving the terminal to the uucp group needs root";
    // The group may read and write and others may do nothing: the user is refused, and joining
    // uucp would really help.
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0660), 0);
    std::string shown;
    ASSERT_TRUE(OpenAsOrdinaryUser(pty.slavePath(), shown));
    EXPECT_EQ(shown, pty.slavePath() + "不存在或已被占用！\n没有权限打开此串口：请执行 sudo usermod -aG uucp $USER，然后重新登录。");
}

TEST(OpenPortTest, AccessLineNeverSuggestsAGroupThatMayNotReadAndWrite)
{
    // A pseudo-terminal's own mode and group: crw--w---- root:tty. Joining tty
    // would not let the user in.
    const group* tty = getgrnam("tty");
    if (!tty)
        GTEST_SKIP() << "this system has no tty group";
    PtyPair pty;
    if (chown(pty.slavePath().c_str(), static_cast<uid_t>(-1), tty->gr_gid) != 0)
        GTEST_SKIP() << "giving the terminal to the tty group needs root";
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0620), 0);
    std::string shown;
    ASSERT_TRUE(OpenAsOrdinaryUser(pty.slavePath(), shown));
    EXPECT_EQ(shown, pty.slavePath() + "不存在或已被占用！\n没有权限打开此串口：此设备的权限不允许访问，请联系管理员。");
}

// Both opens come from one process, so the exclusion has to belong to each open: a lock owned by
// the process, such as an fcntl record lock, would let the second in.
TEST(OpenPortTest, SecondOpenerInThisProcessIsRefusedUntilTheFirstCloses)
{
    PtyPair pty;
    MessageRecorder messages;
    CSerialPort first;
    ASSERT_TRUE(OpenPort(first, pty.slavePath(), 9600, 0, 0));

    CSerialPort second;
    EXPECT_FALSE(OpenPort(second, pty.slavePath(), 38400, 2, 0));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{pty.slavePath() + "不存在或已被占用！\n该端口正被其他程序使用，请先将其关闭。"});
    EXPECT_FALSE(second.m_bOpen);
    EXPECT_EQ(second.m_hCom, SERIAL_NO_HANDLE);
    // The refused attempt still leaves its settings in the record; parity 2 with one stop bit
    // makes 11 bits.
    EXPECT_EQ(second.m_dwBaudRate, 38400u);
    EXPECT_EQ(second.m_fBitsPerChar, 11.0f);
    EXPECT_TRUE(first.m_bOpen);

    ClosePort(first);
    EXPECT_TRUE(OpenPort(second, pty.slavePath(), 38400, 2, 0));
    ClosePort(second);
}

TEST(OpenPortTest, PortHeldByAnotherProcessIsRefused)
{
    PtyPair pty;
    // The child reports through ready once it has tried the port; release holds it there until the
    // parent closes the write end and the child's read sees end of file.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // The child's own copy of this write end must go, or its read would never see end of file.
        close(release[1]);
        CSerialPort held;
        const char opened = OpenPort(held, pty.slavePath(), 9600, 0, 0) ? 1 : 0;
        (void)!write(ready[1], &opened, 1);
        char b;
        (void)!read(release[0], &b, 1);  // until the parent closes its end
        ClosePort(held);
        // _exit ends the child without running exit handlers or flushing output buffers copied
        // from the parent.
        _exit(0);
    }
    // With the parent's write end closed, the read below returns 0 instead of waiting for ever if
    // the child dies before answering.
    close(ready[1]);
    close(release[0]);
    char opened = 0;
    const bool gotAnswer = read(ready[0], &opened, 1) == 1;

    MessageRecorder messages;
    CSerialPort port;
    const BOOL refused = !OpenPort(port, pty.slavePath(), 9600, 0, 0);
    // The child is released and reaped before the assertions below can leave the test, and waitpid
    // also makes sure it has let go of the port before the last open.
    close(release[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);

    ASSERT_TRUE(gotAnswer && opened == 1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{pty.slavePath() + "不存在或已被占用！\n该端口正被其他程序使用，请先将其关闭。"});
    EXPECT_TRUE(WIFEXITED(status));

    // Once the other program has let go, the port is ours.
    EXPECT_TRUE(OpenPort(port, pty.slavePath(), 9600, 0, 0));
    ClosePort(port);
}

TEST(OpenPortTest, RefusedLineSettingsCloseTheDevice)
{
    struct Case {
        std::string name;
        DWORD baud;
    };
    PtyPair pty;
    const Case cases[] = {
        {"/dev/null", 9600},       // opens, but is no serial line
        {pty.slavePath(), 0},      // a zero rate would hang the line up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        CSerialPort port;
        EXPECT_FALSE(OpenPort(port, c.name, c.baud, 0, 0));
        // This is the text for refused settings without the line on rates, not that of a failed
        // open, which would begin with the path.
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"设置端口状态发生错误！"});
        EXPECT_FALSE(port.m_bOpen);
        EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
    }
    // Nothing was left holding the pseudo-terminal.
    CSerialPort port;
    EXPECT_TRUE(OpenPort(port, pty.slavePath(), 9600, 0, 0));
    ClosePort(port);
}

TEST(ClosePortTest, WithoutHandleOnlyClearsTheOpenFlag)
{
    // Descriptor 0 is a real descriptor: a record without a handle must leave it alone.
    CSerialPort port;
    port.m_bOpen = TRUE;
    ClosePort(port);
    EXPECT_FALSE(port.m_bOpen);
    EXPECT_EQ(port.m_hCom, SERIAL_NO_HANDLE);
    EXPECT_NE(fcntl(0, F_GETFD), -1);
}

TEST(SerialIoTest, WriteReadAndPurgeOverTheLine)
{
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, peer.slavePath(), 600, 0, 0));

    // Output processing could put 0x0D before the 0x0A, and 0x11 and 0x13 are the usual flow
    // control characters; the peer must get all seven bytes unchanged.
    const Bytes out = {0x00, 0x0D, 0x0A, 0x11, 0x13, 0x7F, 0xFF};
    EXPECT_TRUE(SerialWriteAll(port, out.data(), static_cast<std::uint32_t>(out.size())));
    ASSERT_TRUE(peer.WaitReceived(out.size()));
    EXPECT_EQ(peer.Received(), out);  // no output processing on the way

    // On a line in terminal mode 0x03 and 0x1C would raise signals, 0x7F would erase and 0x0D
    // would become 0x0A; each 0xFF would be doubled if PARMRK were set.
    const Bytes in = {0x0D, 0x11, 0x13, 0x03, 0x1C, 0x7F, 0x0A, 0x00, 0xFF, 0xFF};
    peer.Send(in);
    Bytes got;
    // The bytes may arrive in several parts, so they are gathered until all ten are there; 1000
    // rounds with 2 ms pauses limit the wait to roughly two seconds.
    for (int i = 0; i < 1000 && got.size() < in.size(); ++i) {
        std::uint8_t buf[16];
        // Asks for no more than the 16 bytes buf holds; when n is 0 the insert adds nothing.
        const int n = SerialReadNow(port, buf, std::min(SerialBytesWaiting(port), 16));
        got.insert(got.end(), buf, buf + n);
        if (n == 0)
            usleep(2000);
    }
    EXPECT_EQ(got, in);  // control characters arrive as data

    peer.Send({0x55, 0x66});
    // Both bytes must have arrived before the purge, or a late one would turn up after it and fail
    // the checks.
    for (int i = 0; i < 1000 && SerialBytesWaiting(port) < 2; ++i)
        usleep(2000);
    SerialPurge(port);
    std::uint8_t buf[4];
    EXPECT_EQ(SerialBytesWaiting(port), 0);
    EXPECT_EQ(SerialReadNow(port, buf, sizeof buf), 0);
    ClosePort(port);
}

TEST(SerialIoTest, VanishedDeviceEndsEveryOperationAtOnce)
{
    PtyPair pty;
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, pty.slavePath(), 9600, 0, 0));
    // Closing the master hangs the slave up, while the port's own descriptor stays open.
    pty.Close();
    const Bytes out(64, 0x5A);
    EXPECT_FALSE(SerialWriteAll(port, out.data(), static_cast<std::uint32_t>(out.size())));
    std::uint8_t buf[8];
    EXPECT_EQ(SerialBytesWaiting(port), 0);
    EXPECT_EQ(SerialReadNow(port, buf, sizeof buf), 0);
    // A count of 0 is also what a quiet line gives; m_bGone is what tells a vanished device from a
    // silent one. ClosePort clears it again.
    EXPECT_TRUE(port.m_bGone);
    ClosePort(port);
    EXPECT_FALSE(port.m_bOpen);
    EXPECT_FALSE(port.m_bGone);
}

// Looked at while no exchange runs (an adapter pulled while the window
// waits): the port's name in the device folder, or the line hung up. Nothing
// is sent or taken from the line.
TEST(SerialIoTest, DeviceGoneWhileIdleByItsNameOrAHangUp)
{
    enum class Change { Nothing, NameRemoved, OtherNameRemoved, LineHungUp };
    struct Case {
        const char* what;
        Change change;
        bool gone;
    };
    const Case cases[] = {
        {"nothing changed", Change::Nothing, false},
        {"its link removed, the terminal alive", Change::NameRemoved, true},
        {"another port's link removed", Change::OtherNameRemoved, false},
        {"the line hung up", Change::LineHungUp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dev;
        PtyPair pty;
        PtyPair other;
        const std::string name = dev.file("ttyKT0");
        // Two links in a temporary folder play the device names, so a name can vanish while its
        // terminal lives on.
        ASSERT_EQ(symlink(pty.slavePath().c_str(), name.c_str()), 0);
        ASSERT_EQ(symlink(other.slavePath().c_str(), dev.file("ttyKT1").c_str()), 0);
        CSerialPort port;
        ASSERT_TRUE(OpenPort(port, name, 9600, 0, 0));
        // Two unread bytes give the later check something to lose: a look at the device that read
        // from the line would leave fewer than 2.
        const std::uint8_t waiting[] = {0x55, 0x66};
        ASSERT_EQ(write(pty.master(), waiting, sizeof waiting), 2);
        for (int i = 0; i < 1000 && SerialBytesWaiting(port) < 2; ++i)
            usleep(2000);
        EXPECT_FALSE(SerialDeviceGone(port)) << "present";

        switch (c.change) {
        case Change::Nothing: break;
        case Change::NameRemoved: unlink(name.c_str()); break;
        case Change::OtherNameRemoved: unlink(dev.file("ttyKT1").c_str()); break;
        case Change::LineHungUp: pty.Close(); break;
        }
        // For NameRemoved the terminal still works, so only the missing name can give the device
        // away; for LineHungUp the link is still in the folder.
        EXPECT_EQ(SerialDeviceGone(port), c.gone);
        EXPECT_EQ(port.m_bGone, c.gone ? TRUE : FALSE);
        EXPECT_TRUE(port.m_bOpen) << "closing is the caller's";
        if (!c.gone) {
            EXPECT_EQ(SerialBytesWaiting(port), 2) << "nothing taken from the line";
        }
        ClosePort(port);
        // After NameRemoved the name is still missing here, yet a closed record reports nothing
        // gone.
        EXPECT_FALSE(SerialDeviceGone(port)) << "a closed port";
    }
}

}  // namespace
