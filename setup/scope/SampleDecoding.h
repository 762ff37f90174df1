#pragma once
// The drive's sample texts and what is made of them: hexadecimal buffers
// (4 digits a 16-bit sample; 8 digits a 32-bit sample, low word first, so
// "CDEF89AB" is 0x89ABCDEF) decoded into raw values, the circular buffer put
// into time order, roll-mode buffers spliced, single bits taken out, and
// raw values turned into plot units. No state.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace scope {

inline int CharsPerSample(bool wide)
{
    return wide ? 8 : 4;
}

// raw[i] for i = 0 .. raw.size() - 1. Characters beyond the end of the text
// read as nothing, which gives 0; digits are read as the drive's number
// readers read them (upper or lower case, up to the first non-digit).
void DecodeSamples(std::string_view text, bool wide, bool isSigned, std::span<double> raw);

// The drive's circular buffer in time order: the characters from the start
// index's sample up to samples x c, then the first ones. A start outside
// 0..samples-1 leaves the text as it is (the caller refuses such a start).
std::string RotateBuffer(const std::string& text, int startIndex, int charsPerSample, int samples);

// One roll-mode read taken into a channel: the buffer text loses its first
// n characters and gets the first n of the roll buffer, which keeps the
// rest (n is cut to what the roll buffer holds).
void TakeRollSamples(std::string& buffer, std::string& rollBuffer, size_t n);
// The splice of both channels after a roll-mode read: totals are the
// samples each channel received since the start; the channel with the
// larger total (channel 2 when equal) keeps the difference pending.
void SpliceRollBuffers(std::string& buffer1, std::string& roll1, std::string& buffer2, std::string& roll2,
                       int64_t total1, int64_t total2, int charsPerSample);

// Bit b of a raw value truncated to an integer (-1.5 reads as -1, all ones).
int RawBit(double raw, int bit);

// (raw - offset) x 2e9 / rawPerDivision + shift x 2e8.
double PlotValue(double raw, double offset, double rawPerDivision, int shift);

// The mean of raw values, each term divided before it is added; 0 for none.
double MeanOf(std::span<const double> raw);

}  // namespace scope
