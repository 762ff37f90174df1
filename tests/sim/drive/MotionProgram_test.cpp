// The simulated PUX runs its motion program (1.MCC): what the debugger sees
// through LV14-LV18 and LV29-LV31 as the clock moves on.
#include "sim/drive/DriveModel.h"
#include "sim/drive/DriveMotionProgram.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using drivesim::DriveModel;
using drivesim::kLineRunMs;
using drivesim::Status;

namespace {

// Five lines, the third without an instruction.
constexpr const char* kProgram = "HOME\r\nMOVE 10\r\n\r\nWAIT 5\r\nEND\r\n";

class MotionProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model_ = simtest::Model(simtest::Profile("pux"), &clock_);
        ASSERT_TRUE(model_);
        ASSERT_EQ(model_->StoreFile("1.MCC", kProgram), Status::Done);
    }

    std::string Read(const std::string& name)
    {
        std::string value;
        EXPECT_EQ(model_->Read(name, value), Status::Done) << name;
        return value;
    }
    void Write(const std::string& name, const std::string& value)
    {
        EXPECT_EQ(model_->Write(name, value), Status::Done) << name << "=" << value;
    }
    // As the program pulses: 0, then 1.
    void Pulse(const std::string& name)
    {
        Write(name, "0");
        Write(name, "1");
    }
    std::string Breakpoint(const std::string& command)
    {
        Write("LV29", command);
        return Read("LV29");
    }

    win::FakeClock clock_{0, 100000};
    std::unique_ptr<DriveModel> model_;
};

TEST_F(MotionProgramTest, RunsLineByLineToTheEndContinuously)
{
    Write("LV14", "0");
    EXPECT_EQ(Read("LV30"), "0");
    EXPECT_EQ(Read("LV31"), "1");
    Pulse("LV15");
    EXPECT_EQ(Read("LV30"), "1");
    clock_.Advance(kLineRunMs);
    EXPECT_EQ(Read("LV31"), "2");
    clock_.Advance(kLineRunMs * 3);
    EXPECT_EQ(Read("LV31"), "5");
    EXPECT_EQ(Read("LV30"), "1");
    clock_.Advance(kLineRunMs);
    EXPECT_EQ(Read("LV30"), "0");
    EXPECT_EQ(Read("LV31"), "-1");
    // The next run starts at line 1 again.
    Pulse("LV15");
    EXPECT_EQ(Read("LV31"), "1");
    EXPECT_EQ(Read("LV30"), "1");
}

TEST_F(MotionProgramTest, LineModesStopAfterOneLine)
{
    for (const char* mode : {"1", "2"}) {
        Pulse("LV17");
        Write("LV14", mode);
        Pulse("LV15");
        clock_.Advance(kLineRunMs * 3);
        EXPECT_EQ(Read("LV30"), "0") << mode;
        EXPECT_EQ(Read("LV31"), "2") << mode;
    }
}

TEST_F(MotionProgramTest, BreakpointsStopBeforeTheirLine)
{
    EXPECT_EQ(Breakpoint("000100010004"), "000100010004");
    Write("LV14", "0");
    Pulse("LV15");
    clock_.Advance(kLineRunMs * 10);
    EXPECT_EQ(Read("LV30"), "0");
    EXPECT_EQ(Read("LV31"), "4");
    // Run on from the breakpoint: it executes the line and goes on.
    Pulse("LV15");
    clock_.Advance(kLineRunMs * 10);
    EXPECT_EQ(Read("LV31"), "-1");
}

TEST_F(MotionProgramTest, RunToLineSlotIsFreedWhenReached)
{
    EXPECT_EQ(Breakpoint("000100000002"), "000100000002");
    Write("LV14", "0");
    Pulse("LV15");
    clock_.Advance(kLineRunMs * 10);
    EXPECT_EQ(Read("LV31"), "2");
    const std::string list = Breakpoint("000200000000");
    ASSERT_EQ(list.size(), 108u);
    EXPECT_EQ(list.substr(0, 12), "000000000000");
}

TEST_F(MotionProgramTest, BreakpointRepliesAndList)
{
    EXPECT_EQ(Breakpoint("000100030005"), "000100030005");
    EXPECT_EQ(Breakpoint("000100010003"), drivesim::kBreakpointNoInstruction);
    EXPECT_EQ(Breakpoint("000100010009"), drivesim::kBreakpointOutside);
    EXPECT_EQ(Breakpoint("000100090001"), drivesim::kBreakpointBadCommand);
    EXPECT_EQ(Breakpoint("00010001"), drivesim::kBreakpointBadCommand);
    const std::string list = Breakpoint("000200000000");
    ASSERT_EQ(list.size(), 108u);
    EXPECT_EQ(list.substr(36, 12), "000100030005");
    EXPECT_EQ(list.substr(12, 12), "000000010000");
    EXPECT_EQ(Breakpoint("000000030005"), "000000030000");
    EXPECT_EQ(Breakpoint("000200000000").substr(36, 12), "000000030000");
}

TEST_F(MotionProgramTest, HaltAbortAndReset)
{
    Write("LV14", "0");
    Pulse("LV15");
    clock_.Advance(kLineRunMs / 2);
    Pulse("LV16");  // the running line ends, then it stops
    EXPECT_EQ(Read("LV30"), "1");
    clock_.Advance(kLineRunMs);
    EXPECT_EQ(Read("LV30"), "0");
    EXPECT_EQ(Read("LV31"), "2");

    Pulse("LV15");
    Pulse("LV18");
    EXPECT_EQ(Read("LV30"), "0");
    EXPECT_EQ(Read("LV31"), "2");

    ASSERT_EQ(model_->SetValue("LV28", "1410"), Status::Done);
    Pulse("LV17");
    EXPECT_EQ(Read("LV31"), "1");
    EXPECT_EQ(Read("LV28"), "0");
}

TEST_F(MotionProgramTest, ANewProgramStartsOver)
{
    Breakpoint("000100010002");
    Write("LV14", "0");
    Pulse("LV15");
    ASSERT_EQ(model_->StoreFile("1.MCC", "A\nB\n"), Status::Done);
    EXPECT_EQ(Read("LV30"), "0");
    EXPECT_EQ(Read("LV31"), "1");
    EXPECT_EQ(Breakpoint("000200000000").substr(12, 12), "000000010000");
}

TEST(MotionProgramDrive, DrivesWithoutAProgramKeepTheTableVariables)
{
    win::FakeClock clock{0, 100000};
    auto model = simtest::Model(simtest::Profile("bex"), &clock);
    ASSERT_TRUE(model);
    std::string value;
    ASSERT_EQ(model->Write("LV29", "000200000000"), Status::Done);
    ASSERT_EQ(model->Read("LV29", value), Status::Done);
    EXPECT_EQ(value, "000200000000");  // a plain value, no reply
}

}  // namespace
