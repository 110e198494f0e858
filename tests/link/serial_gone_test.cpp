// What counts as a vanished device on Windows, by the errors its port calls
// return; portable, so it runs on Linux and under Wine alike.
#include <gtest/gtest.h>

#include "link/serial_port.h"

TEST(SerialGone, Win32ErrorsThatMeanTheDeviceIsGone)
{
    struct Case {
        const char* what;
        DWORD error;
        bool gone;
    };
    const Case cases[] = {
        {"ERROR_ACCESS_DENIED", 5, true},
        {"ERROR_BAD_COMMAND", 22, true},
        {"ERROR_OPERATION_ABORTED", 995, true},
        {"ERROR_DEVICE_REMOVED", 1617, true},
        {"ERROR_SUCCESS", 0, false},
        {"ERROR_FILE_NOT_FOUND", 2, false},
        {"ERROR_INVALID_HANDLE", 6, false},
        {"ERROR_GEN_FAILURE", 31, false},
        {"ERROR_INVALID_PARAMETER", 87, false},
        {"ERROR_IO_PENDING", 997, false},
        {"ERROR_TIMEOUT", 1460, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialWin32ErrorMeansGone(c.error), c.gone) << c.what;
}

TEST(SerialGone, MessageNamesThePortAsItWasOpened)
{
    EXPECT_EQ(SerialGoneText("ttyUSB0"), "端口已断开：ttyUSB0");
    EXPECT_EQ(SerialGoneText("COM5"), "端口已断开：COM5");
}
