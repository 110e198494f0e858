// Registers as a master shows them, and the four float byte orders against
// wire bytes written out here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "modbus/register_values.h"

namespace {
// Each register travels high byte first whatever the float order: 40 88 00 00 gives first() 0x4088
// and second() 0x0000. The float orders only decide which byte of the value stands in which place.
struct Wire {
    std::uint8_t b[4];  // in the order they go on the line
    std::uint16_t first() const { return static_cast<std::uint16_t>(b[0] << 8 | b[1]); }
    std::uint16_t second() const { return static_cast<std::uint16_t>(b[2] << 8 | b[3]); }
};

// Copies the bit pattern instead of converting the number, so 0x40880000 becomes 4.25. Copying
// with memcpy also keeps clear of the aliasing rules that a pointer cast would break.
float FromBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

TEST(RegisterValues, EachOrderSendsTheBytesItIsNamedFor)
{
    // Each value's bytes A B C D (A most significant), and per order ABCD,
    // DCBA, BADC, CDAB the bytes on the wire.
    struct Case {
        const char* what;
        std::uint32_t bits;
        // Indexed by position in FLOAT_ORDERS, so the four entries must stay in that table's
        // order: ABCD, DCBA, BADC, CDAB.
        Wire wire[4];
        const char* text;
    };
    const Case cases[] = {
        // 4.25 = 40 88 00 00
        {"4.25", 0x40880000,
         {{{0x40, 0x88, 0x00, 0x00}}, {{0x00, 0x00, 0x88, 0x40}}, {{0x88, 0x40, 0x00, 0x00}}, {{0x00, 0x00, 0x40, 0x88}}},
         "4.25"},
        // pi: four different bytes, 40 49 0F DB
        {"pi", 0x40490FDB,
         {{{0x40, 0x49, 0x0F, 0xDB}}, {{0xDB, 0x0F, 0x49, 0x40}}, {{0x49, 0x40, 0xDB, 0x0F}}, {{0x0F, 0xDB, 0x40, 0x49}}},
         "3.141593"},
        {"quiet NaN", 0x7FC00001,
         {{{0x7F, 0xC0, 0x00, 0x01}}, {{0x01, 0x00, 0xC0, 0x7F}}, {{0xC0, 0x7F, 0x01, 0x00}}, {{0x00, 0x01, 0x7F, 0xC0}}},
         "NaN"},
        {"+Inf", 0x7F800000,
         {{{0x7F, 0x80, 0x00, 0x00}}, {{0x00, 0x00, 0x80, 0x7F}}, {{0x80, 0x7F, 0x00, 0x00}}, {{0x00, 0x00, 0x7F, 0x80}}},
         "+Inf"},
        {"-Inf", 0xFF800000,
         {{{0xFF, 0x80, 0x00, 0x00}}, {{0x00, 0x00, 0x80, 0xFF}}, {{0x80, 0xFF, 0x00, 0x00}}, {{0x00, 0x00, 0xFF, 0x80}}},
         "-Inf"},
        // A denormal: 00 00 40 20, about 2.3e-41 (what 4.25 in the wrong order can read as).
        {"denormal", 0x00004020,
         {{{0x00, 0x00, 0x40, 0x20}}, {{0x20, 0x40, 0x00, 0x00}}, {{0x00, 0x00, 0x20, 0x40}}, {{0x40, 0x20, 0x00, 0x00}}},
         "2.300372e-41"},
    };
    for (const Case& c : cases) {
        // Every value goes both ways in every order, against bytes that do not come from the
        // functions under test. For 4.25 in BADC the wire is 88 40 00 00: the registers are 0x8840
        // and 0x0000, and swapping the bytes within each gives back 0x40880000.
        for (int k = 0; k < FLOAT_ORDER_COUNT; ++k) {
            const FloatOrder order = FLOAT_ORDERS[k];
            const Wire& w = c.wire[k];
            const std::string what = std::string(c.what) + " " + FloatOrderName(order);
            EXPECT_EQ(PairBits(w.first(), w.second(), order), c.bits) << what;
            std::uint16_t first = 0, second = 0;
            BitsToPair(c.bits, order, first, second);
            EXPECT_EQ(first, w.first()) << what;
            EXPECT_EQ(second, w.second()) << what;
            // The quiet NaN has its lowest bit set, so this also checks that a float's bits are
            // carried over unchanged and not replaced by some standard NaN.
            FloatToPair(FromBits(c.bits), order, first, second);
            EXPECT_EQ(first, w.first()) << what;
            EXPECT_EQ(second, w.second()) << what;
            const float value = PairAsFloat(w.first(), w.second(), order);
            // Compared as text because a NaN is not equal even to itself.
            EXPECT_EQ(FloatText(value), c.text) << what;
        }
    }
}

TEST(RegisterValues, WrongOrdersOf425ReadAsTheNonsenseMastersShow)
{
    // 4.25 sent CDAB (00 00 40 88) read in each order.
    const std::uint16_t first = 0x0000, second = 0x4088;
    EXPECT_EQ(FloatText(PairAsFloat(first, second, FloatOrder::Cdab)), "4.25");
    EXPECT_EQ(FloatText(PairAsFloat(first, second, FloatOrder::Abcd)), "2.314945e-41");
    EXPECT_EQ(FloatText(PairAsFloat(first, second, FloatOrder::Dcba)), "-5.77779e-34");
    EXPECT_TRUE(std::isnan(PairAsFloat(0x7FC0, 0x0000, FloatOrder::Abcd)));
}

TEST(RegisterValues, FloatTextHasSevenDigitsWhateverTheLocale)
{
    struct Case {
        float value;
        const char* text;
    };
    // Trailing zeros are dropped and rounding starts at the eighth digit: 1234567 stays as it is,
    // while 12345678 turns into 1.234568e+07. Negative zero keeps its sign, but a NaN with the
    // sign bit set is still plain NaN.
    const Case cases[] = {
        {4.25f, "4.25"}, {1.6e18f, "1.6e+18"}, {-1.5f, "-1.5"}, {0.0f, "0"}, {-0.0f, "-0"},
        {20.0f, "20"},   {1234567.0f, "1234567"}, {12345678.0f, "1.234568e+07"}, {0.001f, "0.001"},
        {FromBits(0xFFC00000), "NaN"}, {FromBits(0x00000001), "1.401298e-45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

TEST(RegisterValues, RegistersAsHexUnsignedAndSigned)
{
    struct Case {
        std::uint16_t value;
        const char* hex;
        const char* unsignedText;
        const char* signedText;
    };
    // Signed and unsigned agree up to 0x7FFF. From 0x8000 on the signed text is the value less
    // 65536: 0xABCD is 43981, or -21555.
    const Case cases[] = {
        {0x0000, "0x0000", "0", "0"},           {0x01A4, "0x01A4", "420", "420"},
        {0x7FFF, "0x7FFF", "32767", "32767"},   {0x8000, "0x8000", "32768", "-32768"},
        {0xFFFF, "0xFFFF", "65535", "-1"},      {0xABCD, "0xABCD", "43981", "-21555"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterHex(c.value), c.hex);
        EXPECT_EQ(RegisterUnsigned(c.value), c.unsignedText);
        EXPECT_EQ(RegisterSigned(c.value), c.signedText);
    }
}

TEST(RegisterValues, OrdersByNameInAnyCase)
{
    const char* names[] = {"ABCD", "DCBA", "BADC", "CDAB"};
    for (int k = 0; k < FLOAT_ORDER_COUNT; ++k) {
        EXPECT_STREQ(FloatOrderName(FLOAT_ORDERS[k]), names[k]);
        EXPECT_EQ(static_cast<int>(FLOAT_ORDERS[k]), k);  // the form's list index
        FloatOrder order = FloatOrder::Abcd;
        std::string lower = names[k];
        // This shift is right only for capital letters, which is all the names contain.
        for (char& ch : lower)
            ch = static_cast<char>(ch - 'A' + 'a');
        EXPECT_TRUE(FloatOrderFromName(lower, order));
        EXPECT_EQ(order, FLOAT_ORDERS[k]);
    }
    // Starts at a value other than the first in the list, so that a failed lookup which resets the
    // order would show in the last check.
    FloatOrder order = FloatOrder::Dcba;
    // Covers empty, too short, too long and the right letters in an order that does not exist. The
    // last one ends in 0xC4, which is 'D' (0x44) with the top bit set: case folding by masking
    // bits could take it for ABCD.
    for (const char* bad : {"", "ABC", "ABCDE", "ACBD", "all", "ABC\xC4"})
        EXPECT_FALSE(FloatOrderFromName(bad, order)) << bad;
    EXPECT_EQ(order, FloatOrder::Dcba);
}
