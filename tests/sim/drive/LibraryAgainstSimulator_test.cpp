// The library's entry points against the simulated drive, in process (sim:
// ports) and over a pseudo-terminal, on the native protocol and Modbus RTU.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/PortTransport.h"
#include "platform/vcom/VCom.h"
#include "platform/win/paths.h"
#include "sim/drive/DriveFaults.h"
#include "sim/drive/DrivePeer.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcom;

struct Route {
    const char* name;
    bool overPty;
};

// Port 1 leads to the drive of a profile, in process or over a fresh
// pseudo-terminal served by the same simulated drive.
class SimulatorLink : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        win::SetProgramFolder(home_.Path());
        registry_ = drivesim::SimulatorRegistry::Create(testsupport::SourcePath("sim/profiles"),
                                                        testsupport::SourcePath("data"));
        SetSimulatorPeerFactory(registry_->PeerFactory());
    }

    void TearDown() override
    {
        if (handle_ != 0)
            VCOM_Close(handle_);
        server_.Stop();
        SetSimulatorPeerFactory({});
        win::SetProgramFolder("");
    }

    // Maps port 1 to the profile's drive; false when it does not load.
    bool Connect(const std::string& profile)
    {
        std::string error;
        sim_ = registry_->Get(profile, &error);
        if (!sim_) {
            ADD_FAILURE() << error;
            return false;
        }
        std::string target = "sim:" + profile;
        if (GetParam().overPty) {
            if (server_.Start(sim_) != serial::SerialError::Ok) {
                ADD_FAILURE() << "no pseudo-terminal";
                return false;
            }
            target = server_.PortPath();
        }
        home_.Write("Config/ports.ini", "[PORTS]\r\n1=" + target + "\r\n");
        return true;
    }

    testsupport::TempDir home_;
    std::shared_ptr<drivesim::SimulatorRegistry> registry_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    int handle_ = 0;
};

void PrintTo(const Route& route, std::ostream* out)
{
    *out << route.name;
}

constexpr Route kRoutes[] = {{"InProcess", false}, {"OverPty", true}};

std::string RouteName(const ::testing::TestParamInfo<Route>& info)
{
    return info.param.name;
}

// ---------------------------------------------------------------- native

using NativeLink = SimulatorLink;

TEST_P(NativeLink, OnlyTheDrivesRateAnswers)
{
    ASSERT_TRUE(Connect("kel-axis"));
    std::string value;
    // Opening sends nothing, so a wrong rate shows at the first call.
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 1, &handle_), kOk);
    EXPECT_EQ(VCOM_ReadVar(handle_, "GV2", value), kNoAnswer);
    EXPECT_EQ(value, "");
    ASSERT_EQ(VCOM_Close(handle_), kOk);

    ASSERT_EQ(DRIVE_Open(1, 57600, kModeFullDuplex, 1, &handle_), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
}

TEST_P(NativeLink, VariablesNamesAndValues)
{
    ASSERT_TRUE(Connect("pux"));
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 2, &handle_), kOk);
    EXPECT_EQ(VCOM_IsActive(handle_), 1);

    std::string value;
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02");

    // Sets are separate values; the bare name is set 0.
    ASSERT_EQ(VCOM_WriteVar(handle_, "PP159.2", "500"), kOk);
    ASSERT_EQ(VCOM_WriteVar(handle_, "PP159", "7"), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "PP159.2", value), kOk);
    EXPECT_EQ(value, "500");
    ASSERT_EQ(VCOM_ReadVar(handle_, "PP159.0", value), kOk);
    EXPECT_EQ(value, "7");

    struct Case {
        const char* what;
        const char* name;
        const char* value;  // null: a read
        int expected;
    };
    const Case cases[] = {
        {"unknown name read", "XQ999", nullptr, kRefusedName},
        {"unknown name written", "XQ999", "1", kRefusedName},
        {"set suffix on a variable", "GV2.1", nullptr, kRefusedName},
        {"above the range", "PP159", "5000", kRefusedValue},
        {"not a number", "PP159", "12a", kRefusedValue},
        {"read-only item", "GV2", "V09.99", kRefusedValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        value = "stale";
        if (c.value) {
            EXPECT_EQ(VCOM_WriteVar(handle_, c.name, c.value), c.expected);
        } else {
            EXPECT_EQ(VCOM_ReadVar(handle_, c.name, value), c.expected);
            EXPECT_EQ(value, "");
        }
    }
    // Refusals changed nothing.
    ASSERT_EQ(VCOM_ReadVar(handle_, "PP159", value), kOk);
    EXPECT_EQ(value, "7");

    ASSERT_EQ(VCOM_Close(handle_), kOk);
    EXPECT_EQ(VCOM_IsActive(handle_), 0);
    EXPECT_EQ(VCOM_Close(handle_), kSilentClose);
    EXPECT_EQ(VCOM_ReadVar(handle_, "GV2", value), kBadHandle);
    handle_ = 0;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(NativeLink, ParameterFileBothWaysWithProgress)
{
    ASSERT_TRUE(Connect("pux"));
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 2, &handle_), kOk);
    ASSERT_EQ(VCOM_WriteVar(handle_, "PP159.1", "321"), kOk);

    std::vector<std::pair<int, int>> calls;
    TransferCallbacks callbacks;
    callbacks.progress = [&calls](int done, int total) {
        calls.emplace_back(done, total);
        return 0;
    };
    ASSERT_EQ(Vexnet_SetCallbacks(handle_, &callbacks), kOk);

    ASSERT_EQ(VCOM_ReadTab(handle_, home_.Path().c_str(), "1.PAR", "read.par"), kOk);
    std::string text = ReadWhole(home_ / "read.par");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("PP159.1"), std::string::npos);
    // 1.PAR is some KiB: several chunks, each reported, rising to the whole.
    ASSERT_GE(calls.size(), 2u);
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GT(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(calls.back().first, static_cast<int>(text.size()));
    EXPECT_EQ(calls.back().second, static_cast<int>(text.size()));

    // The file written back sets the values it names.
    ASSERT_EQ(VCOM_WriteVar(handle_, "PP159.1", "0"), kOk);
    calls.clear();
    ASSERT_EQ(VCOM_WriteTab(handle_, home_.Path().c_str(), "read.par", "1.PAR"), kOk);
    EXPECT_GE(calls.size(), 2u);
    std::string value;
    ASSERT_EQ(VCOM_ReadVar(handle_, "PP159.1", value), kOk);
    EXPECT_EQ(value, "321");

    // A callback that stops ends the transfer and leaves no file.
    callbacks.progress = [](int, int) { return 1; };
    ASSERT_EQ(Vexnet_SetCallbacks(handle_, &callbacks), kOk);
    EXPECT_EQ(VCOM_ReadTab(handle_, home_.Path().c_str(), "1.PAR", "stopped.par"), kTransferStopped);
    EXPECT_TRUE(ReadWhole(home_ / "stopped.par").empty());
    EXPECT_EQ(VCOM_ReadTab(handle_, home_.Path().c_str(), "9.XYZ", "none.par"), kFileNotFound);
}

INSTANTIATE_TEST_SUITE_P(Simulator, NativeLink, ::testing::ValuesIn(kRoutes), RouteName);

// ---------------------------------------------------------------- faults

struct FaultCase {
    const char* name;
    std::function<void(drivesim::DriveFaults&)> set;
    int goodReads;  // reads the switch lets through before the one checked
    int expected;
    int settleMs;   // late answers still on their way when the switch goes off
};

// Each switch on its own, against reads of GV2. A first attempt unheard or
// an answer lost is mended by the retry, even on every request.
const FaultCase kFaultCases[] = {
    {"SilentBauds", [](drivesim::DriveFaults& f) { f.silentBauds = {19200}; }, 0, kNoAnswer, 0},
    {"SilentAfterFrames", [](drivesim::DriveFaults& f) { f.silentAfterFrames = 2; }, 2, kNoAnswer, 0},
    {"IgnoreEveryFirstAttempt", [](drivesim::DriveFaults& f) { f.ignoreFirstAttempts = -1; }, 2, kOk, 0},
    {"LoseEveryAnswer", [](drivesim::DriveFaults& f) { f.loseFirstAnswers = -1; }, 2, kOk, 0},
    {"CorruptAnswers",
     [](drivesim::DriveFaults& f) {
         f.corruptRate = 0.3;
         f.corruptSeed = 7;
     },
     0, kBadFrame, 0},
    {"RefusedNames", [](drivesim::DriveFaults& f) { f.refusedNames = {"GV2"}; }, 0, kRefusedName, 0},
    {"SlowWithinTheTimeOut", [](drivesim::DriveFaults& f) { f.slowAnswerMs = 30; }, 1, kOk, 0},
    {"SlowBeyondEveryAttempt", [](drivesim::DriveFaults& f) { f.slowAnswerMs = 1500; }, 0, kNoAnswer, 2000},
};

// Sets the case's switch, checks its code, turns it off and reads again.
void RunFaultCases(int handle, drivesim::DriveSimulator& sim)
{
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        std::string value;
        ASSERT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
        drivesim::DriveFaults faults;
        c.set(faults);
        sim.SetFaults(faults);
        for (int i = 0; i < c.goodReads; ++i)
            EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
        value = "stale";
        int code = VCOM_ReadVar(handle, "GV2", value);
        EXPECT_EQ(code, c.expected);
        EXPECT_EQ(value, code == kOk ? "V06.02" : "");
        sim.SetFaults({});
        std::this_thread::sleep_for(std::chrono::milliseconds(c.settleMs));
        EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
        EXPECT_EQ(value, "V06.02");
    }
}

TEST_P(NativeLink, EveryFaultGivesItsCodeAndPasses)
{
    ASSERT_TRUE(Connect("pux"));
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 2, &handle_), kOk);
    RunFaultCases(handle_, *sim_);
}

// A command's status word: 4 while it runs, then 0, or 8 when it fails.
std::string CommandOutcome(int handle, const char* command)
{
    std::string value;
    if (VCOM_WriteVar(handle, command, "3") != kOk)
        return "not started";
    for (int i = 0; i < 40; ++i) {
        if (VCOM_ReadVar(handle, command, value) != kOk)
            return "unreadable";
        if (value != "4")
            return value;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "still running";
}

TEST_P(NativeLink, AFailingCommandEndsWithItsFailedBit)
{
    ASSERT_TRUE(Connect("pux"));
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 2, &handle_), kOk);
    drivesim::DriveFaults faults;
    faults.failingCommands = {"DC1"};
    sim_->SetFaults(faults);
    EXPECT_EQ(CommandOutcome(handle_, "DC1"), "8");
    sim_->SetFaults({});
    ASSERT_EQ(VCOM_WriteVar(handle_, "DC1", "0"), kOk);
    EXPECT_EQ(CommandOutcome(handle_, "DC1"), "0");
}

TEST_P(NativeLink, HangUpInATransferIsALostLine)
{
    ASSERT_TRUE(Connect("pux"));
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 2, &handle_), kOk);
    std::promise<std::string> reopened;
    std::future<std::string> newPath = reopened.get_future();
    server_.SetPortChanged([&reopened](const std::string& path) { reopened.set_value(path); });
    drivesim::DriveFaults faults;
    faults.dropLinkAfterChunks = 2;
    sim_->SetFaults(faults);
    EXPECT_EQ(VCOM_ReadTab(handle_, home_.Path().c_str(), "1.PAR", "lost.par"), kPortLost);
    EXPECT_TRUE(ReadWhole(home_ / "lost.par").empty());
    EXPECT_EQ(VCOM_IsActive(handle_), 0);
    VCOM_Close(handle_);
    handle_ = 0;

    // The switch fired once; a link opened again (over the pair the server
    // opened anew) transfers the whole file.
    if (GetParam().overPty) {
        ASSERT_EQ(newPath.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        home_.Write("Config/ports.ini", "[PORTS]\r\n1=" + newPath.get() + "\r\n");
    }
    ASSERT_EQ(DRIVE_Open(1, 19200, kModeFullDuplex, 2, &handle_), kOk);
    EXPECT_EQ(VCOM_ReadTab(handle_, home_.Path().c_str(), "1.PAR", "whole.par"), kOk);
    EXPECT_FALSE(ReadWhole(home_ / "whole.par").empty());
}

// ---------------------------------------------------------------- Modbus

// The program's name map for the fixed names: type, registers, number.
struct NameMap {
    std::map<std::string, ModbusMapEntry> entries{
        {"GV2", {1, 13, 61}}, {"GV9", {1, 8, 281}}, {"GP5", {0, 1, 9602}},
        {"AA1", {0, 2, 8195}}, {"HV5", {0, 1, 8784}},
    };
    std::vector<std::string> asked;

    ModbusCallback Callback()
    {
        return ModbusCallback{[this](int, const char* name, ModbusMapEntry* entry) {
                                  asked.emplace_back(name);
                                  auto it = entries.find(name);
                                  if (it == entries.end())
                                      return -1;
                                  *entry = it->second;
                                  return 0;
                              },
                              3};
    }
};

using ModbusRtuLink = SimulatorLink;

TEST_P(ModbusRtuLink, OnlyTheDrivesRateAnswers)
{
    ASSERT_TRUE(Connect("pux-modbus"));
    NameMap map;
    ModbusCallback callback = map.Callback();
    std::string value;
    ASSERT_EQ(DRIVE_OpenMODBUS(1, 57600, kModeFullDuplex, kModbusRtuFlag, 1, &handle_), kOk);
    ASSERT_EQ(DRIVE_SetCallback(handle_, &callback), kOk);
    EXPECT_EQ(VCOM_ReadVar(handle_, "GV2", value), kNoAnswer);
    ASSERT_EQ(VCOM_Close(handle_), kOk);

    ASSERT_EQ(DRIVE_OpenMODBUS(1, 19200, kModeFullDuplex, kModbusRtuFlag, 1, &handle_), kOk);
    ASSERT_EQ(DRIVE_SetCallback(handle_, &callback), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02");
}

TEST_P(ModbusRtuLink, NamesThroughTheCallbackAndRegisters)
{
    ASSERT_TRUE(Connect("pux-modbus"));
    ASSERT_EQ(DRIVE_OpenMODBUS(1, 19200, kModeFullDuplex, kModbusRtuFlag, 0, &handle_), kOk);
    std::string value;
    // Without a map no name can be placed.
    EXPECT_EQ(VCOM_ReadVar(handle_, "GV2", value), kNotPossibleOnLink);

    NameMap map;
    ModbusCallback callback = map.Callback();
    ASSERT_EQ(DRIVE_SetCallback(handle_, &callback), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV9", value), kOk);
    EXPECT_EQ(value, "PUX-A1-2-08");
    ASSERT_EQ(VCOM_ReadVar(handle_, "HV5", value), kOk);
    EXPECT_EQ(value, "103");
    ASSERT_EQ(VCOM_WriteVar(handle_, "AA1", "-100000"), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "AA1", value), kOk);
    EXPECT_EQ(value, "-100000");
    // The callback is asked at every call, the set suffix cut off.
    EXPECT_EQ(VCOM_ReadVar(handle_, "AA1.0", value), kOk);
    EXPECT_EQ(map.asked, (std::vector<std::string>{"GV9", "HV5", "AA1", "AA1", "AA1"}));

    EXPECT_EQ(VCOM_ReadVar(handle_, "PP159", value), kRefusedName);  // -1 from the callback
    EXPECT_EQ(VCOM_WriteVar(handle_, "HV5", "70000"), kRefusedValue);  // no 16-bit number
    EXPECT_EQ(VCOM_WriteVar(handle_, "HV5", "x"), kRefusedValue);
    // The drive's own refusal (a read-only item) comes back as an exception.
    EXPECT_EQ(VCOM_WriteVar(handle_, "GV9", "OTHER"), kRefusedValue);
    EXPECT_EQ(VCOM_WriteVar(handle_, "GP5", "1"), kRefusedValue);
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV9", value), kOk);
    EXPECT_EQ(value, "PUX-A1-2-08");

    // A name the drive refuses on its registers.
    drivesim::DriveFaults faults;
    faults.refusedNames = {"HV5"};
    sim_->SetFaults(faults);
    EXPECT_EQ(VCOM_ReadVar(handle_, "HV5", value), kRefusedName);
    sim_->SetFaults({});

    // Raw registers: plain memory reads back what was written.
    const uint16_t written[3] = {0x1234, 0xFFFF, 0};
    ASSERT_EQ(DRIVE_WriteMultipleRegisters(handle_, 40001, written, 3), kOk);
    uint16_t read[3] = {1, 1, 1};
    ASSERT_EQ(DRIVE_ReadMultipleRegisters(handle_, 40001, read, 3), kOk);
    EXPECT_EQ(std::vector<uint16_t>(read, read + 3), std::vector<uint16_t>(written, written + 3));
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle_, 1, read, 126), kBadArgument);
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle_, 1, nullptr, 1), kBadArgument);

    // Files are native only.
    EXPECT_EQ(VCOM_ReadTab(handle_, home_.Path().c_str(), "1.PAR", "x.par"), kNotPossibleOnLink);

    EXPECT_EQ(VCOM_IsActive(handle_), 1);
    ASSERT_EQ(VCOM_Close(handle_), kOk);
    EXPECT_EQ(VCOM_IsActive(handle_), 0);
    handle_ = 0;
}

TEST_P(ModbusRtuLink, EveryFaultGivesItsCodeAndPasses)
{
    ASSERT_TRUE(Connect("pux-modbus"));
    ASSERT_EQ(DRIVE_OpenMODBUS(1, 19200, kModeFullDuplex, kModbusRtuFlag, 1, &handle_), kOk);
    NameMap map;
    ModbusCallback callback = map.Callback();
    ASSERT_EQ(DRIVE_SetCallback(handle_, &callback), kOk);
    RunFaultCases(handle_, *sim_);
}

INSTANTIATE_TEST_SUITE_P(Simulator, ModbusRtuLink, ::testing::ValuesIn(kRoutes), RouteName);

}  // namespace
