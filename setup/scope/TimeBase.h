#pragma once
// The time base of one oscilloscope: the time-division index and the sample
// option chosen per index (or a free count and period), turned into the
// samples, the period and the time per division of a capture; and the
// searches that map a drive's samples and period back onto the tables.
//
// Periods are compared exactly (whole nanoseconds), so a drive period of
// 62.5 µs finds "16 x 62.5 µs"; an option index is always one of its row's
// filled entries.
#include "setup/scope/ScopeTables.h"

#include <array>
#include <optional>
#include <string>

namespace scope {

class TimeBase {
public:
    explicit TimeBase(int family = 1);

    int Family() const { return family_; }
    const OptionTable& Options() const { return *options_; }
    // The base period of JP12 in microseconds: 50 on GRU, else 62.5.
    double BasePeriodMicroseconds() const;

    // The option texts of a row (filled entries only).
    std::string OptionText(int row, int entry) const;
    std::string CurrentOptionText() const { return OptionText(timeDivIndex, OptionOf(timeDivIndex)); }
    int OptionOf(int row) const;
    // Stores an option for a row, limited to the row's filled entries.
    void SetOption(int row, int option);

    // Tables only: samples, period and time per division from the index and
    // its option; the applied index becomes the index.
    void ApplyTimeBase();
    // The stored "index,option" pair: an index outside 0-17 is 0, an option
    // outside the row's filled entries is its last one.
    void SetTimeBaseText(const std::string& text);
    std::string TimeBaseText() const;
    // One division finer or coarser, inside 0-17.
    void StepTimeDiv(bool up);
    // The current entry's samples and period; 500 x 1 ms when it does not read.
    int GetOptionSamples() const;
    double GetOptionPeriod() const;

    // The free time base of the typed dialog: 1..kMaxFreeSamples samples and
    // a positive finite period. False (nothing changed) otherwise.
    bool SetFreeTimeBase(int samples, double periodMs);

    // The drive offered another period (JP12 read back after a refused
    // start): the first entry, from the applied row and its option onwards
    // up to row 17, whose period is exactly that of JP12.
    struct PeriodMatch {
        int row = 0;
        int entry = 0;
        std::string periodText;  // "62.5 µs", for the question
    };
    std::optional<PeriodMatch> FindDrivePeriod(const std::string& jp12Text) const;
    // The user took it: index, applied index and the row's option become the
    // match; samples = the entry's count.
    void TakeDrivePeriod(const PeriodMatch& match);

    // After the drive's set-up or a capture file gave samples and period:
    // the first entry of exactly that count and period chooses the index and
    // the option of its row; else the first row of that time per division
    // the index alone; else nothing changes.
    void ShowReadTimeBase();
    // The end of reading the drive's set-up: the first entry of the count
    // and the drive's period (raw base periods), searched from the applied
    // row and its option, selects the index and the time per division.
    // Returns the row's text, empty when none matches.
    std::string FindTimeDivision(int samples, double rawPeriod);

    // JP12 of the current period: ceil(period x 16), or x 20 on GRU.
    int PeriodToRaw() const;
    // JP12's milliseconds with the family's floors (0.25 ms on ZAL and UJ-ZAL,
    // 0.05 ms on GRU).
    double RawToPeriod(double raw) const;

    // The current division's text ("5 ms").
    std::string TimeDivText() const;
    // The current division is 500 ms or longer (roll mode is possible).
    bool IsRollDivision() const;

    int timeDivIndex = 0;
    int appliedIndex = 0;
    bool tableMode = true;
    int samples = 0;
    double period = 0.0;           // ms
    double timePerDivision = 0.0;  // ms

private:
    struct Hit {
        int row;
        int entry;
    };
    std::optional<Hit> FindEntry(int samplesWanted, double periodMs, int fromRow, int fromEntry) const;

    int family_;
    const OptionTable* options_;
    std::array<int, kTimeDivCount> optionMemory_{};
};

}  // namespace scope
