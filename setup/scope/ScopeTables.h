#pragma once
// The oscilloscope's fixed tables: time per division, time units, the two
// sample-option tables, the scale steps, and the plot units the traces are
// drawn in. Texts are Windows-1252: the micro sign is the byte 0xB5.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace scope {

inline constexpr int kTimeDivCount = 18;
inline constexpr int kOptionsPerRow = 5;
inline constexpr int kUnitCount = 5;
inline constexpr int kScaleStepCount = 29;

// "100 µs" ... "50 s"; note "250 µs", not "200 µs".
extern const std::array<std::string_view, kTimeDivCount> TimeDivNames;
// " µs", " ms", " s", " m", " h": index = unit code 0-4.
extern const std::array<std::string_view, kUnitCount> TimeUnits;

using OptionTable = std::array<std::array<std::string_view, kOptionsPerRow>, kTimeDivCount>;
// Base period 62.5 µs: every family but GRU.
extern const OptionTable SampleOptionsBase62;
// Base period 50 µs: family 10 (GRU).
extern const OptionTable SampleOptionsBase50;
// The option table of a drive family.
const OptionTable& OptionTableFor(int family);
// Filled entries of a row (2, 2, 2, 3, 4, then 5), the same in both tables;
// 0 for a row outside 0-17.
int FilledOptions(int row);

// Raw drive units per division, coarsest first: 2e9 ... 1.
extern const std::array<double, kScaleStepCount> ScaleSteps;
inline constexpr double kCoarsestStep = 2e9;
inline constexpr double kFinestStep = 1.0;

// One vertical division of the analogue graph, in plot units; a shift unit
// is a tenth of it. A digital trace is 1.8e9 high above its own baseline.
inline constexpr double kPlotUnitsPerDivision = 2e9;
inline constexpr double kDigitalTraceHeight = 1.8e9;
// The plotted values span five divisions each way of the centre line.
inline constexpr double kPlotHalfRange = 1e10;

// Bounds of counts that come from outside: samples a drive reports (JP9),
// and samples typed into the free time base.
inline constexpr int kMaxDriveSamples = 65535;
inline constexpr int kMaxFreeSamples = 100000;
// A trigger position in percent of the capture, typed or read (JP14).
inline constexpr int kMaxTriggerPercent = 99;

// The first TimeUnits text contained in the text; -1 when none. " ms" is
// tried before " s" and " m".
int FindUnitIndex(std::string_view text);
// Unit 0 µs, 1 ms, 2 s, 3 minutes, 4 hours; any other code leaves the value.
double ToMilliseconds(int unit, double value);
double FromMilliseconds(int unit, double value);

// One option entry read: "16 x 62.5 µs" is 16 samples of 0.0625 ms. Empty
// for an empty text or one that does not read as "count x period unit".
struct SampleOption {
    int samples = 0;
    double periodMs = 0.0;
};
std::optional<SampleOption> ParseSampleOption(std::string_view text);
// The milliseconds of a time-division text ("5 ms" 5, "2 s" 2000).
double TimeDivMilliseconds(std::string_view text);
// Two periods in milliseconds name the same period: compared in whole
// nanoseconds, so 62.5 µs read from a text equals 1 x 62.5 µs computed.
bool SamePeriod(double aMs, double bMs);

}  // namespace scope
