// The simulated drive's recorder on the drive's clock: a capture waits for
// its trigger (source, bit, level, edge) and keeps its pre-trigger samples
// in a circular buffer; 32-bit samples when the drive takes them; a refused
// start leaves a period it takes; roll mode streams the new samples and
// reports an overflow; the profile's [Scope] keys.
#include "sim/drive/ScopeRecorder.h"

#include "platform/win/numbers.h"
#include "setup/model/DriveFamily.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using drivesim::DriveModel;
using drivesim::ScopeRecorder;
using drivesim::Status;

class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() : clock(0, 1007), model(simtest::Model(simtest::Profile("kel-axis"), &clock)) {}

    void Set(const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [name, value] : values)
            ASSERT_EQ(model->Write(name, value), Status::Done) << name << "=" << value;
    }
    std::string Read(const std::string& name)
    {
        std::string value;
        EXPECT_EQ(model->Read(name, value), Status::Done) << name;
        return value;
    }
    // One buffer as the drive gives it, in time order from JV16, as words.
    std::vector<int64_t> Samples(const std::string& name, bool wide, bool isSigned)
    {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(model->ReadDomain(name, bytes), Status::Done);
        std::vector<int64_t> words;
        const size_t size = wide ? 4 : 2;
        for (size_t at = 0; at + size <= bytes.size(); at += size) {
            uint32_t low = (uint32_t{bytes[at]} << 8) | bytes[at + 1];
            uint32_t word = low;
            if (wide)
                word = low | (((uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]) << 16);
            if (!isSigned)
                words.push_back(word);
            else
                words.push_back(wide ? int64_t{static_cast<int32_t>(word)} : int64_t{static_cast<int16_t>(word)});
        }
        const size_t start = static_cast<size_t>(std::stoi(Read("JV16")));
        std::rotate(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(start), words.end());
        return words;
    }

    win::FakeClock clock;
    std::unique_ptr<DriveModel> model;
};

TEST_F(RecorderTest, ACaptureKeepsItsPreTriggerSamplesAroundTheEdge)
{
    const struct {
        const char* name;
        const char* mode;
        const char* level;
        int direction;  // 1 rises, -1 falls, 0 either
    } cases[] = {{"up through 0", "0", "0", 1}, {"down through 1000", "1", "1000", -1},
                 {"auto crossing", "2", "-500", 0}};
    // Stopped before any start.
    EXPECT_EQ(Read("JV11"), "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set({{"JP1", "SV2"}, {"JP2", "CV3"}, {"JP5", "0"}, {"JP6", "0"}, {"JP9", "100"}, {"JP12", "16"},
             {"JP13", c.level}, {"JP14", "20"}, {"JP15", c.mode}, {"JP18", "-1"}, {"JP19", "1"}});
        Set({{"JV10", "1"}});
        EXPECT_EQ(Read("JV10"), "0");
        EXPECT_EQ(Read("JV11"), "0");
        clock.Advance(300);
        ASSERT_EQ(Read("JV11"), "1");
        const std::vector<int64_t> samples = Samples("JV5", false, true);
        ASSERT_EQ(samples.size(), 100u);
        const int64_t level = std::stoi(c.level);
        // Sample 20 of the capture is the first past the level.
        if (c.direction > 0) {
            EXPECT_LT(samples[19], level);
            EXPECT_GE(samples[20], level);
        } else if (c.direction < 0) {
            EXPECT_GT(samples[19], level);
            EXPECT_LE(samples[20], level);
        } else {
            EXPECT_NE(samples[19] < level, samples[20] < level);
        }
        // The oldest sample of the circular buffer is the first of the capture.
        const int64_t trigger = model->Recorder().TriggerIndex();
        EXPECT_EQ(Read("JV16"), std::to_string((trigger - 20) % 100));
        if (c.direction > 0) {
            EXPECT_NE(Read("JV16"), "0");
        }
        clock.Advance(17);
    }
}

TEST_F(RecorderTest, WithoutAnEdgeUpAndDownWaitAndAutoTriggersByItself)
{
    // GV4 follows no signal: it keeps its value, so no edge ever comes.
    Set({{"JP1", "GV4"}, {"JP2", ""}, {"JP9", "100"}, {"JP12", "16"}, {"JP13", "5"}, {"JP14", "10"},
         {"JP18", "-1"}, {"JP19", "1"}});
    for (const char* mode : {"0", "1"}) {
        Set({{"JP15", mode}, {"JV10", "1"}});
        clock.Advance(5000);
        EXPECT_EQ(Read("JV11"), "0") << mode;
    }
    Set({{"JP15", "2"}, {"JV10", "1"}});
    clock.Advance(105);
    EXPECT_EQ(Read("JV11"), "0");
    clock.Advance(110);
    EXPECT_EQ(Read("JV11"), "1");
    // Stopped by writing 0.
    Set({{"JV10", "0"}});
    EXPECT_EQ(Read("JV11"), "2");
}

TEST_F(RecorderTest, DigitalTriggersAndWideSamples)
{
    // Bit 2 of a count that steps every 5 ms rises every 40 ms.
    Set({{"JP1", "CV3"}, {"JP2", "DV3"}, {"JP5", "0"}, {"JP6", "16384"}, {"JP9", "200"}, {"JP12", "16"},
         {"JP20", "0"}, {"JP14", "50"}, {"JP15", "0"}, {"JP18", "2"}, {"JP19", "1"}, {"JV10", "1"}});
    clock.Advance(500);
    ASSERT_EQ(Read("JV11"), "16385");
    const std::vector<int64_t> bits = Samples("JV5", true, false);
    ASSERT_EQ(bits.size(), 200u);
    EXPECT_EQ((bits[99] >> 2) & 1, 0);
    EXPECT_EQ((bits[100] >> 2) & 1, 1);
    // DV3 counts from 3e9 each millisecond: unsigned 32-bit words above 2^31.
    const std::vector<int64_t> counts = Samples("JV6", true, false);
    EXPECT_GT(counts[0], int64_t{1} << 31);
    EXPECT_EQ(counts[199] - counts[0], 199);

    // A drive that takes no 32-bit samples refuses bit 14.
    drivesim::RecorderProfile narrow = model->Recorder().Profile();
    narrow.wide = false;
    model->Recorder().SetProfile(narrow);
    EXPECT_EQ(model->Write("JP5", "16384"), Status::ValueRefused);
    EXPECT_EQ(Read("JP5"), "0");
    EXPECT_EQ(model->Write("JP5", "7"), Status::Done);
}

TEST_F(RecorderTest, ARefusedStartLeavesAPeriodTheDriveTakes)
{
    drivesim::RecorderProfile slow = model->Recorder().Profile();
    slow.minimumPeriod = 4;
    model->Recorder().SetProfile(slow);
    Set({{"JP1", "SV2"}, {"JP9", "100"}, {"JP12", "1"}, {"JV10", "1"}});
    EXPECT_EQ(Read("JV10"), "1");
    EXPECT_EQ(Read("JP12"), "4");
    EXPECT_EQ(Read("JV11"), "2");
    Set({{"JV10", "1"}});
    EXPECT_EQ(Read("JV10"), "0");
    EXPECT_EQ(Read("JV11"), "0");
    EXPECT_EQ(model->Write("JV10", "2"), Status::ValueRefused);
}

TEST_F(RecorderTest, RollModeStreamsNewSamplesAndReportsAnOverflow)
{
    Set({{"JP1", "CV3"}, {"JP2", "SV2"}, {"JP5", "0"}, {"JP6", "0"}, {"JP9", "100"}, {"JP12", "16"},
         {"JP15", "3"}, {"JV10", "1"}});
    clock.Advance(10);
    std::vector<uint8_t> first;
    ASSERT_EQ(model->ReadDomain("JV5", first), Status::Done);
    // Sample 0, then the ten new ones.
    EXPECT_EQ(first.size(), 22u);
    std::vector<uint8_t> none;
    model->ReadDomain("JV5", none);
    EXPECT_TRUE(none.empty());
    clock.Advance(5);
    std::vector<uint8_t> next;
    model->ReadDomain("JV5", next);
    ASSERT_EQ(next.size(), 12u);
    // The leading sample repeats the last one delivered.
    EXPECT_EQ(std::vector<uint8_t>(next.begin(), next.begin() + 2), std::vector<uint8_t>(first.end() - 2, first.end()));
    // One snapshot for every chunk of one read.
    std::vector<uint8_t> chunk;
    model->ReadDomain("JV5", chunk, 4);
    EXPECT_EQ(chunk, next);
    EXPECT_EQ(Read("JV11"), "0");
    clock.Advance(200);
    EXPECT_EQ(Read("JV11"), "3");
    std::vector<uint8_t> newest;
    model->ReadDomain("JV5", newest);
    EXPECT_EQ(newest.size(), 202u);
    Set({{"JV10", "1"}});
    EXPECT_EQ(Read("JV11"), "0");
}

TEST(RecorderProfile, KeysAndSignals)
{
    const struct {
        const char* key;
        const char* value;
        bool taken;
    } keys[] = {
        {"Wide", "0", true},           {"Wide", "2", false},          {"MinimumPeriod", "4", true},
        {"MinimumPeriod", "0", false}, {"Signal.SV2", "sine 10 5", true}, {"Signal.SV2", "sine 10 0", false},
        {"Signal.CV3", "count 5 7", true}, {"Signal.CV3", "count 0", false}, {"Signal.X", "constant 3", true},
        {"Signal.X", "constant x", false}, {"Signal.", "count 1", false}, {"Level", "1", false},
        {"Signal.X", "square 1 1", false},
    };
    for (const auto& k : keys) {
        drivesim::RecorderProfile profile;
        EXPECT_EQ(drivesim::SetRecorderKey(profile, k.key, k.value), k.taken) << k.key << "=" << k.value;
    }
    EXPECT_EQ(drivesim::SignalValue(*drivesim::ParseSignal("count 5 7"), 12), 9);
    EXPECT_EQ(drivesim::SignalValue(*drivesim::ParseSignal("sine 10 40"), 10), 10);
    EXPECT_EQ(drivesim::SignalValue(*drivesim::ParseSignal("constant -3"), 99), -3);

    testsupport::TempDir folder;
    const std::string path = folder.Write("bad.ini", "[Drive]\nGV2=V06.02 AXIS\nGP5=0602\n[Scope]\nWide=yes\n");
    std::string error;
    EXPECT_FALSE(drivesim::LoadDriveProfile(path, &error));
    EXPECT_NE(error.find("[Scope] Wide"), std::string::npos) << error;
}

TEST(RecorderOnPowerSupplies, BuffersAreVariablesOfFourDigitsASample)
{
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.family = FamilyZAL;
    win::FakeClock clock(0, 0);
    std::unique_ptr<DriveModel> model = simtest::Model(profile, &clock);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"JP1", "CV3"}, {"JP9", "100"}, {"JP12", "16"}, {"JP14", "0"}, {"JP15", "2"}, {"JV10", "1"}})
        ASSERT_EQ(model->Write(name, value), Status::Done) << name;
    clock.Advance(300);
    std::string text;
    ASSERT_EQ(model->Read("JV5", text), Status::Done);
    EXPECT_EQ(text.size(), 400u);
    // More than a value holds is refused.
    ASSERT_EQ(model->Write("JP9", "300"), Status::Done);
    ASSERT_EQ(model->Write("JV10", "1"), Status::Done);
    clock.Advance(1000);
    EXPECT_EQ(model->Read("JV5", text), Status::ValueRefused);
}

}  // namespace
