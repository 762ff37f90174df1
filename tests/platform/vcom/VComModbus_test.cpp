// The entry points on Modbus links, RTU and ASCII, against a scripted drive
// in process (sim: ports) and over a pseudo-terminal (libmodbus for RTU on a
// device; our codecs for ASCII and for a two-wire line that echoes).
#include "platform/vcom/VCom.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/ModbusValues.h"
#include "platform/vcom/PortTransport.h"
#include "platform/win/paths.h"
#include "tests/platform/vcom/ScriptedDrives.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace vcom;
using vcomtest::ModbusDrive;

constexpr int kBaud = 115200;

// The program's name map, as its callback would give it: register numbers
// count from 1. Records every name it is asked for.
struct NameMap {
    std::map<std::string, ModbusMapEntry> entries{
        {"GV2", {1, 13, 61}},    {"GV9", {1, 8, 281}},   {"GP5", {0, 1, 9602}}, {"AA1", {0, 2, 8195}},
        {"PP159", {0, 1, 8001}}, {"BIG", {0, 3, 100}},   {"LAST", {0, 2, 65536}},
        {"EDGE", {0, 1, 65536}}, {"ODD", {2, 1, 10}},
    };
    std::vector<std::string> asked;
    std::vector<int> drives;

    ModbusCallback Callback(int drive)
    {
        return ModbusCallback{[this](int d, const char* name, ModbusMapEntry* entry) {
                                  asked.emplace_back(name);
                                  drives.push_back(d);
                                  auto it = entries.find(name);
                                  if (it == entries.end())
                                      return -1;
                                  *entry = it->second;
                                  return 0;
                              },
                              drive};
    }
};

struct LinkSetup {
    const char* name;
    bool ascii;
    bool overPty;
    int mode;
    bool echo;
};

class VComModbusTest : public ::testing::TestWithParam<LinkSetup> {
protected:
    void SetUp() override
    {
        const LinkSetup& setup = GetParam();
        win::SetProgramFolder(home_.Path());
        drive_ = std::make_shared<ModbusDrive>(setup.ascii);
        drive_->echo = setup.echo;
        std::string target = "sim:modbus";
        if (setup.overPty) {
            server_ = std::make_unique<vcomtest::PtyServer>(drive_, kBaud);
            ASSERT_TRUE(server_->Ok());
            target = server_->SlavePath();
        }
        SetSimulatorPeerFactory([this](const std::string&) -> std::shared_ptr<Peer> { return drive_; });
        home_.Write("Config/ports.ini", "[PORTS]\r\n1=" + target + "\r\n");
        ASSERT_EQ(DRIVE_OpenMODBUS(1, kBaud, setup.mode, setup.ascii ? kModbusAsciiFlag : kModbusRtuFlag, 0, &handle_),
                  kOk);
        ModbusCallback callback = map_.Callback(7);
        ASSERT_EQ(DRIVE_SetCallback(handle_, &callback), kOk);
    }

    void TearDown() override
    {
        VCOM_Close(handle_);
        server_.reset();
        SetSimulatorPeerFactory({});
        win::SetProgramFolder("");
    }

    int Requests()
    {
        std::lock_guard lock(drive_->mutex);
        return drive_->requests;
    }

    uint16_t Register(uint16_t wireAddress)
    {
        std::lock_guard lock(drive_->mutex);
        return drive_->registers[wireAddress];
    }

    testsupport::TempDir home_;
    std::shared_ptr<ModbusDrive> drive_;
    std::unique_ptr<vcomtest::PtyServer> server_;
    NameMap map_;
    int handle_ = 0;
};

TEST_P(VComModbusTest, NamesAreMappedThroughTheCallbackAtEveryCall)
{
    {
        std::lock_guard lock(drive_->mutex);
        drive_->SetText(60, "V06.02 PUX", 13);
    }
    std::string value;
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 PUX");
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV2", value), kOk);

    ASSERT_EQ(VCOM_WriteVar(handle_, "AA1", "-100000"), kOk);
    EXPECT_EQ(Register(8194), 0xFFFE);
    EXPECT_EQ(Register(8195), 0x7960);
    ASSERT_EQ(VCOM_ReadVar(handle_, "AA1", value), kOk);
    EXPECT_EQ(value, "-100000");

    // Set 3 of a parameter lies three strides on; the callback is asked for
    // the mnemonic without the set.
    ASSERT_EQ(VCOM_WriteVar(handle_, "PP159.3", "1500"), kOk);
    EXPECT_EQ(Register(8000 + 3 * modbus::kModbusSetStride), 1500);
    ASSERT_EQ(VCOM_WriteVar(handle_, "PP159", "7"), kOk);
    EXPECT_EQ(Register(8000), 7);
    ASSERT_EQ(VCOM_ReadVar(handle_, "PP159.3", value), kOk);
    EXPECT_EQ(value, "1500");

    ASSERT_EQ(VCOM_WriteVar(handle_, "GV9", "PUX-A1"), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "GV9", value), kOk);
    EXPECT_EQ(value, "PUX-A1");
    ASSERT_EQ(VCOM_WriteVar(handle_, "GP5", "65535"), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle_, "GP5", value), kOk);
    EXPECT_EQ(value, "-1");

    EXPECT_EQ(map_.asked, (std::vector<std::string>{"GV2", "GV2", "AA1", "AA1", "PP159", "PP159", "PP159", "GV9",
                                                    "GV9", "GP5", "GP5"}));
    EXPECT_EQ(map_.drives, std::vector<int>(map_.asked.size(), 7));
}

TEST_P(VComModbusTest, WhatTheMapOrTheRegistersCannotServeSendsNothing)
{
    struct Case {
        const char* name;
        std::function<int()> call;
        int code;
        bool read = false;
    };
    std::string value = "stale";
    const Case cases[] = {
        {"callback has no such name", [&] { return VCOM_ReadVar(handle_, "XX9", value); }, kRefusedName, true},
        {"write of a name without registers", [&] { return VCOM_WriteVar(handle_, "XX9", "1"); }, kRefusedName},
        {"special variable", [&] { return VCOM_ReadVar(handle_, "%V28", value); }, kNotPossibleOnLink, true},
        {"number of three registers", [&] { return VCOM_ReadVar(handle_, "BIG", value); }, kNotPossibleOnLink, true},
        {"unknown data type", [&] { return VCOM_ReadVar(handle_, "ODD", value); }, kNotPossibleOnLink, true},
        {"range past register 65536", [&] { return VCOM_ReadVar(handle_, "LAST", value); }, kNotPossibleOnLink, true},
        {"set past register 65536", [&] { return VCOM_ReadVar(handle_, "EDGE.1", value); }, kNotPossibleOnLink, true},
        {"text too long", [&] { return VCOM_WriteVar(handle_, "GV9", "12345678901234567"); }, kRefusedValue},
        {"number out of range", [&] { return VCOM_WriteVar(handle_, "GP5", "65536"); }, kRefusedValue},
        {"no number", [&] { return VCOM_WriteVar(handle_, "GP5", "12a"); }, kRefusedValue},
        {"empty name", [&] { return VCOM_ReadVar(handle_, "", value); }, kBadArgument, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = "stale";
        EXPECT_EQ(c.call(), c.code);
        if (c.read) {
            EXPECT_EQ(value, "");
        }
    }
    EXPECT_EQ(Requests(), 0);

    ModbusCallback none;
    ASSERT_EQ(DRIVE_SetCallback(handle_, &none), kOk);
    EXPECT_EQ(VCOM_ReadVar(handle_, "GV2", value), kNotPossibleOnLink);
    EXPECT_EQ(DRIVE_SetCallback(handle_, nullptr), kBadArgument);
    EXPECT_EQ(Requests(), 0);
}

TEST_P(VComModbusTest, RegistersByNumberCountFromOne)
{
    const uint16_t written[] = {5, 6, 0xFFFF};
    ASSERT_EQ(DRIVE_WriteMultipleRegisters(handle_, 32, written, 3), kOk);
    EXPECT_EQ(Register(31), 5);
    EXPECT_EQ(Register(33), 0xFFFF);
    uint16_t read[3] = {};
    ASSERT_EQ(DRIVE_ReadMultipleRegisters(handle_, 32, read, 3), kOk);
    EXPECT_EQ(std::vector<uint16_t>(read, read + 3), std::vector<uint16_t>(written, written + 3));

    std::vector<uint16_t> many(126, 1);
    const uint16_t busy[] = {0xDEAD};
    struct Case {
        const char* name;
        std::function<int()> call;
        int code;
    };
    const Case cases[] = {
        {"register 0", [&] { return DRIVE_ReadMultipleRegisters(handle_, 0, read, 1); }, kBadArgument},
        {"past register 65536", [&] { return DRIVE_ReadMultipleRegisters(handle_, 65535, read, 3); }, kBadArgument},
        {"126 read", [&] { return DRIVE_ReadMultipleRegisters(handle_, 1, many.data(), 126); }, kBadArgument},
        {"124 written", [&] { return DRIVE_WriteMultipleRegisters(handle_, 1, many.data(), 124); }, kBadArgument},
        {"drive has no such register", [&] { return DRIVE_ReadMultipleRegisters(handle_, 60001, read, 1); },
         kRefusedName},
        {"drive busy", [&] { return DRIVE_WriteMultipleRegisters(handle_, 100, busy, 1); }, kDriveBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.code);
    }
    // The two refusals came from the drive, each at the first attempt.
    EXPECT_EQ(Requests(), 4);
    ASSERT_EQ(DRIVE_ReadMultipleRegisters(handle_, 65536, read, 1), kOk);
}

TEST_P(VComModbusTest, DomainsAndDriveFilesAreNotPossible)
{
    home_.Write("TMP/TMP.TMP", "old");
    std::string text;
    int length = 8;
    EXPECT_EQ(VCOM_ReadDom(handle_, "OSC", text, &length), kNotPossibleOnLink);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(VCOM_ReadTab(handle_, "TMP", "1.PAR", "TMP.TMP"), kNotPossibleOnLink);
    EXPECT_EQ(VCOM_WriteTab(handle_, "TMP", "TMP.TMP", "1.PAR"), kNotPossibleOnLink);
    EXPECT_EQ(VCOM_WriteTab(handle_, "TMP", "MISSING.TMP", "1.PAR"), kNotPossibleOnLink);
    EXPECT_EQ(home_.Read("TMP/TMP.TMP"), "old");
    EXPECT_EQ(Requests(), 0);
}

TEST_P(VComModbusTest, LostAndDamagedAnswersAreSentAgain)
{
    struct Case {
        const char* name;
        vcomtest::AnswerFaults faults;
        int code;
    };
    const Case cases[] = {
        {"two answers lost", {.loseAnswers = 2}, kOk},
        {"every answer lost", {.loseAnswers = 3}, kNoAnswer},
        {"one answer damaged", {.corruptAnswers = 1}, kOk},
        {"every answer damaged", {.corruptAnswers = 3}, kBadFrame},
        {"slow answer within the time-out", {.delay = std::chrono::milliseconds(60)}, kOk},
    };
    uint16_t read[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(drive_->mutex);
            drive_->faults = c.faults;
        }
        EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle_, 10, read, 2), c.code);
        {
            std::lock_guard lock(drive_->mutex);
            drive_->faults = {};
        }
        EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle_, 10, read, 2), kOk);
    }
}

const LinkSetup kSetups[] = {
    {"RtuInProcess", false, false, kModeFullDuplex, false},
    {"AsciiInProcess", true, false, kModeFullDuplex, false},
    {"RtuThroughLibmodbusOnADevice", false, true, kModeFullDuplex, false},
    {"RtuOnATwoWireLineThatEchoes", false, true, kModeHalfDuplex, true},
    {"AsciiOnADevice", true, true, kModeFullDuplex, false},
    {"AsciiOnATwoWireLineThatEchoes", true, false, kModeHalfDuplex, true},
};
INSTANTIATE_TEST_SUITE_P(Links, VComModbusTest, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<LinkSetup>& info) { return info.param.name; });

// Opening, addressing and framing, in process.
class VComModbusOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::SetProgramFolder(home_.Path());
        SetSimulatorPeerFactory([this](const std::string& profile) -> std::shared_ptr<Peer> {
            if (profile == "rtu7")
                return rtu7_;
            if (profile == "ascii")
                return ascii_;
            return rtu1_;
        });
        home_.Write("Config/ports.ini", "[PORTS]\r\n1=sim:rtu1\r\n2=sim:rtu7\r\n3=sim:ascii\r\n");
    }
    void TearDown() override
    {
        for (int handle : opened_)
            VCOM_Close(handle);
        SetSimulatorPeerFactory({});
        win::SetProgramFolder("");
    }

    int Open(int port, int flag, int node)
    {
        int handle = 0;
        EXPECT_EQ(DRIVE_OpenMODBUS(port, kBaud, kModeFullDuplex, flag, node, &handle), kOk);
        opened_.push_back(handle);
        return handle;
    }

    testsupport::TempDir home_;
    std::shared_ptr<ModbusDrive> rtu1_ = std::make_shared<ModbusDrive>(false, 1);
    std::shared_ptr<ModbusDrive> rtu7_ = std::make_shared<ModbusDrive>(false, 7);
    std::shared_ptr<ModbusDrive> ascii_ = std::make_shared<ModbusDrive>(true, 1);
    std::vector<int> opened_;
};

TEST_F(VComModbusOpenTest, OpenRefusesNodesPastTheModbusUnitsAndBadFlags)
{
    struct Case {
        const char* name;
        int mode, flag, node;
        bool nullHandle;
        int code;
    };
    const Case cases[] = {
        {"node 248", kModeFullDuplex, kModbusRtuFlag, 248, false, kBadArgument},
        {"node 255", kModeFullDuplex, kModbusAsciiFlag, 255, false, kBadArgument},
        {"negative node", kModeFullDuplex, kModbusRtuFlag, -1, false, kBadArgument},
        {"flag 2", kModeFullDuplex, 2, 1, false, kBadArgument},
        {"mode 0", 0, kModbusRtuFlag, 1, false, kBadArgument},
        {"no handle pointer", kModeFullDuplex, kModbusRtuFlag, 1, true, kBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int handle = -3;
        EXPECT_EQ(DRIVE_OpenMODBUS(1, kBaud, c.mode, c.flag, c.node, c.nullHandle ? nullptr : &handle), c.code);
        EXPECT_EQ(handle, -3);
    }
    int handle = 0;
    EXPECT_EQ(DRIVE_OpenMODBUS(1, kBaud, kModeFullDuplex, kModbusRtuFlag, 247, &handle), kOk);
    opened_.push_back(handle);
}

TEST_F(VComModbusOpenTest, NodeZeroAddressesUnitOneAndOtherNodesTheirUnit)
{
    uint16_t value = 0;
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(Open(1, kModbusRtuFlag, 0), 1, &value, 1), kOk);
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(Open(2, kModbusRtuFlag, 7), 1, &value, 1), kOk);
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(Open(2, kModbusRtuFlag, 0), 1, &value, 1), kNoAnswer);
}

TEST_F(VComModbusOpenTest, EachKindOpensItsLineWithItsFraming)
{
    Open(1, kModbusRtuFlag, 0);
    Open(3, kModbusAsciiFlag, 0);
    serial::SerialSettings rtu = rtu1_->LineSettings();
    serial::SerialSettings ascii = ascii_->LineSettings();
    EXPECT_EQ(std::tie(rtu.dataBits, rtu.parity, rtu.stopBits), std::make_tuple(8, serial::Parity::None, 1));
    EXPECT_EQ(std::tie(ascii.dataBits, ascii.parity, ascii.stopBits), std::make_tuple(7, serial::Parity::Even, 1));
}

TEST_F(VComModbusOpenTest, AnotherUnitsAnswerIsSkipped)
{
    rtu1_->foreignAnswerFirst = true;
    ascii_->foreignAnswerFirst = true;
    rtu1_->registers[4] = 44;
    ascii_->registers[4] = 45;
    uint16_t value = 0;
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(Open(1, kModbusRtuFlag, 0), 5, &value, 1), kOk);
    EXPECT_EQ(value, 44);
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(Open(3, kModbusAsciiFlag, 0), 5, &value, 1), kOk);
    EXPECT_EQ(value, 45);
    EXPECT_EQ(rtu1_->requests, 1);
    EXPECT_EQ(ascii_->requests, 1);
}

}  // namespace
