#include "setup/scope/SampleDecoding.h"

#include "setup/model/Helpers.h"
#include "setup/scope/ScopeTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scope {

namespace {

// The characters [from, from + count) of the text, fewer past its end.
std::string_view Piece(std::string_view text, size_t from, size_t count)
{
    if (from >= text.size())
        return {};
    return text.substr(from, count);
}

}  // namespace

void DecodeSamples(std::string_view text, bool wide, bool isSigned, std::span<double> raw)
{
    std::string digits;
    digits.reserve(8);
    for (size_t i = 0; i < raw.size(); ++i) {
        digits.clear();
        if (wide) {
            digits += Piece(text, 8 * i + 4, 4);
            digits += Piece(text, 8 * i, 4);
            const uint32_t word = TextToULong(digits, 16);
            raw[i] = isSigned ? static_cast<double>(static_cast<int32_t>(word)) : static_cast<double>(word);
        } else {
            digits += Piece(text, 4 * i, 4);
            raw[i] = isSigned ? static_cast<double>(TextToShort(digits, 16)) : static_cast<double>(TextToUShort(digits, 16));
        }
    }
}

std::string RotateBuffer(const std::string& text, int startIndex, int charsPerSample, int samples)
{
    if (startIndex <= 0 || startIndex >= samples || charsPerSample <= 0)
        return text;
    const size_t r = static_cast<size_t>(startIndex) * static_cast<size_t>(charsPerSample);
    const size_t end = std::min(text.size(), static_cast<size_t>(samples) * static_cast<size_t>(charsPerSample));
    if (r >= end)
        return text;
    return text.substr(r, end - r) + text.substr(0, r);
}

void TakeRollSamples(std::string& buffer, std::string& rollBuffer, size_t n)
{
    n = std::min(n, rollBuffer.size());
    buffer.erase(0, std::min(n, buffer.size()));
    buffer.append(rollBuffer, 0, n);
    rollBuffer.erase(0, n);
}

void SpliceRollBuffers(std::string& buffer1, std::string& roll1, std::string& buffer2, std::string& roll2,
                       int64_t total1, int64_t total2, int charsPerSample)
{
    const uint64_t pendingSamples = static_cast<uint64_t>(total1 > total2 ? total1 - total2 : total2 - total1);
    const uint64_t pendingChars = pendingSamples * static_cast<uint64_t>(charsPerSample);
    auto keepPending = [&](std::string& buffer, std::string& roll) {
        const size_t take = pendingChars >= roll.size() ? 0 : roll.size() - static_cast<size_t>(pendingChars);
        TakeRollSamples(buffer, roll, take);
    };
    if (total1 > total2) {
        TakeRollSamples(buffer2, roll2, roll2.size());
        keepPending(buffer1, roll1);
    } else {
        TakeRollSamples(buffer1, roll1, roll1.size());
        keepPending(buffer2, roll2);
    }
}

int RawBit(double raw, int bit)
{
    if (bit < 0 || bit > 31 || !std::isfinite(raw))
        return 0;
    // Unsigned 32-bit samples above 2^31 need more than an int.
    constexpr double kLimit = 9.2e18;
    const int64_t value = static_cast<int64_t>(std::clamp(raw, -kLimit, kLimit));
    return static_cast<int>((value >> bit) & 1);
}

double PlotValue(double raw, double offset, double rawPerDivision, int shift)
{
    return (raw - offset) * kPlotUnitsPerDivision / rawPerDivision + shift * kPlotUnitsPerDivision / 10.0;
}

double MeanOf(std::span<const double> raw)
{
    double mean = 0.0;
    for (double value : raw)
        mean += value / static_cast<double>(raw.size());
    return mean;
}

}  // namespace scope
