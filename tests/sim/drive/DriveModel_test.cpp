// The drive model answers by name as a drive does: what the connect run
// reads, writes it takes or refuses, access codes, commands with their
// delays, errors on request and the special variables.
#include "platform/win/numbers.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"
#include "tests/sim/drive/SimTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

using drivesim::DriveModel;
using drivesim::Status;

namespace {

std::string ReadOk(DriveModel& model, const std::string& name)
{
    std::string value;
    EXPECT_EQ(model.Read(name, value), Status::Done) << name;
    return value;
}

struct ReadCase {
    const char* profile;
    const char* name;
    Status status;
    const char* value;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.profile << " " << c.name;
}

// A test name from any text: letters and digits kept, the rest '_'.
std::string TestName(std::string text, size_t index)
{
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return win::FormatUnsigned(static_cast<uint32_t>(index)) + "_" + text;
}

class ConnectReads : public ::testing::TestWithParam<ReadCase> {};

// What the connect run reads, and what a drive without the item answers.
TEST_P(ConnectReads, AnswersAsTheConnectRunNeeds)
{
    const ReadCase& c = GetParam();
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile(c.profile));
    ASSERT_TRUE(model);
    std::string value;
    EXPECT_EQ(model->Read(c.name, value), c.status);
    if (c.status == Status::Done) {
        EXPECT_EQ(value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ConnectReads,
    ::testing::Values(ReadCase{"kel-axis", "GV2", Status::Done, "V06.02 AXIS"},
                      ReadCase{"kel-axis", "GV9", Status::Done, "KEL-S0-3-15"},
                      ReadCase{"kel-axis", "GP5", Status::Done, "0602"},
                      ReadCase{"kel-axis", "GV35", Status::Done, "LGC0000"},
                      ReadCase{"kel-axis", "GV36", Status::UnknownName, ""},
                      ReadCase{"kel-axis", "RV7", Status::Done, "KEL-S0 power stage 15 A, resolver feedback"},
                      ReadCase{"kel-axis", "GV8", Status::Done, "1"},
                      ReadCase{"kel-axis", "GV7", Status::Done, "0"},
                      ReadCase{"kel-axis", "PP76", Status::Done, "65"},
                      ReadCase{"kel-axis", "MP1.5", Status::Done, "MQA22.30A.I0.100"},
                      ReadCase{"kel-axis", "GC1", Status::Done, "0"},
                      ReadCase{"kel-axis", "S375", Status::Done, ""},
                      ReadCase{"pux", "GV2", Status::Done, "V06.02"},
                      ReadCase{"pux", "GV9", Status::Done, "PUX-A1-2-08"},
                      ReadCase{"pux", "GV36", Status::Done, "MCO0201 031F8400000000100002041E8000000000400004"},
                      ReadCase{"pux", "GV8", Status::UnknownName, ""},
                      ReadCase{"pux", "HV5", Status::Done, "103"},
                      ReadCase{"pux", "AP1", Status::Done, "3"},
                      ReadCase{"pux", "S375", Status::UnknownName, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        return TestName(std::string(info.param.profile) + "_" + info.param.name, info.index);
    });

struct WriteCase {
    const char* name;
    const char* value;
    Status status;
    const char* readBack;  // what the name reads afterwards
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name << " = \"" << c.value << "\"";
}

class Writes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Writes, TakeValuesOfTheItemAndRefuseOthers)
{
    const WriteCase& c = GetParam();
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Write(c.name, c.value), c.status);
    std::string value;
    if (model->Read(c.name, value) == Status::Done) {
        EXPECT_EQ(value, c.readBack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kel, Writes,
    ::testing::Values(WriteCase{"PP76", "194", Status::Done, "194"},
                      WriteCase{"PP76", " 194 ", Status::Done, "194"},
                      WriteCase{"PP76", "256", Status::ValueRefused, "65"},  // above its maximum
                      WriteCase{"PP76", "-1", Status::ValueRefused, "65"},   // unsigned
                      WriteCase{"PP76", "6x", Status::ValueRefused, "65"},   // not wholly a number
                      WriteCase{"PP76", "", Status::ValueRefused, "65"},
                      WriteCase{"GP5", "0700", Status::ValueRefused, "0602"},  // read-only
                      WriteCase{"GV2", "V99", Status::ValueRefused, "V06.02 AXIS"},
                      WriteCase{"MP1.3", "MQA14.40A.I0.100", Status::Done, "MQA14.40A.I0.100"},
                      WriteCase{"PP76.1", "65", Status::UnknownName, ""},  // no sets
                      WriteCase{"MP1.8", "x", Status::UnknownName, ""},    // sets are 0-7
                      WriteCase{"GV9.0", "x", Status::UnknownName, ""},    // a variable has no set
                      WriteCase{"ZP99", "1", Status::UnknownName, ""},
                      WriteCase{"PP 76", "1", Status::UnknownName, ""},
                      WriteCase{"S375", "0", Status::ValueRefused, ""},  // answered, never written
                      WriteCase{"AA1", "-5", Status::Done, "-5"}),       // a fixed Modbus name
    [](const ::testing::TestParamInfo<WriteCase>& info) { return TestName(info.param.name, info.index); });

TEST(DriveModel, WritingASetLeavesTheOtherSets)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Write("MP1.3", "MQA14.40A.I0.100"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "MP1.3"), "MQA14.40A.I0.100");
    EXPECT_EQ(ReadOk(*model, "MP1"), "MQA22.30A.I0.100");
    EXPECT_EQ(ReadOk(*model, "MP1.4"), "MQA22.30A.I0.100");
}

// The control API sets what only the drive itself changes.
TEST(DriveModel, SetValueReachesReadOnlyItemsButKeepsTheirForm)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Write("DV1", "50"), Status::ValueRefused);
    EXPECT_EQ(model->SetValue("DV1", "50"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "DV1"), "50");
    EXPECT_EQ(model->SetValue("DV1", "10001"), Status::ValueRefused) << "above its maximum";
    EXPECT_EQ(model->SetValue("MP1", "MQA14.40A.I0.100"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "MP1.7"), "MQA14.40A.I0.100") << "every set without a suffix";
    EXPECT_EQ(model->SetValue("XX9", "1"), Status::UnknownName);
}

struct AccessCase {
    const char* code;
    Status status;
    int level;
    const char* gv8;
};

TEST(DriveModel, AccessCodesGrantTheirLevel)
{
    // A KEL takes the one-byte level-0 code, 5817 for level 1 and 7048 for
    // level 2 (the codes the program keeps in force for them), 3961 for 3.
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.levelZeroCodes = {"Z"};
    const AccessCase cases[] = {
        {"7048", Status::Done, 2, "3"},
        {"3961", Status::Done, 3, "4"},
        {"5817", Status::Done, 1, "2"},
        {"6293", Status::ValueRefused, 1, "2"},  // a motion controller's code: level unchanged
        {"1234", Status::ValueRefused, 1, "2"},
        {"Z", Status::Done, 0, "1"},
        {"0", Status::Done, 0, "1"},
    };
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    for (const AccessCase& c : cases) {
        EXPECT_EQ(model->Write("GV7", c.code), c.status) << c.code;
        EXPECT_EQ(model->AccessLevel(), c.level) << c.code;
        EXPECT_EQ(ReadOk(*model, "GV8"), c.gv8) << c.code;
    }
    EXPECT_EQ(ReadOk(*model, "GV7"), "0");
}

TEST(DriveModel, AProfileCodeOtherThanTheFourReadsBackUntilACodeIsWritten)
{
    drivesim::DriveProfile profile = simtest::Profile("pux");
    profile.values.emplace_back("GV7", "0");
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    EXPECT_EQ(ReadOk(*model, "GV7"), "0");
    EXPECT_EQ(model->Write("GV7", "5817"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GV7"), "5817");
}

TEST(DriveModel, EnforcedAccessRefusesWritesAboveTheLevel)
{
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.enforceAccess = true;
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    // AP1 needs level 1; the drive starts at level 0.
    EXPECT_EQ(model->Write("AP1", "2"), Status::NotNow);
    EXPECT_EQ(model->Write("GC2", "3"), Status::NotNow);
    ASSERT_EQ(model->Write("GV7", "7048"), Status::Done);
    EXPECT_EQ(model->Write("AP1", "2"), Status::Done);
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile = simtest::Profile("kel-axis");
        profile.commandTimes["GC5"] = 0;
    }
    std::unique_ptr<DriveModel> Load()
    {
        std::unique_ptr<DriveModel> model = simtest::Model(profile, &clock);
        EXPECT_TRUE(model);
        return model;
    }

    drivesim::DriveProfile profile;
    win::FakeClock clock{0, 1000};
};

// GC1 polls every 1000 ms: it runs for one delay, then reads finished.
TEST_F(Commands, RunForTheirDelayThenFinish)
{
    std::unique_ptr<DriveModel> model = Load();
    ASSERT_EQ(model->Write("GC1", "3"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GC1"), "4");
    EXPECT_EQ(model->RunningCommand(), "GC1");
    clock.Advance(999);
    EXPECT_EQ(ReadOk(*model, "GC1"), "4");
    clock.Advance(1);
    EXPECT_EQ(ReadOk(*model, "GC1"), "0");
    EXPECT_EQ(model->RunningCommand(), "");
    EXPECT_EQ(model->Write("GC1", "0"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GC1"), "0");
}

TEST_F(Commands, OneAtATimeAndOnlyStartOrReset)
{
    std::unique_ptr<DriveModel> model = Load();
    ASSERT_EQ(model->Write("GC1", "3"), Status::Done);
    EXPECT_EQ(model->Write("DC1", "3"), Status::NotNow);
    EXPECT_EQ(model->Write("GC1", "3"), Status::NotNow);
    EXPECT_EQ(model->Write("GC1", "1"), Status::ValueRefused);
    EXPECT_EQ(model->Write("GC1.1", "3"), Status::UnknownName);
    // Writing 0 resets a running command at once.
    EXPECT_EQ(model->Write("GC1", "0"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GC1"), "0");
    EXPECT_EQ(model->Write("DC1", "3"), Status::Done);
}

TEST_F(Commands, AFailingCommandEndsWithTheFailedBit)
{
    profile.faults.failingCommands = {"GC4"};
    std::unique_ptr<DriveModel> model = Load();
    ASSERT_EQ(model->Write("GC4", "3"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GC4"), "4");
    clock.Advance(500);
    EXPECT_EQ(ReadOk(*model, "GC4"), "8");
    EXPECT_EQ(model->Write("GC4", "0"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GC4"), "0");
}

TEST_F(Commands, AProfileRunTimeOfZeroFinishesAtOnce)
{
    std::unique_ptr<DriveModel> model = Load();
    ASSERT_EQ(model->Write("GC5", "3"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "GC5"), "0");
}

// Save (GC1), change, reload (GC3): the saved value comes back; GC2 gives
// the factory values.
TEST_F(Commands, SaveReloadAndDefaultParameters)
{
    std::unique_ptr<DriveModel> model = Load();
    auto run = [&](const char* command) {
        ASSERT_EQ(model->Write(command, "3"), Status::Done) << command;
        clock.Advance(2000);
        EXPECT_EQ(ReadOk(*model, command), "0") << command;
    };
    ASSERT_EQ(model->Write("PP76", "194"), Status::Done);
    run("GC1");
    ASSERT_EQ(model->Write("PP76", "1"), Status::Done);
    run("GC3");
    EXPECT_EQ(ReadOk(*model, "PP76"), "194");
    run("GC2");
    EXPECT_EQ(ReadOk(*model, "PP76"), "65");
}

// GV11 restarts the drive: it hears nothing for the command's delay, then
// comes back with its saved parameters, no errors and its start level.
TEST_F(Commands, RestartIsSilentForItsDelayAndRestoresTheSavedState)
{
    std::unique_ptr<DriveModel> model = Load();
    ASSERT_EQ(model->Write("PP76", "194"), Status::Done);
    ASSERT_EQ(model->Write("GV7", "7048"), Status::Done);
    model->RaiseError(0x01F4);
    ASSERT_EQ(model->Write("GV11", "3"), Status::Done);
    EXPECT_TRUE(model->IsRestarting());
    clock.Advance(3999);
    EXPECT_TRUE(model->IsRestarting());
    clock.Advance(1);
    EXPECT_FALSE(model->IsRestarting());
    EXPECT_EQ(ReadOk(*model, "PP76"), "65");
    EXPECT_EQ(model->AccessLevel(), 0);
    EXPECT_EQ(ReadOk(*model, "GV7"), "0");
    EXPECT_TRUE(model->ActiveErrors().empty());
}

// DV31 bits 14-15: state 0 (starting) for the start time after power-up and
// after a restart, then the profile's running state; the other bits go on.
TEST_F(Commands, TheStatusWordReportsStartingThenTheRunningState)
{
    struct Case {
        const char* name;
        int runningState;  // the profile's State; -1 the default
        uint32_t started;  // DV31 once started
    };
    const Case cases[] = {{"default: ready", -1, 0x4000}, {"running", 3, 0xC000}, {"power on", 2, 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runningState >= 0)
            profile.runningState = c.runningState;
        std::unique_ptr<DriveModel> model = Load();
        ASSERT_TRUE(model);
        EXPECT_EQ(ReadOk(*model, "DV31"), "0") << "starting";
        clock.Advance(drivesim::kDefaultStartTimeMs - 1);
        EXPECT_EQ(ReadOk(*model, "DV31"), "0");
        clock.Advance(1);
        EXPECT_EQ(ReadOk(*model, "DV31"), std::to_string(c.started));
        model->RaiseError(0x01F4);
        EXPECT_EQ(ReadOk(*model, "DV31"), std::to_string(c.started | 0x2000));

        // A restart clears the errors and starts the drive again.
        ASSERT_EQ(model->Write("GV11", "3"), Status::Done);
        clock.Advance(4000);
        ASSERT_FALSE(model->IsRestarting());
        EXPECT_EQ(ReadOk(*model, "DV31"), "0") << "starting after the restart";
        clock.Advance(drivesim::kDefaultStartTimeMs);
        EXPECT_EQ(ReadOk(*model, "DV31"), std::to_string(c.started));
    }

    // The drive's own software sets the other bits and the state.
    profile.runningState = drivesim::kDefaultRunningState;
    profile.startTimeMs = 0;
    std::unique_ptr<DriveModel> model = Load();
    ASSERT_EQ(model->SetValue("DV31", std::to_string(0xC800)), Status::Done);
    EXPECT_EQ(ReadOk(*model, "DV31"), std::to_string(0xC800));
}

TEST(DriveErrors, KelReportsCodesStatusBitsAndWords)
{
    win::FakeClock clock;  // the drive still starting: state 0
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"), &clock);
    ASSERT_TRUE(model);
    EXPECT_EQ(ReadOk(*model, "DV31"), "0");
    model->RaiseError(0x01F4);  // error 500
    model->RaiseError(0x8003);  // warning 3
    model->RaiseError(0x01F4);  // already active
    EXPECT_EQ(ReadOk(*model, "S375"), "01F48003");
    EXPECT_EQ(ReadOk(*model, "DV31"), "12288");  // bits 13 and 12
    EXPECT_EQ(ReadOk(*model, "DV9"), "8");
    // One word per error group along the chain E000, E050, ..., E500: the
    // last group holds 500 as its bit 0.
    std::string words = ReadOk(*model, "DV14");
    ASSERT_EQ(words.size() % 8, 0u);
    ASSERT_GE(words.size(), 8u);
    EXPECT_EQ(words.substr(words.size() - 8), "00000001");
    EXPECT_EQ(words.substr(0, words.size() - 8), std::string(words.size() - 8, '0'));

    model->ClearErrors();
    EXPECT_EQ(ReadOk(*model, "S375"), "");
    EXPECT_EQ(ReadOk(*model, "DV31"), "0");
}

TEST(DriveErrors, MotionControllersSplitErrorsAndWarnings)
{
    win::FakeClock clock;
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("pux"), &clock);
    ASSERT_TRUE(model);
    model->RaiseError(0x0190);
    model->RaiseError(0x8321);
    EXPECT_EQ(ReadOk(*model, "GV75"), "0190");
    EXPECT_EQ(ReadOk(*model, "DV17"), "8321");
    EXPECT_EQ(ReadOk(*model, "DV31"), "12288");
}

TEST(DriveErrors, DC1ClearsWhenItFinishes)
{
    win::FakeClock clock(0, 50);
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"), &clock);
    ASSERT_TRUE(model);
    model->RaiseError(0x0032);
    ASSERT_EQ(model->Write("DC1", "3"), Status::Done);
    EXPECT_EQ(model->ActiveErrors().size(), 1u);
    clock.Advance(200);
    EXPECT_EQ(ReadOk(*model, "DC1"), "0");
    EXPECT_TRUE(model->ActiveErrors().empty());
}

// The memory view writes a request to %V28 and reads the block back, 4
// hexadecimal digits per 16-bit word, low byte first in memory.
TEST(DriveSpecials, MemoryCellsAndBlocks)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Write("%V1", "4096"), Status::Done);
    ASSERT_EQ(model->Write("%V5", "4660"), Status::Done);  // 0x1234
    ASSERT_EQ(model->Write("%V3", "4100"), Status::Done);
    ASSERT_EQ(model->Write("%V7", "-2"), Status::Done);  // 0xFFFFFFFE
    EXPECT_EQ(ReadOk(*model, "%V5"), "4660");
    EXPECT_EQ(ReadOk(*model, "%V7"), "-2");
    // Address 0x1000 (low word 1000, high word 0000), length 10 bytes.
    ASSERT_EQ(model->Write("%V28", "10000000000100A0000"), Status::ValueRefused);  // 19 digits
    ASSERT_EQ(model->Write("%V28", "100000000001000A0000"), Status::Done);
    std::string block = ReadOk(*model, "%V28");
    ASSERT_EQ(block.size(), 20u);
    EXPECT_EQ(block.substr(0, 4), "1234");
    EXPECT_EQ(block.substr(8, 8), "FFFEFFFF");  // the 32-bit cell at 0x1004
    uint16_t next = static_cast<uint16_t>(drivesim::ControllerMemory::PatternByte(0x1008) |
                                          drivesim::ControllerMemory::PatternByte(0x1009) << 8);
    EXPECT_EQ(block.substr(16, 4), win::FormatHex(next, true, 4));

    EXPECT_EQ(model->Write("%V5", "65536"), Status::ValueRefused);
    EXPECT_EQ(model->Write("%V1", "-1"), Status::ValueRefused);
    EXPECT_EQ(model->Write("%V28", "1000000000010000000"), Status::ValueRefused);
    EXPECT_EQ(model->Write("%V28", "100000000001FFFF0000"), Status::ValueRefused);  // block too long
    EXPECT_EQ(model->Write("%V28", "1000000000010G000000"), Status::ValueRefused);
}

// A block request names a count of elements and their size: the memory
// view asks for 1 element of its whole length, the watch for a block's
// 32-bit words or one resource's element; the last word is the program's.
TEST(DriveSpecials, BlockLengthIsCountTimesElementSize)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    struct Case {
        const char* name;
        const char* request;
        Status status;
        size_t digits;
    };
    const Case cases[] = {
        {"memory view: 1 x 10 bytes", "100000000001000A0000", Status::Done, 20},
        {"watch block: 3 elements of 4 bytes", "1000000000030004000A", Status::Done, 24},
        {"PLC block: 2 words", "10000000000200040004", Status::Done, 16},
        {"one bit's word", "10000000000100020002", Status::Done, 4},
        {"one byte reads its word", "10000000000100010001", Status::Done, 4},
        {"the largest block", "1000000000FE00020000", Status::Done, 1016},
        {"one word too many", "10000000008000040004", Status::ValueRefused, 0},
        {"no elements", "10000000000000040004", Status::ValueRefused, 0},
        {"no size", "10000000000400000004", Status::ValueRefused, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(model->Write("%V28", "00000000000100020000"), Status::Done);
        EXPECT_EQ(model->Write("%V28", c.request), c.status);
        if (c.status == Status::Done) {
            EXPECT_EQ(ReadOk(*model, "%V28").size(), c.digits);
        }
    }
}

// The PUX's controller memory starts with what its profile gives, at the
// resources its option words describe.
TEST(DriveSpecials, ControllerMemoryStartsWithTheProfilesContents)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("pux"));
    ASSERT_TRUE(model);
    // Inputs I1-I32 (two words at 4000h): I1 and I3 on.
    ASSERT_EQ(model->Write("%V28", "40000000000100020002"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "%V28"), "0005");
    // The motion controller's first two variables, low word first: 15000 and -4000.
    ASSERT_EQ(model->Write("%V28", "8000000000020004000A"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "%V28"), "3A980000F060FFFF");
    EXPECT_EQ(model->Memory().ReadLittle(0x4100, 4), 1234u);
}

TEST(DriveProfiles, MemoryContentsAreHexadecimalBytes)
{
    testsupport::TempDir dir;
    const std::string head = "[Drive]\nFamily=KEL\nGV2=V06.02 AXIS\nGP5=0602\n[Memory]\n";
    struct Case {
        const char* name;
        const char* lines;
        bool loads;
    };
    const Case cases[] = {
        {"bytes", "4000=01 02 03\n", true},
        {"odd digits", "4000=012\n", false},
        {"not hexadecimal", "4000=0G\n", false},
        {"no address", "x=01\n", false},
        {"empty", "4000=\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<drivesim::DriveProfile> profile =
            drivesim::LoadDriveProfile(dir.Write("m.ini", head + c.lines), &error);
        EXPECT_EQ(profile.has_value(), c.loads) << error;
        if (profile && c.loads) {
            ASSERT_EQ(profile->memory.size(), 1u);
            EXPECT_EQ(profile->memory[0].address, 0x4000u);
            EXPECT_EQ(profile->memory[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
        } else if (!c.loads) {
            EXPECT_NE(error.find("[Memory]"), std::string::npos) << error;
        }
    }
}

TEST(DriveSpecials, FloatSlotsAndUnknownSpecials)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("pux"));
    ASSERT_TRUE(model);
    EXPECT_EQ(ReadOk(*model, "%V64"), "0000000000000000");
    ASSERT_EQ(model->Write("%V64", "400921fb54442d18"), Status::Done);
    EXPECT_EQ(ReadOk(*model, "%V64"), "400921FB54442D18");
    EXPECT_EQ(model->Write("%V64", "400921fb5444"), Status::ValueRefused);
    std::string value;
    EXPECT_EQ(model->Read("%V70", value), Status::UnknownName);
    EXPECT_EQ(model->Read("%V6x", value), Status::UnknownName);
    EXPECT_EQ(model->Read("%X30", value), Status::UnknownName);
}

// The stream as the program's reader takes it: apply every text until one
// equals the first, or until the second empty one.
TEST(DriveSpecials, ParameterStreamDeliversTheWholeTableThenStartsOver)
{
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Write("PP76", "194"), Status::Done);
    ASSERT_EQ(model->Write("MP1.6", "MQA14.40A.E1.101"), Status::Done);

    std::unique_ptr<NvDriveInfo> program = simtest::ProgramSideDrive(profile);
    CGroupList& groups = program->m_Groups;
    auto apply = [&](const std::string& text) {
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            groups.SetParameterFromLine(text.substr(start, end - start), 0);
        EXPECT_EQ(start, text.size()) << "every text ends with a line feed";
    };
    std::string first = ReadOk(*model, "%V30");
    ASSERT_FALSE(first.empty());
    apply(first);
    int texts = 1;
    int empty = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        std::string text = ReadOk(*model, "%V30");
        EXPECT_LE(text.size(), drivesim::kStreamTextBytes);
        if (text == first)
            break;
        apply(text);
        if (text.empty() && ++empty == 2)
            break;
        if (!text.empty())
            ++texts;
    }
    EXPECT_EQ(empty, 1) << "one empty text ends a pass, then the first text comes again";
    EXPECT_GT(texts, 1);
    const CParametro* pp76 = groups.FindItem("PP76");
    const CParametro* mp1 = groups.FindItem("MP1");
    ASSERT_TRUE(pp76 && mp1);
    EXPECT_EQ(pp76->GetValueText(false, 0), "194");
    EXPECT_EQ(mp1->GetValueText(false, 6), "MQA14.40A.E1.101");
    EXPECT_EQ(mp1->GetValueText(false, 5), "MQA22.30A.I0.100");
}

TEST(DriveSpecials, DomainsReadTheirMemory)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    std::vector<uint8_t> bytes;
    // QV17 of the descriptor: address 32768, 4096 bytes.
    ASSERT_EQ(model->ReadDomain("QV17", bytes), Status::Done);
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes[5], drivesim::ControllerMemory::PatternByte(32768 + 5));
    model->Memory().Write(32768, {0xAB});
    ASSERT_EQ(model->ReadDomain("QV17", bytes), Status::Done);
    EXPECT_EQ(bytes[0], 0xAB);
    // S17 of the profile: 0x9000, 512 bytes.
    ASSERT_EQ(model->ReadDomain("S17", bytes), Status::Done);
    EXPECT_EQ(bytes.size(), 512u);
    EXPECT_EQ(model->ReadDomain("GV2", bytes), Status::UnknownName);
}

TEST(DriveFaultNames, RefusedNamesAreUnknownWhateverTheDriveHas)
{
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.faults.refusedNames = {"GV35", "MP1.2", "%V30"};
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    std::string value;
    EXPECT_EQ(model->Read("GV35", value), Status::UnknownName);
    EXPECT_EQ(model->Read("MP1.2", value), Status::UnknownName);
    EXPECT_EQ(model->Read("MP1.1", value), Status::Done);
    EXPECT_EQ(model->Read("%V30", value), Status::UnknownName);
    EXPECT_EQ(model->Write("GV35", "x"), Status::UnknownName);
}

}  // namespace

namespace {

TEST(DriveModel, AMissingDescriptorFolderIsNamedWithBothKindsAndTheOption)
{
    testsupport::TempDir empty;
    for (const char* name : {"gru", "kel-axis"}) {
        SCOPED_TRACE(name);
        drivesim::DriveProfile profile = simtest::Profile(name);
        profile.dataFolder = empty.Path();
        const drivesim::DriveModel::LoadResult loaded = drivesim::DriveModel::Load(profile, nullptr);
        EXPECT_EQ(loaded.model, nullptr);
        EXPECT_NE(loaded.error.find("DESCRIP\\" + profile.descriptorFolder + " is not in " + empty.Path()),
                  std::string::npos)
            << loaded.error;
        EXPECT_NE(loaded.error.find("descriptor.cfg"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find("--data"), std::string::npos) << loaded.error;
    }
}

}  // namespace
