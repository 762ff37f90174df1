// The fixed tables and the time base: the option tables hold what they
// claim, stored pairs and drive periods land on filled entries only, and
// periods below a millisecond are found exactly.
#include "setup/scope/TimeBase.h"

#include "setup/model/DriveFamily.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using scope::TimeBase;

TEST(ScopeTables, EveryFilledOptionSpansTenDivisionsAndRowsHoldTheirCounts)
{
    const int counts[scope::kTimeDivCount] = {2, 2, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    for (const scope::OptionTable* table : {&scope::SampleOptionsBase62, &scope::SampleOptionsBase50}) {
        for (int row = 0; row < scope::kTimeDivCount; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(scope::FilledOptions(row), counts[row]);
            const double div = scope::TimeDivMilliseconds(scope::TimeDivNames[static_cast<size_t>(row)]);
            for (int entry = 0; entry < scope::kOptionsPerRow; ++entry) {
                const std::string_view text = (*table)[static_cast<size_t>(row)][static_cast<size_t>(entry)];
                if (entry >= counts[row]) {
                    EXPECT_TRUE(text.empty()) << text;
                    continue;
                }
                std::optional<scope::SampleOption> option = scope::ParseSampleOption(text);
                ASSERT_TRUE(option) << text;
                EXPECT_TRUE(scope::SamePeriod(option->samples * option->periodMs, 10 * div)) << text;
            }
        }
    }
    EXPECT_EQ(scope::TimeDivNames[1], "250 \xB5s");
    EXPECT_EQ(scope::SampleOptionsBase50[0][0], "20 x 50 \xB5s");
    EXPECT_EQ(scope::SampleOptionsBase62[0][0], "16 x 62.5 \xB5s");
}

TEST(ScopeTables, UnitsAreFoundInTableOrder)
{
    const struct {
        const char* text;
        int unit;
    } cases[] = {{"50 x 1 s", 2}, {"40 x 5 ms", 1}, {"800 x 62.5 \xB5s", 0}, {"3 m", 3}, {"2 h", 4}, {"12", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(scope::FindUnitIndex(c.text), c.unit) << c.text;
    EXPECT_DOUBLE_EQ(scope::ToMilliseconds(0, 62.5), 0.0625);
    EXPECT_DOUBLE_EQ(scope::ToMilliseconds(3, 2), 120000);
    EXPECT_DOUBLE_EQ(scope::FromMilliseconds(2, 2500), 2.5);
    EXPECT_DOUBLE_EQ(scope::ToMilliseconds(7, 5), 5);
}

TEST(TimeBase, StoredPairsSelectFilledEntriesOnly)
{
    const struct {
        int family;
        const char* stored;
        int index;
        int option;
        int samples;
        double period;
        double timePerDivision;
    } cases[] = {
        {FamilyKEL, "0,0", 0, 0, 16, 0.0625, 0.1},
        {FamilyGRU, "0,0", 0, 0, 20, 0.05, 0.1},
        {FamilyGRU, "0,1", 0, 1, 10, 0.1, 0.1},
        {FamilyKEL, "9,2", 9, 2, 200, 5.0, 100.0},
        {FamilyKEL, "17,4", 17, 4, 50, 10000.0, 50000.0},
        {FamilyKEL, "18,1", 0, 1, 8, 0.125, 0.1},
        {FamilyKEL, "-1,1", 0, 1, 8, 0.125, 0.1},
        {FamilyKEL, "3,7", 3, 0, 160, 0.0625, 1.0},
        // Options past a row's filled entries are its last one, so no
        // capture of 0 samples or period 0 is asked of the drive.
        {FamilyKEL, "0,4", 0, 1, 8, 0.125, 0.1},
        {FamilyKEL, "3,3", 3, 2, 40, 0.25, 1.0},
        {FamilyGRU, "4,4", 4, 3, 40, 0.5, 2.0},
        {FamilyKEL, "", 0, 0, 16, 0.0625, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " family " + std::to_string(c.family));
        TimeBase base(c.family);
        base.SetTimeBaseText(c.stored);
        base.ApplyTimeBase();
        EXPECT_EQ(base.timeDivIndex, c.index);
        EXPECT_EQ(base.OptionOf(c.index), c.option);
        EXPECT_EQ(base.samples, c.samples);
        EXPECT_DOUBLE_EQ(base.period, c.period);
        EXPECT_DOUBLE_EQ(base.timePerDivision, c.timePerDivision);
        EXPECT_EQ(base.appliedIndex, c.index);
        EXPECT_EQ(base.TimeBaseText(), std::to_string(c.index) + "," + std::to_string(c.option));
    }
}

TEST(TimeBase, DefaultsStepsAndTheFreeTimeBase)
{
    TimeBase base;
    EXPECT_EQ(base.OptionOf(3), 1);
    EXPECT_EQ(base.OptionOf(4), 2);
    base.timeDivIndex = 9;
    base.ApplyTimeBase();
    EXPECT_EQ(base.samples, 200);
    EXPECT_DOUBLE_EQ(base.period, 5.0);
    base.timeDivIndex = 17;
    base.StepTimeDiv(true);
    EXPECT_EQ(base.timeDivIndex, 17);
    base.timeDivIndex = 0;
    base.StepTimeDiv(false);
    EXPECT_EQ(base.timeDivIndex, 0);

    EXPECT_FALSE(base.SetFreeTimeBase(0, 1.0));
    EXPECT_FALSE(base.SetFreeTimeBase(scope::kMaxFreeSamples + 1, 1.0));
    EXPECT_FALSE(base.SetFreeTimeBase(10, 0.0));
    EXPECT_FALSE(base.SetFreeTimeBase(10, std::nan("")));
    EXPECT_TRUE(base.tableMode);
    ASSERT_TRUE(base.SetFreeTimeBase(300, 0.5));
    EXPECT_FALSE(base.tableMode);
    EXPECT_DOUBLE_EQ(base.timePerDivision, 15.0);
    // Free mode keeps its own samples when the time base is applied.
    base.ApplyTimeBase();
    EXPECT_EQ(base.samples, 300);
}

TEST(TimeBase, DrivePeriodsAreMatchedExactlyFromTheAppliedEntry)
{
    const struct {
        int family;
        int applied;
        int option;
        const char* jp12;
        int row;  // -1: no match
        int entry;
        const char* text;
    } cases[] = {
        {FamilyKEL, 5, 2, "4", 5, 2, "250 \xB5s"},
        {FamilyKEL, 5, 2, "16", 5, 4, "1 ms"},
        // Sub-millisecond periods are found: 62.5 µs is one base period.
        {FamilyKEL, 3, 0, "1", 3, 0, "62.5 \xB5s"},
        // The search starts at the applied row's option and goes on below.
        {FamilyKEL, 0, 1, "1", 1, 0, "62.5 \xB5s"},
        {FamilyGRU, 0, 0, "2", 0, 1, "100 \xB5s"},
        {FamilyKEL, 17, 0, "16", -1, 0, ""},
        {FamilyKEL, 5, 0, "3", -1, 0, ""},
        {FamilyKEL, 5, 0, "0", -1, 0, ""},
        {FamilyKEL, 9, 0, "16000", 14, 4, "1 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("JP12 ") + c.jp12);
        TimeBase base(c.family);
        base.timeDivIndex = c.applied;
        base.SetOption(c.applied, c.option);
        base.ApplyTimeBase();
        std::optional<TimeBase::PeriodMatch> match = base.FindDrivePeriod(c.jp12);
        if (c.row < 0) {
            EXPECT_FALSE(match);
            continue;
        }
        ASSERT_TRUE(match);
        EXPECT_EQ(match->row, c.row);
        EXPECT_EQ(match->entry, c.entry);
        EXPECT_EQ(match->periodText, c.text);
        base.TakeDrivePeriod(*match);
        EXPECT_EQ(base.timeDivIndex, c.row);
        EXPECT_EQ(base.appliedIndex, c.row);
        EXPECT_EQ(base.OptionOf(c.row), c.entry);
        base.ApplyTimeBase();
        EXPECT_EQ(base.PeriodToRaw(), std::stoi(c.jp12));
    }
}

TEST(TimeBase, ReadSetUpsFindTheirRowAndOption)
{
    const struct {
        int samples;
        double period;
        int index;
        int option;  // of that row
    } cases[] = {
        {1000, 0.5, 8, 0},
        // A drive period of 62.5 µs names its entry.
        {16, 0.0625, 0, 0},
        {800, 0.0625, 5, 0},
        // No option of that count, but a division of that length.
        {25, 0.4, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " x " + std::to_string(c.period));
        TimeBase base;
        base.samples = c.samples;
        base.period = c.period;
        base.ShowReadTimeBase();
        EXPECT_EQ(base.timeDivIndex, c.index);
        EXPECT_EQ(base.OptionOf(c.index), c.option);
    }
    TimeBase base;
    base.timeDivIndex = 4;
    base.samples = 123;
    base.period = 0.4;
    base.ShowReadTimeBase();
    EXPECT_EQ(base.timeDivIndex, 4);

    // The end of phase 0 searches from the applied row.
    TimeBase found;
    EXPECT_EQ(found.FindTimeDivision(800, 1), "5 ms");
    EXPECT_EQ(found.timeDivIndex, 5);
    EXPECT_DOUBLE_EQ(found.timePerDivision, 5.0);
    EXPECT_EQ(found.FindTimeDivision(801, 1), "");
    TimeBase gru(FamilyGRU);
    EXPECT_EQ(gru.FindTimeDivision(1000, 1), "5 ms");
}

TEST(TimeBase, DrivePeriodFloorsAndRollDivisions)
{
    const struct {
        int family;
        double raw;
        double ms;
    } periods[] = {{FamilyKEL, 1, 0.0625}, {FamilyZAL, 1, 0.25}, {FamilyUJZAL, 2, 0.25},
                   {FamilyGRU, 1, 0.05},   {FamilyGRU, 0, 0.05}, {FamilyKEL, 80, 5.0}};
    for (const auto& p : periods)
        EXPECT_DOUBLE_EQ(TimeBase(p.family).RawToPeriod(p.raw), p.ms) << p.family << " " << p.raw;

    const struct {
        int index;
        bool roll;
    } divisions[] = {{10, false}, {11, true}, {12, true}, {17, true}, {8, false}, {0, false}};
    for (const auto& d : divisions) {
        TimeBase base;
        base.timeDivIndex = d.index;
        EXPECT_EQ(base.IsRollDivision(), d.roll) << base.TimeDivText();
    }
}

}  // namespace
