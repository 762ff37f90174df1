// Each fault switch, injected by name into a drive reached through the
// library's client over an in-process line: the call gives the fault's code,
// nothing hangs, and with the switch off again the next call works.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"
#include "platform/vcom/NativeClient.h"
#include "sim/drive/DriveFaults.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

using namespace vcom;
using drivesim::DriveFaults;

namespace {

struct FaultCase {
    const char* name;  // the switch, as profiles and the control API name it
    std::function<void(DriveFaults&)> set;
    // The call under the fault, with the client of a line at 57600.
    std::function<int(native::NativeClient&)> call;
    int code;
    std::function<void(const drivesim::SimulatorCounters&)> check;
};

int ReadGv2(native::NativeClient& client)
{
    std::string value;
    int code = client.ReadVar("GV2", value);
    if (code == kOk && value != "V06.02 AXIS")
        return kBadFrame;
    return code;
}

int ReadParameterFile(native::NativeClient& client)
{
    std::vector<uint8_t> content;
    std::string taken;
    return client.ReadFile("1.PAR", content, taken, {});
}

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, GiveTheirCodeAndGoAwayWhenSwitchedOff)
{
    const FaultCase& c = GetParam();
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("kel-axis"));
    ASSERT_TRUE(sim);
    simtest::PeerLine line(sim, 57600);
    native::NativeClient client(*line.transport, 1);

    DriveFaults faults;
    c.set(faults);
    sim->SetFaults(faults);
    EXPECT_EQ(c.call(client), c.code) << c.name;
    if (c.check)
        c.check(sim->Counters());

    sim->SetFaults({});
    // A line the drive hung up is opened again, as the library does.
    ASSERT_EQ(line.transport->Open(57600, {}), TransportError::Ok);
    EXPECT_EQ(c.call(client), kOk) << c.name << ", switched off";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, Faults,
    ::testing::Values(FaultCase{"SilentBauds", [](DriveFaults& f) { f.silentBauds = {57600}; }, ReadGv2, kNoAnswer,
                                [](const auto& n) { EXPECT_GT(n.deafBytes, 0u); }},
                      FaultCase{"SilentAfterFrames", [](DriveFaults& f) { f.silentAfterFrames = 2; },
                                [](native::NativeClient& client) {
                                    EXPECT_EQ(ReadGv2(client), kOk);
                                    EXPECT_EQ(ReadGv2(client), kOk);
                                    return ReadGv2(client);
                                },
                                kNoAnswer, [](const auto& n) { EXPECT_EQ(n.answers, 2u); }},
                      FaultCase{"IgnoreFirstAttempts", [](DriveFaults& f) { f.ignoreFirstAttempts = 1; }, ReadGv2, kOk,
                                [](const auto& n) {
                                    EXPECT_EQ(n.ignored, 1u);
                                    EXPECT_EQ(n.answers, 1u);
                                }},
                      FaultCase{"IgnoreFirstAttempts every request", [](DriveFaults& f) { f.ignoreFirstAttempts = -1; },
                                [](native::NativeClient& client) {
                                    EXPECT_EQ(ReadGv2(client), kOk);
                                    return ReadGv2(client);
                                },
                                kOk, [](const auto& n) { EXPECT_EQ(n.ignored, 2u); }},
                      // The command's answer is lost; its retry is answered from the
                      // drive's memory, so the command is not started a second time
                      // (which would be refused as busy).
                      FaultCase{"LoseFirstAnswers", [](DriveFaults& f) { f.loseFirstAnswers = 1; },
                                [](native::NativeClient& client) {
                                    int code = client.WriteVar("GC5", "3");
                                    EXPECT_EQ(client.WriteVar("GC5", "0"), kOk);
                                    return code;
                                },
                                kOk, [](const auto& n) { EXPECT_EQ(n.lostAnswers, 1u); }},
                      // Every attempt's answer is lost, the write done all the same,
                      // once: the drive holds the value the client was never told of.
                      FaultCase{"LoseAnswers", [](DriveFaults& f) { f.loseAnswers = vcom::kAttempts; },
                                [](native::NativeClient& client) {
                                    const int code = client.WriteVar("AP3", "55");
                                    std::string held;
                                    EXPECT_EQ(client.ReadVar("AP3", held), kOk);
                                    EXPECT_EQ(held, "55");
                                    return code;
                                },
                                kNoAnswer, [](const auto& n) {
                                    EXPECT_EQ(n.lostAnswers, static_cast<uint64_t>(vcom::kAttempts));
                                    EXPECT_EQ(n.answers, 1u);
                                }},
                      // Answers come, but never whole with a right CRC.
                      FaultCase{"CorruptRate", [](DriveFaults& f) { f.corruptRate = 0.5; }, ReadGv2, kBadFrame,
                                [](const auto& n) { EXPECT_GT(n.corruptedBytes, 0u); }},
                      FaultCase{"RefusedNames", [](DriveFaults& f) { f.refusedNames = {"GV2"}; }, ReadGv2, kRefusedName,
                                nullptr},
                      FaultCase{"SlowAnswerMs within the time-out", [](DriveFaults& f) { f.slowAnswerMs = 30; },
                                ReadGv2, kOk, nullptr},
                      FaultCase{"SlowAnswerMs past every attempt", [](DriveFaults& f) { f.slowAnswerMs = 1500; },
                                ReadGv2, kNoAnswer, nullptr},
                      FaultCase{"DropLinkAfterChunks", [](DriveFaults& f) { f.dropLinkAfterChunks = 2; },
                                ReadParameterFile, kPortLost, [](const auto& n) { EXPECT_EQ(n.hangUps, 1u); }}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(FaultSwitches, EveryNameIsKnown)
{
    DriveFaults faults;
    for (std::string_view name : drivesim::kFaultSwitchNames)
        EXPECT_TRUE(drivesim::SetFaultSwitch(faults, name, name == "CorruptRate" ? "0.5" : "1")) << name;
    EXPECT_FALSE(drivesim::SetFaultSwitch(faults, "Sometimes", "1"));
    EXPECT_FALSE(drivesim::SetFaultSwitch(faults, "SilentAfterFrames", "-1"));
    EXPECT_TRUE(drivesim::SetFaultSwitch(faults, "LoseFirstAnswers", "-1"));
    EXPECT_FALSE(drivesim::SetFaultSwitch(faults, "SilentBauds", "0"));
}

TEST(FaultSwitches, FailingCommandsEndWithTheFailedBit)
{
    win::FakeClock clock(0, 100);
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.faults.failingCommands = {"GC1"};
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(profile, &clock);
    simtest::PeerLine line(sim, 57600);
    native::NativeClient client(*line.transport, 1);
    ASSERT_EQ(client.WriteVar("GC1", "3"), kOk);
    std::string status;
    ASSERT_EQ(client.ReadVar("GC1", status), kOk);
    EXPECT_EQ(status, "4");
    clock.Advance(1000);
    ASSERT_EQ(client.ReadVar("GC1", status), kOk);
    EXPECT_EQ(status, "8");
    EXPECT_EQ(client.WriteVar("GC1", "0"), kOk);
}

// The same bytes with the same seed are corrupted the same way, about at
// the rate asked for.
TEST(FaultSwitches, CorruptionFollowsItsRateAndSeed)
{
    auto corrupted = [](uint32_t seed) {
        std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("kel-axis"));
        DriveFaults faults;
        faults.corruptRate = 0.25;
        faults.corruptSeed = seed;
        sim->SetFaults(faults);
        std::unique_ptr<drivesim::DriveLine> line = sim->OpenLine();
        std::vector<uint8_t> request =
            native::EncodeFrame(native::Frame{native::FrameKind::Request, 1, 1, 1, 0, *native::ReadVarRequest("RV7")});
        std::vector<drivesim::Outgoing> out =
            line->Receive(request, drivesim::LineSettings{57600, std::nullopt}, std::chrono::steady_clock::now());
        EXPECT_EQ(out.size(), 1u);
        return std::make_pair(out.empty() ? std::vector<uint8_t>{} : out[0].bytes, sim->Counters().corruptedBytes);
    };
    auto [first, count] = corrupted(5);
    auto [again, countAgain] = corrupted(5);
    EXPECT_EQ(first, again);
    EXPECT_EQ(count, countAgain);
    // 52 bytes at a quarter: far from none and from all.
    EXPECT_GT(count, 3u);
    EXPECT_LT(count, 30u);
    EXPECT_NE(corrupted(6).first, first);
}

// A paced answer is on the line for its line time: right after the request
// nothing of it has arrived, and later all of it has.
TEST(Pacing, AnswersTakeTheirLineTime)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux"));
    sim->SetPacing(true);
    simtest::PeerLine line(sim, 19200);
    std::vector<uint8_t> request =
        native::EncodeFrame(native::Frame{native::FrameKind::Request, 2, 1, 1, 0, *native::ReadVarRequest("RV7")});
    ASSERT_EQ(line.transport->Write(request, 1000), TransportError::Ok);
    // Request and answer need more than 30 ms at 19200 baud.
    uint8_t buffer[256];
    TransportRead early = line.transport->Read(buffer, 0);
    EXPECT_EQ(early.count, 0u);
    native::FrameDecoder decoder(native::FrameKind::Answer);
    for (int i = 0; i < 100 && !decoder.HasFrame(); ++i) {
        TransportRead got = line.transport->Read(buffer, 50);
        decoder.Feed(std::span<const uint8_t>(buffer, got.count));
    }
    std::optional<native::Frame> answer = decoder.Take();
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::string(answer->payload.begin(), answer->payload.end()), "PUX-A1 controller board, encoder feedback");
}

// Paced bytes follow each other closely enough that the library's client,
// which gives a frame up after an inter-frame gap of silence, takes them.
TEST(Pacing, TheLibrarysClientTakesPacedAnswersAndFiles)
{
    drivesim::DriveProfile profile = simtest::Profile("pux");
    for (uint32_t baud : {19200u, 115200u}) {
        profile.bauds = {baud};
        std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(profile);
        sim->SetPacing(true);
        simtest::PeerLine line(sim, baud);
        native::NativeClient client(*line.transport, 2);
        std::string value;
        EXPECT_EQ(client.ReadVar("RV7", value), kOk) << baud;
        if (baud == 115200) {
            std::vector<uint8_t> content;
            std::string taken;
            EXPECT_EQ(client.ReadFile("1.PAR", content, taken, {}), kOk);
            EXPECT_GT(content.size(), 1000u);
        }
    }
}

}  // namespace
