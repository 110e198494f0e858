// The words a device says about itself, made fit for one line of a list.
#include <gtest/gtest.h>

#include <string>

#include "link/port_list.h"

namespace {

TEST(CleanPortDescription, OneLineOfAtMostEightyBytes)
{
    const std::string longName(100, 'x');
    const std::string han80 = std::string(78, 'a') + "串";  // 78 + 3 bytes: the character does not fit
    struct Case {
        std::string text;
        std::string clean;
    };
    const Case cases[] = {
        {"FTDI FT232R USB UART", "FTDI FT232R USB UART"},
        {"", ""},
        {"  padded  \n", "padded"},
        {"tab\there", "tab here"},
        {"two\r\nlines", "two lines"},
        {"escape\x1b[31mred", "escape [31mred"},
        {"del\x7f", "del"},
        {"\t\n ", ""},
        {"USB 串口", "USB 串口"},
        {longName, std::string(80, 'x')},
        {han80, std::string(78, 'a')},
        {std::string(79, 'a') + " b", std::string(79, 'a')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanPortDescription(c.text), c.clean) << c.text;
}

}  // namespace
