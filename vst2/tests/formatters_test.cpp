/*
 * Tests AudioEffect's text formatters by calling each one through a member pointer into a buffer
 * filled with 'X'. The fixture checks that the byte after the terminator is still 'X', which
 * catches writes past the end of the text. The expected texts show that the formatters produce
 * eight characters, write " Huge!  " for values that do not fit, derive Hz and ms from the
 * effect's sample rate, and route dB2string and Hz2string through the virtual float2string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_effect.h"

namespace {

struct FloatCase {
    float value;
    const char* text;
};

class Formatters : public ::testing::Test {
protected:
    // A pointer to member lets one helper run every float formatter, an override included, against
    // the same buffer check.
    std::string text(void (AudioEffect::*formatter)(float, char*), float value) {
        char buffer[64];
        std::memset(buffer, 'X', sizeof(buffer));
        (effect.*formatter)(value, buffer);
        // Reading one past strlen relies on the 'X' fill: a formatter that wrote past its
        // terminator would have replaced that byte.
        EXPECT_EQ(buffer[std::strlen(buffer) + 1], 'X') << "wrote past the terminator";
        return buffer;
    }
    PlainEffect effect;
};

TEST_F(Formatters, Float2stringWritesEightCharactersTruncatingTheFraction) {
    // Digits after the point fill the rest of eight characters and are cut, not rounded: 99.99f is
    // stored as slightly less and reads 99.98999, and 1234567 keeps its point while 100000000 no
    // longer fits.
    const FloatCase cases[] = {
        {0.0f, "0.000000"},         {1.5f, "1.500000"},        {-2.5f, "-2.50000"},
        {12.5f, "12.50000"},        {0.1f, "0.100000"},        {1234567.0f, "1234567."},
        {-0.25f, "-0.25000"},       {99.99f, "99.98999"},      {100000000.0f, " Huge!  "},
        {-10000000.0f, " Huge!  "}, {-9999999.0f, "-999999."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(&AudioEffect::float2string, c.value), c.text) << c.value;
}

TEST_F(Formatters, Float2stringCountsNaNAndInfinityAsOutOfRange) {
    EXPECT_EQ(text(&AudioEffect::float2string, std::numeric_limits<float>::quiet_NaN()),
              " Huge!  ");
    EXPECT_EQ(text(&AudioEffect::float2string, std::numeric_limits<float>::infinity()), " Huge!  ");
    EXPECT_EQ(text(&AudioEffect::float2string, -std::numeric_limits<float>::infinity()),
              " Huge!  ");
}

TEST_F(Formatters, Db2string) {
    EXPECT_EQ(text(&AudioEffect::dB2string, 1.0f), "0.000000");
    // 0.5 is a gain ratio: 20·log10(0.5) ≈ -6.0206, cut to eight characters as -6.02059.
    EXPECT_EQ(text(&AudioEffect::dB2string, 0.5f), "-6.02059");
    // Zero and negative gains have no logarithm and get a fixed text instead.
    EXPECT_EQ(text(&AudioEffect::dB2string, 0.0f), "   -\xB0   ");
    EXPECT_EQ(text(&AudioEffect::dB2string, -1.0f), "   -\xB0   ");
    const std::string minusInfinity = text(&AudioEffect::dB2string, 0.0f);
    // Comparing raw bytes checks that fixed text byte for byte, its non-ASCII byte included.
    const unsigned char bytes[] = {0x20, 0x20, 0x20, 0x2D, 0xB0, 0x20, 0x20, 0x20};
    ASSERT_EQ(minusInfinity.size(), sizeof(bytes));
    EXPECT_EQ(std::memcmp(minusInfinity.data(), bytes, sizeof(bytes)), 0);
}

TEST_F(Formatters, HzAndMsUseTheSampleRate) {
    EXPECT_EQ(text(&AudioEffect::Hz2string, 0.0f), "0.000000");
    // The value is a period in samples: at the default rate of 44100, 44100 / 100 = 441 Hz, and 0
    // is shown as 0 instead of being divided by.
    EXPECT_EQ(text(&AudioEffect::Hz2string, 100.0f), "441.0000");
    // Milliseconds are samples ÷ rate × 1000: 44100 samples at 44100 give 1000, and 480 at 48000
    // give 10.
    EXPECT_EQ(text(&AudioEffect::ms2string, 44100.0f), "1000.000");
    effect.setSampleRate(48000.0f);
    EXPECT_EQ(text(&AudioEffect::ms2string, 480.0f), "10.00000");
}

// A derived float2string is used by the other formatters.
class ShoutingEffect : public PlainEffect {
public:
    // Writing a fixed word makes it visible whenever another formatter goes through float2string.
    void float2string(float, char* text) override { std::strcpy(text, "override"); }
};

TEST(FormattersOverride, OtherFormattersCallTheVirtualFloat2string) {
    ShoutingEffect effect;
    char buffer[16];
    effect.dB2string(0.5f, buffer);
    EXPECT_STREQ(buffer, "override");
    effect.Hz2string(10.0f, buffer);
    EXPECT_STREQ(buffer, "override");
}

TEST_F(Formatters, Long2string) {
    // long2string right-aligns in seven columns: eight digits still fit, nine give " Huge!  ", and
    // -5 is padded to "     -5".
    const struct {
        VstInt32 value;
        const char* text;
    } cases[] = {
        {42, "     42"},         {0, "      0"},           {99999999, "99999999"},
        {100000000, " Huge!  "}, {-123456789, "-1234567"}, {-5, "     -5"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, 'X', sizeof(buffer));
        effect.long2string(c.value, buffer);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

} // namespace
