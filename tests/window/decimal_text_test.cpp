// The number readers of the window, by the C rules of atol and wcstol.
#include <gtest/gtest.h>

#include <climits>

#include "window/decimal_text.h"

TEST(DecimalText, OnlyCWhiteSpaceIsSkippedBeforeTheNumber)
{
    struct Case {
        std::string text;
        bool read;
        std::int32_t value;
    } cases[] = {
        {" 2", true, 2},         {"\t2", true, 2},        {"\n2", true, 2},       {"\v2", true, 2},
        {"\f2", true, 2},        {"\r2", true, 2},        {" \t\n\v\f\r-2", true, -2},
        {"\u00A02", false, 0},   // no-break space
        {"\u30002", false, 0},   // ideographic space
        {"\u20002", false, 0},   // en quad
        {"\u20282", false, 0},   // line separator
        {"\u00852", false, 0},   // next line
        {"\u180E2", false, 0},   // Mongolian vowel separator
        {"\u202F2", false, 0},   // narrow no-break space
        {"\x1c" "2", false, 0},  // file separator: white space to some, not to C
        {"+2x", true, 2},        {"-0", true, 0},         {"２", false, 0},
        {"2147483648", true, INT_MAX}, {"-2147483648", true, INT_MIN}, {"-2147483649", true, INT_MIN},
    };
    for (const Case& c : cases) {
        std::int32_t value = 12345;
        EXPECT_EQ(ParseLeadingInt(c.text, value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(LeadingIntOrZero(c.text), c.value) << c.text;
    }
}

TEST(DecimalText, EditsReadTheirFirst63Characters)
{
    std::int32_t value = 0;
    EXPECT_TRUE(ReadEditInt(std::string(62, ' ') + "5", value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(ReadEditInt(std::string(63, ' ') + "5", value));
    EXPECT_TRUE(ReadEditInt(std::string(62, ' ') + "56", value));
    EXPECT_EQ(value, 5) << "the 64th character is cut off";
}

TEST(DecimalText, TextLengthCountsAsTheOriginalPlatformDoes)
{
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("COM1"), 4u);
    EXPECT_EQ(Utf16Length("端口一"), 3u);
    EXPECT_EQ(Utf16Length("\U0001F600"), 2u);
}
