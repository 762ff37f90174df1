// The drive's sample texts: 16- and 32-bit words, signed or not, in the
// drive's word order; the circular buffer in time order; bits; the roll
// splice; plot units.
#include "setup/scope/SampleDecoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SampleDecoding, WordsAreReadInTheDrivesOrderAndSign)
{
    const struct {
        const char* text;
        bool wide;
        bool isSigned;
        std::vector<double> raw;
    } cases[] = {
        {"FFFFC000", false, true, {-1, -16384}},
        {"FFFFC000", false, false, {65535, 49152}},
        {"ffffc000", false, true, {-1, -16384}},
        {"CDEF89AB", true, true, {-1985229329}},
        {"CDEF89AB", true, false, {2309737967.0}},
        {"FFFFFFFF", true, true, {-1}},
        {"FFFFFFFF", true, false, {4294967295.0}},
        {"23450001", true, false, {0x00012345}},
        // A short text gives 0 for the samples it lacks.
        {"0001", false, false, {1, 0, 0}},
        {"", true, true, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> raw(c.raw.size(), 99.0);
        scope::DecodeSamples(c.text, c.wide, c.isSigned, raw);
        EXPECT_EQ(raw, c.raw);
    }
}

TEST(SampleDecoding, TheCircularBufferComesInTimeOrder)
{
    const struct {
        const char* text;
        int start;
        int chars;
        int samples;
        const char* expected;
    } cases[] = {
        {"AAAABBBBCCCCDDDDEEEE", 3, 4, 5, "DDDDEEEEAAAABBBBCCCC"},
        {"AAAABBBBCCCCDDDDEEEE", 0, 4, 5, "AAAABBBBCCCCDDDDEEEE"},
        {"1111111122222222", 1, 8, 2, "2222222211111111"},
        // Starts outside the capture are refused by the caller; here they
        // change nothing and read nothing past the text.
        {"AAAABBBB", 2, 4, 2, "AAAABBBB"},
        {"AAAABBBB", -1, 4, 2, "AAAABBBB"},
        {"AAAA", 1, 4, 5, "AAAA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scope::RotateBuffer(c.text, c.start, c.chars, c.samples), c.expected) << c.text << " " << c.start;
}

TEST(SampleDecoding, BitsOfTruncatedRawValues)
{
    const struct {
        double raw;
        int bit;
        int value;
    } cases[] = {{3, 0, 1},           {3, 2, 0},  {-1.5, 15, 1}, {-1.5, 0, 1}, {2.9, 0, 0},
                 {4294967295.0, 31, 1}, {2147483648.0, 31, 1}, {2147483648.0, 30, 0}, {1, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scope::RawBit(c.raw, c.bit), c.value) << c.raw << " bit " << c.bit;
}

TEST(SampleDecoding, PlotUnitsAndMeans)
{
    // 500 raw per division: raw 1000 lies two divisions up; a shift of one
    // adds a tenth of a division.
    EXPECT_DOUBLE_EQ(scope::PlotValue(1000, 0, 500, 0), 4e9);
    EXPECT_DOUBLE_EQ(scope::PlotValue(1000, 0, 500, 1), 4.2e9);
    const std::vector<double> raw = {1, 2, 3};
    const double mean = scope::MeanOf(raw);
    EXPECT_DOUBLE_EQ(mean, 2.0);
    EXPECT_DOUBLE_EQ(scope::PlotValue(1, mean, 1, 0), -2e9);
    EXPECT_DOUBLE_EQ(scope::MeanOf(std::vector<double>{}), 0.0);
}

TEST(SampleDecoding, RollSpliceKeepsTheLongerChannelsExcessPending)
{
    // Totals 105 and 100 of 16-bit samples: channel 2 takes all it got,
    // channel 1 keeps its last 5 samples (20 characters) for the next read.
    std::string buffer1(40, '0');
    std::string buffer2(40, '0');
    std::string roll1 = std::string(20, 'a') + std::string(20, 'p');
    std::string roll2(20, 'b');
    scope::SpliceRollBuffers(buffer1, roll1, buffer2, roll2, 105, 100, 4);
    EXPECT_EQ(roll1, std::string(20, 'p'));
    EXPECT_EQ(buffer1, std::string(20, '0') + std::string(20, 'a'));
    EXPECT_EQ(roll2, "");
    EXPECT_EQ(buffer2, std::string(20, '0') + std::string(20, 'b'));

    // Equal totals: both take everything.
    std::string b1 = "00000000", r1 = "1111", b2 = "00000000", r2 = "2222";
    scope::SpliceRollBuffers(b1, r1, b2, r2, 7, 7, 4);
    EXPECT_EQ(b1, "00001111");
    EXPECT_EQ(b2, "00002222");
    EXPECT_EQ(r1 + r2, "");

    // More pending than the roll buffer holds takes nothing from it.
    std::string c1 = "0000", s1 = "1111", c2 = "0000", s2 = "";
    scope::SpliceRollBuffers(c1, s1, c2, s2, 1, 9, 4);
    EXPECT_EQ(c1, "1111");
    EXPECT_EQ(c2, "0000");
}

}  // namespace
