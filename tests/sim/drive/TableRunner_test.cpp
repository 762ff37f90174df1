// The simulated BEX drive runs its positioning table: what the monitor and
// the control panel see through RG1-RG4, LV13-LV21, PC150 and the position
// variables as the clock moves on.
#include "sim/drive/DriveModel.h"
#include "sim/drive/DriveTableRunner.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using drivesim::BlockWords;
using drivesim::DriveModel;
using drivesim::kBlockRunMs;
using drivesim::Status;

namespace {

constexpr int kEnd = 254;

// A block's register image as the drive keeps it.
BlockWords Block(int mode, int32_t position, int next, int loop = 1, int jump = 0, uint32_t velocity = 100)
{
    BlockWords w{};
    w[1] = static_cast<uint16_t>(mode);
    w[2] = static_cast<uint16_t>(static_cast<uint32_t>(position) >> 16);
    w[3] = static_cast<uint16_t>(static_cast<uint32_t>(position) & 0xFFFF);
    w[4] = static_cast<uint16_t>(velocity >> 16);
    w[5] = static_cast<uint16_t>(velocity & 0xFFFF);
    w[6] = 0x0102;
    w[10] = static_cast<uint16_t>(loop);
    w[11] = static_cast<uint16_t>((jump << 8) | next);
    return w;
}

class TableRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model_ = simtest::Model(simtest::Profile("bex"), &clock_);
        ASSERT_TRUE(model_);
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
    void Pulse(const std::string& name)
    {
        Write(name, "1");
        Write(name, "0");
    }
    // RG3 after each of count block runs.
    std::vector<std::string> Blocks(int count)
    {
        std::vector<std::string> seen;
        for (int n = 0; n < count; ++n) {
            seen.push_back(Read("RG3"));
            clock_.Advance(kBlockRunMs);
        }
        return seen;
    }

    win::FakeClock clock_{0, 100000};
    std::unique_ptr<DriveModel> model_;
};

TEST_F(TableRunnerTest, StartRunsTheBlocksInTurnToTheEnd)
{
    model_->SetTableBlock(0, Block(1, 20000, 2));
    model_->SetTableBlock(1, Block(2, -5000, 5, 2));  // twice
    model_->SetTableBlock(4, Block(1, 0, kEnd));
    EXPECT_EQ(Read("RG3"), "0");
    Pulse("LV15");  // manual mode: nothing
    EXPECT_EQ(Read("RG3"), "0");
    Write("LV13", "1");
    Pulse("LV15");
    EXPECT_EQ(Blocks(5), (std::vector<std::string>{"1", "2", "2", "5", "0"}));
    EXPECT_EQ(Read("PV51"), "0");
    EXPECT_EQ(Read("PC150"), "0");
}

TEST_F(TableRunnerTest, PositionAndDistancesDuringABlock)
{
    model_->SetTableBlock(0, Block(1, 40000, kEnd, 1, 0, 1234));
    Write("LV13", "1");
    Pulse("LV15");
    clock_.Advance(kBlockRunMs / 4);
    EXPECT_EQ(Read("PV51"), "10000");
    EXPECT_EQ(Read("PV53"), "10000");
    EXPECT_EQ(Read("LV35"), "40000");
    EXPECT_EQ(Read("LV36"), "10000");
    EXPECT_EQ(Read("LV158"), "40000");
    EXPECT_EQ(Read("LV159"), "1234");
    clock_.Advance(kBlockRunMs);
    EXPECT_EQ(Read("PV51"), "40000");
    EXPECT_EQ(Read("RG3"), "0");
}

TEST_F(TableRunnerTest, StartBlockStopAndReset)
{
    for (int n = 0; n < 4; ++n)
        model_->SetTableBlock(n, Block(5, 0, n + 2));
    model_->SetTableBlock(4, Block(5, 0, 1));
    Write("LV13", "1");
    Write("RG4", "3");
    Pulse("LV15");
    EXPECT_EQ(Read("RG3"), "3");
    Pulse("LV16");  // stops when the running block ends
    EXPECT_EQ(Read("RG3"), "3");
    clock_.Advance(kBlockRunMs);
    EXPECT_EQ(Read("RG3"), "0");
    Pulse("LV15");
    clock_.Advance(kBlockRunMs);
    EXPECT_EQ(Read("RG3"), "4");
    Pulse("LV17");  // at once
    EXPECT_EQ(Read("RG3"), "0");
    Write("RG4", "0");  // no block: the first
    Pulse("LV15");
    EXPECT_EQ(Read("RG3"), "1");
}

TEST_F(TableRunnerTest, BlockByBlockWaitsForEachStep)
{
    model_->SetTableBlock(0, Block(5, 0, 2));
    model_->SetTableBlock(1, Block(5, 0, 3));
    model_->SetTableBlock(2, Block(5, 0, kEnd));
    Write("LV13", "1");
    Write("LV14", "1");
    Pulse("LV15");
    clock_.Advance(3 * kBlockRunMs);
    EXPECT_EQ(Read("RG3"), "2");  // waiting to run block 2
    clock_.Advance(3 * kBlockRunMs);
    EXPECT_EQ(Read("RG3"), "2");
    Pulse("LV18");
    clock_.Advance(kBlockRunMs);
    EXPECT_EQ(Read("RG3"), "3");
    Pulse("LV15");
    clock_.Advance(kBlockRunMs);
    EXPECT_EQ(Read("RG3"), "0");
}

TEST_F(TableRunnerTest, ContinuousCycleRunsUntilStoppedOrItsCount)
{
    model_->SetTableBlock(0, Block(5, 0, 2));
    model_->SetTableBlock(1, Block(5, 0, kEnd));
    Write("PC150", "3");
    EXPECT_EQ(Read("PC150"), "3");
    EXPECT_EQ(Blocks(5), (std::vector<std::string>{"1", "2", "1", "2", "1"}));
    Write("PC150", "0");
    EXPECT_EQ(Read("PC150"), "0");
    EXPECT_EQ(Read("RG3"), "0");
    EXPECT_EQ(model_->Write("PC150", "1"), Status::ValueRefused);

    Write("LP23", "2");
    Write("PC150", "3");
    EXPECT_EQ(Blocks(5), (std::vector<std::string>{"1", "2", "1", "2", "0"}));
    EXPECT_EQ(Read("PC150"), "0");
}

TEST_F(TableRunnerTest, PieceCounterAndConditionalJump)
{
    // Block 1 counts and jumps to block 3 at the second piece.
    model_->SetTableBlock(0, Block(5, 0, 2, 1, 3));
    model_->SetTableBlock(1, Block(5, 0, 1));
    model_->SetTableBlock(2, Block(5, 0, kEnd));
    Write("RG1", "2");
    Write("LV13", "1");
    Pulse("LV15");
    EXPECT_EQ(Blocks(5), (std::vector<std::string>{"1", "2", "1", "3", "0"}));
    EXPECT_EQ(Read("RG2"), "2");
}

TEST_F(TableRunnerTest, AnUnusedSuccessorStopsTheTable)
{
    model_->SetTableBlock(0, Block(5, 0, 9));
    Write("LV13", "1");
    Pulse("LV15");
    EXPECT_EQ(Blocks(2), (std::vector<std::string>{"1", "0"}));
    // Neither does an unused start block start anything.
    Write("RG4", "50");
    Pulse("LV15");
    EXPECT_EQ(Read("RG3"), "0");
}

TEST_F(TableRunnerTest, JogInManualMode)
{
    Write("LV20", "1");  // hold: moves while it is 1
    clock_.Advance(1000);
    EXPECT_EQ(Read("PV51"), std::to_string(drivesim::kJogUnitsPerSecond));
    Write("LV20", "0");
    clock_.Advance(1000);
    EXPECT_EQ(Read("PV51"), std::to_string(drivesim::kJogUnitsPerSecond));
    Write("LV19", "1");  // step: one increment per press
    Pulse("LV21");
    Pulse("LV21");
    clock_.Advance(1000);
    EXPECT_EQ(Read("PV51"), std::to_string(drivesim::kJogUnitsPerSecond - 2 * drivesim::kJogStep));
    Write("PC148", "3");  // homing
    clock_.Advance(1000);
    EXPECT_EQ(Read("PC148"), "0");
    EXPECT_EQ(Read("PV51"), "0");
}

TEST_F(TableRunnerTest, ARestartStopsTheTable)
{
    model_->SetTableBlock(0, Block(5, 0, 1));
    Write("PC150", "3");
    EXPECT_EQ(Read("RG3"), "1");
    Write("GV11", "3");
    clock_.Advance(10000);
    EXPECT_EQ(Read("RG3"), "0");
    EXPECT_EQ(Read("PC150"), "0");
}

}  // namespace
