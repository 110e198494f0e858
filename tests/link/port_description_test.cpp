// The words a device says about itself, made fit for one line of a list.
#include <gtest/gtest.h>

#include <string>

#include "link/port_list.h"

namespace {

TEST(CleanPortDescription, OneLineOfAtMostEightyBytes)
{
    const std::string longName(100, 'x');
    // 81 bytes in all. Cutting at 80 would split the last character, so the whole of it is dropped
    // and 78 bytes remain.
    const std::string han80 = std::string(78, 'a') + "串";  // 78 + 3 bytes: the character does not fit
    struct Case {
        std::string text;
        std::string clean;
    };
    // A run of control characters and spaces becomes one space, and the ends are trimmed. Only the
    // escape byte itself is replaced, so "[31m" stays as plain text. In the last row the cut at 80
    // bytes leaves a space at the end, which goes as well, giving 79.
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

// Characters that are not shown yet split a line, reorder it or hide in it,
// and bytes that are no UTF-8 at all.
TEST(CleanPortDescription, UnshownCharactersAndBrokenUtf8)
{
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* what;
        std::string text;
        std::string clean;
    };
    // Unshown characters count as spaces, so several in a row give one and those at the ends
    // vanish. Broken UTF-8 gives one U+FFFD for each bad byte: ED A0 80 becomes three. Some
    // literals are split because a hex escape would otherwise swallow a following letter such as b
    // or c.
    const Case cases[] = {
        {"line separator", "one\xE2\x80\xA8two", "one two"},
        {"paragraph separator", "one\xE2\x80\xA9two", "one two"},
        {"right-to-left override", "USB\xE2\x80\xAE" "cod.exe", "USB cod.exe"},
        {"isolates and marks", "\xE2\x81\xA6" "a\xE2\x81\xA9\xE2\x80\x8F" "b\xD8\x9C", "a b"},
        {"next line (C1)", "NEL\xC2\x85", "NEL"},
        {"CSI (C1)", "x\xC2\x9B" "31m", "x 31m"},
        {"zero width space, soft hyphen", "a\xE2\x80\x8B" "b\xC2\xAD" "c", "a b c"},
        {"byte order mark", "\xEF\xBB\xBF" "FTDI", "FTDI"},
        {"tag characters", "x\xF3\xA0\x81\x81\xF3\xA0\x81\xBF", "x"},
        {"Latin-1, not UTF-8", "M\xFCller", "M" + bad + "ller"},
        {"a character cut short", "cut \xE4\xB8", "cut " + bad + bad},
        {"stray continuation byte", "\x80x", bad + "x"},
        {"overlong slash", "\xC0\xAF", bad + bad},
        {"surrogate", "\xED\xA0\x80", bad + bad + bad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"kept: Chinese, accents, an emoji", "串口 Müller \xF0\x9F\x98\x80", "串口 Müller \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanPortDescription(c.text), c.clean) << c.what;
}

TEST(PortNameFitsALine, OnlyNamesThatShowAsTheyAre)
{
    struct Case {
        std::string name;
        bool fits;
    };
    // A name is judged, not repaired: one control character, unshown character or broken byte is
    // enough to refuse it, while an inner space and Chinese characters are accepted.
    const Case cases[] = {
        {"ttyUSB0", true},         {"COM3", true},          {"串口1", true},        {"tty V0", true},
        {"ttyUSB\t1", false},      {"tnt0\n", false},       {"x\x7F", false},       {"x\xC2\x85", false},
        {"x\xE2\x80\xAE", false}, {"x\xE2\x80\xA8", false}, {"x\xFF", false},       {"x\xE4\xB8", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortNameFitsALine(c.name), c.fits) << c.name;
}

}  // namespace
