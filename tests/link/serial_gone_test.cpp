// What counts as a vanished device on Windows, by the errors its port calls
// return; portable, so it runs on Linux and under Wine alike.
#include <gtest/gtest.h>

#include "link/serial_port.h"

TEST(SerialGone, Win32ErrorsThatMeanTheDeviceIsGone)
{
    // gone: from a line setting or purge; goneFromData: from a read, a write
    // or the bytes waiting, which every serial driver serves.
    struct Case {
        const char* what;
        DWORD error;
        bool gone;
        bool goneFromData;
    };
    const Case cases[] = {
        {"ERROR_ACCESS_DENIED", 5, true, true},
        {"ERROR_NOT_READY (Wine, a hung-up line)", 21, true, true},
        {"ERROR_BAD_COMMAND", 22, true, true},
        {"ERROR_OPERATION_ABORTED", 995, true, true},
        {"ERROR_DEVICE_NOT_CONNECTED (USB serial drivers)", 1167, true, true},
        {"ERROR_DEVICE_REMOVED", 1617, true, true},
        // A driver lacking a request, or refusing a rate, says these at a setting.
        {"ERROR_INVALID_FUNCTION", 1, false, true},
        {"ERROR_GEN_FAILURE", 31, false, true},
        {"ERROR_SUCCESS", 0, false, false},
        {"ERROR_FILE_NOT_FOUND", 2, false, false},
        {"ERROR_INVALID_HANDLE", 6, false, false},
        {"ERROR_INVALID_PARAMETER", 87, false, false},
        {"ERROR_IO_PENDING", 997, false, false},
        {"ERROR_TIMEOUT", 1460, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialWin32ErrorMeansGone(c.error), c.gone) << c.what;
        EXPECT_EQ(SerialWin32ErrorMeansGone(c.error, SerialWin32Call::Setting), c.gone) << c.what;
        EXPECT_EQ(SerialWin32ErrorMeansGone(c.error, SerialWin32Call::Data), c.goneFromData) << c.what;
    }
}

TEST(SerialGone, MessageNamesThePortAsItWasOpened)
{
    EXPECT_EQ(SerialGoneText("ttyUSB0"), "端口已断开：ttyUSB0");
    EXPECT_EQ(SerialGoneText("COM5"), "端口已断开：COM5");
}
