// The drive's digital inputs wired to switches: the input word follows the
// profile's patterns as the drive's clock moves on, a test that sets the word
// takes it over, and [Inputs] keys a drive cannot use are refused by name.
#include "platform/win/clock.h"
#include "sim/drive/DriveInputs.h"
#include "sim/drive/DriveModel.h"
#include "sim/drive/DriveProfile.h"
#include "tests/sim/drive/SimTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using drivesim::DriveModel;
using drivesim::DriveProfile;
using drivesim::InputWiring;
using drivesim::Status;

namespace {

std::string InputWord(DriveModel& model)
{
    std::string value;
    EXPECT_EQ(model.Read("IV10", value), Status::Done);
    return value;
}

DriveProfile WiredKel(std::vector<uint32_t> patterns, uint32_t stepMs)
{
    DriveProfile profile = simtest::Profile("kel-axis");
    profile.inputs.patterns = std::move(patterns);
    profile.inputs.stepMs = stepMs;
    return profile;
}

struct Step {
    uint32_t advanceMs;  // the clock moves on by this much before the read
    const char* word;    // IV10 then
};

TEST(DriveInputs, TheWordFollowsThePatternsAsTheClockSteps)
{
    win::FakeClock clock(0, 5000);  // power-up away from tick 0
    std::unique_ptr<DriveModel> model = simtest::Model(WiredKel({0x1, 0x3, 0x6, 0x0}, 100), &clock);
    ASSERT_TRUE(model);
    const Step steps[] = {
        {0, "1"},     // the first pattern from power-up on
        {99, "1"},    // held to the end of its step
        {1, "3"},     // the next at the step
        {100, "6"},
        {99, "6"},
        {1, "0"},     // the last
        {100, "1"},   // and over again from the first
        {250, "6"},   // a read that skips steps sees the pattern of its time
        {1200, "6"},  // whole rounds later the same
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        clock.Advance(steps[i].advanceMs);
        EXPECT_EQ(InputWord(*model), steps[i].word) << "step " << i;
    }
}

TEST(DriveInputs, WritesAndRestartsLeaveTheWiringAlone)
{
    win::FakeClock clock;
    const std::vector<uint32_t> patterns = {0x5, 0xA, 0x3};
    std::unique_ptr<DriveModel> model = simtest::Model(WiredKel(patterns, 200), &clock);
    ASSERT_TRUE(model);
    // A value written over the line does not move a switch.
    model->Write("IV10", "15");
    EXPECT_EQ(InputWord(*model), "5");
    clock.Advance(200);
    EXPECT_EQ(InputWord(*model), "10");
    // A restart of the drive's software leaves the switches where they are:
    // the patterns still count from power-up.
    clock.Advance(130);
    ASSERT_EQ(model->Write("GV11", "3"), Status::Done);
    std::string status = "4";
    for (int i = 0; i < 1000 && (status != "0" || model->IsRestarting()); ++i) {
        clock.Advance(10);
        model->Read("GV11", status);
    }
    ASSERT_FALSE(model->IsRestarting());
    for (int i = 0; i < 13; ++i) {
        const uint32_t word = patterns[(clock.TickCount() / 200) % patterns.size()];
        EXPECT_EQ(InputWord(*model), std::to_string(word)) << "at " << clock.TickCount();
        clock.Advance(50);
    }
}

TEST(DriveInputs, ATestThatSetsTheWordTakesItOver)
{
    win::FakeClock clock;
    std::unique_ptr<DriveModel> model = simtest::Model(WiredKel({0x1, 0x2}, 100), &clock);
    ASSERT_TRUE(model);
    EXPECT_EQ(InputWord(*model), "1");
    ASSERT_EQ(model->SetValue("IV10", "12"), Status::Done);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(InputWord(*model), "12") << i;
        clock.Advance(100);
    }
    // A refused value takes nothing over.
    std::unique_ptr<DriveModel> other = simtest::Model(WiredKel({0x1, 0x2}, 100), &clock);
    ASSERT_TRUE(other);
    EXPECT_NE(other->SetValue("IV10", "many"), Status::Done);
    clock.Advance(100);
    EXPECT_EQ(InputWord(*other), "2");
}

TEST(DriveInputs, WithoutPatternsTheWordKeepsItsValue)
{
    win::FakeClock clock;
    DriveProfile profile = simtest::Profile("kel-axis");
    profile.inputs = {};
    profile.values.emplace_back("IV10", "9");
    std::unique_ptr<DriveModel> model = simtest::Model(profile, &clock);
    ASSERT_TRUE(model);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(InputWord(*model), "9");
        clock.Advance(1000);
    }
}

TEST(DriveInputs, TheShippedAxisHasSwitchesOnItsInputs)
{
    DriveProfile profile = simtest::Profile("kel-axis");
    ASSERT_TRUE(profile.inputs.Wired());
    win::FakeClock clock;
    std::unique_ptr<DriveModel> model = simtest::Model(profile, &clock);
    ASSERT_TRUE(model);
    std::vector<std::string> seen;
    for (size_t i = 0; i < profile.inputs.patterns.size(); ++i) {
        seen.push_back(InputWord(*model));
        clock.Advance(profile.inputs.stepMs);
    }
    // Every input the patterns use goes on and off.
    uint32_t on = 0;
    uint32_t off = 0;
    for (const std::string& word : seen) {
        const uint32_t bits = static_cast<uint32_t>(std::stoul(word));
        on |= bits;
        off |= ~bits;
    }
    EXPECT_NE(on, 0u);
    EXPECT_EQ(on & off, on);
    EXPECT_EQ(seen.front(), InputWord(*model));  // over again
}

struct KeyCase {
    const char* what;
    const char* key;
    const char* value;
    bool taken;
    std::vector<uint32_t> patterns;  // when taken
    uint32_t stepMs;
};

TEST(DriveInputs, TheProfileKeys)
{
    const KeyCase cases[] = {
        {"commas", "Patterns", "0,1,3,7", true, {0, 1, 3, 7}, 0},
        {"blanks and both cases", "Patterns", " a  B,0x10 ", true, {0xA, 0xB, 0x10}, 0},
        {"one pattern", "Patterns", "f", true, {0xF}, 0},
        {"no pattern", "Patterns", "", false, {}, 0},
        {"no hexadecimal word", "Patterns", "1,g", false, {}, 0},
        {"an empty field is skipped", "Patterns", "1,,2", true, {1, 2}, 0},
        {"beyond 32 bits", "Patterns", "100000000", false, {}, 0},
        {"a negative word", "Patterns", "-1", false, {}, 0},
        {"step", "Step", "250", true, {}, 250},
        {"the longest step", "Step", "3600000", true, {}, 3600000},
        {"a step too long", "Step", "3600001", false, {}, 0},
        {"a zero step", "Step", "0", false, {}, 0},
        {"a step that is no number", "Step", "soon", false, {}, 0},
        {"unknown key", "Period", "100", false, {}, 0},
    };
    for (const KeyCase& c : cases) {
        InputWiring wiring;
        EXPECT_EQ(drivesim::SetInputKey(wiring, c.key, c.value), c.taken) << c.what;
        EXPECT_EQ(wiring.patterns, c.patterns) << c.what;
        EXPECT_EQ(wiring.stepMs, c.stepMs) << c.what;
    }
    InputWiring many;
    std::string words;
    for (size_t i = 0; i <= drivesim::kMaxInputPatterns; ++i)
        words += "1,";
    EXPECT_FALSE(drivesim::SetInputKey(many, "Patterns", words));
    words.resize(words.size() - 2);
    EXPECT_TRUE(drivesim::SetInputKey(many, "Patterns", words));
    EXPECT_EQ(many.patterns.size(), drivesim::kMaxInputPatterns);
}

struct BadInputs {
    const char* what;
    const char* text;
    const char* named;  // in the message
};

TEST(DriveInputs, ProfilesThatCannotWireAreRefusedByName)
{
    const char* head = "[Drive]\nFamily=KEL\nGV2=V06.02 AXIS\nGP5=0602\n";
    const BadInputs cases[] = {
        {"patterns without a step", "[Inputs]\nPatterns=1,2\n", "Patterns"},
        {"a step without patterns", "[Inputs]\nStep=100\n", "Step"},
        {"a bad pattern", "[Inputs]\nPatterns=1,x\nStep=100\n", "Patterns"},
        {"a bad step", "[Inputs]\nPatterns=1\nStep=-5\n", "Step"},
        {"an unknown key", "[Inputs]\nPatterns=1\nStep=5\nBounce=1\n", "Bounce"},
    };
    testsupport::TempDir dir;
    for (const BadInputs& c : cases) {
        std::string error;
        EXPECT_FALSE(drivesim::LoadDriveProfile(dir.Write("bad.ini", std::string(head) + c.text), &error)) << c.what;
        EXPECT_NE(error.find("[Inputs] " + std::string(c.named)), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    std::optional<DriveProfile> good =
        drivesim::LoadDriveProfile(dir.Write("good.ini", std::string(head) + "[Inputs]\nPatterns=3 1\nStep=40\n"), &error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->inputs.patterns, (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(good->inputs.stepMs, 40u);
}

TEST(DriveInputs, APatternTheInputWordCannotHoldStopsTheLoad)
{
    DriveModel::LoadResult loaded = DriveModel::Load(WiredKel({0x1, 0xFFFFFFFF}, 100));
    EXPECT_FALSE(loaded.model);
    EXPECT_NE(loaded.error.find("[Inputs] Patterns: FFFFFFFF"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find("IV10"), std::string::npos) << loaded.error;
}

}  // namespace
