// The communication wrappers: their error boxes, the PP76 scaling of the
// motion controllers, the MP48 refusal, the boot register file, the Modbus
// name map, the upload of all drive files and the transfers' tasks.
#include "tests/setup/core/SimulatedDrive.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LinkCallbacks.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusRtuFrame.h"
#include "platform/vcom/PeerTransport.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "setup/core/Extensions.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/ItemsFile.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using coretest::Route;
using coretest::SimulatedDrive;

// ---- Error boxes ----------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::function<int()> call;
    int code;              // what the wrapper returns
    const char* prefix;    // the box text before the code's text; null: no box
    bool withCodeText;
};

// Drive 0 of the fixture has no link (handle 0), so every library call
// fails with the bad-handle code; port 7 is in no port map.
std::vector<BoxCase> BoxCases()
{
    return {
        {"OpenDrive",
         [] {
             NvDriveInfo& drive = *g_Drives.GetAt(0);
             drive.m_Port = 7;
             drive.m_CommProtocol = 0;
             drive.m_BaudRate = 57600;
             drive.m_Node = 1;
             return NvTarvikInfo::OpenDrive(0);
         },
         vcom::kPortNotFound, "<ERROR 4006><PORT 7>", true},
        {"CloseDriveNotOpen", [] { return NvTarvikInfo::CloseDrive(0); }, vcom::kSilentClose, nullptr, false},
        {"ReadVarReported", [] { std::string v; return NvTarvikInfo::ReadVar(0, "GV9", v, true); },
         vcom::kBadHandle, "<ERROR 4011><GV9>", true},
        {"ReadVarSilent", [] { std::string v; return NvTarvikInfo::ReadVar(0, "GV9", v, false); },
         vcom::kBadHandle, nullptr, false},
        {"WriteVarReported", [] { return NvTarvikInfo::WriteVar(0, "AP1", "3", true); }, vcom::kBadHandle,
         "<ERROR 4011><AP1>", true},
        {"WriteVarSilent", [] { return NvTarvikInfo::WriteVar(0, "AP1", "3", false); }, vcom::kBadHandle,
         nullptr, false},
        {"ReadDomain", [] { std::string b; int n = 8; return NvTarvikInfo::ReadDomain(0, "S17", b, &n); },
         vcom::kBadHandle, "<ERROR 4011><S17>", true},
        {"ReadMemory", [] { std::string v; return NvTarvikInfo::ReadMemory(0, "0000 0001 0001 0004 0000", v); },
         vcom::kBadHandle, "<ERROR 4011><%V28>", true},
        {"WriteChannel0", [] { return NvTarvikInfo::WriteChannel(0, 0, "1", "2"); }, vcom::kBadHandle,
         "<ERROR 4011><%V1>", true},
        {"WriteChannel1", [] { return NvTarvikInfo::WriteChannel(0, 1, "1", "2"); }, vcom::kBadHandle,
         "<ERROR 4011><%V3>", true},
        {"WriteChannelOther", [] { return NvTarvikInfo::WriteChannel(0, 2, "1", "2"); }, vcom::kOk, nullptr,
         false},
        {"ReadRegisters", [] { uint16_t w[2]; return NvTarvikInfo::ReadRegisters(0, 32, w, 2); },
         vcom::kBadHandle, "<ERROR 4011><ModbusID 32>", false},
        {"WriteRegisters", [] { const uint16_t w[2] = {1, 2}; return NvTarvikInfo::WriteRegisters(0, 37, w, 2); },
         vcom::kBadHandle, "<ERROR 4011><ModbusID 37>", false},
        {"ReadTabReported", [] { return NvTarvikInfo::ReadTab(0, "C:\\W\\", "*.MOT", "m.mot", true); },
         vcom::kBadHandle, "<ERROR 4011><C:\\W\\><*.MOT><m.mot>", true},
        {"ReadTabSilent", [] { return NvTarvikInfo::ReadTab(0, "C:\\W\\", "*.MOT", "m.mot", false); },
         vcom::kBadHandle, nullptr, false},
        {"WriteTab", [] { return NvTarvikInfo::WriteTab(0, "C:\\W\\", "p.mcc", "1.MCC"); }, vcom::kBadHandle,
         "<ERROR 4011><C:\\W\\><p.mcc><1.MCC>", true},
    };
}

TEST(CommsBoxes, EachWrapperReportsItsFailureInOneBox)
{
    for (const BoxCase& c : BoxCases()) {
        SCOPED_TRACE(c.name);
        SimulatedDrive sim;
        ASSERT_NE(NvTarvikInfo::GetTextTable(0), nullptr);
        EXPECT_EQ(c.call(), c.code);
        const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
        if (!c.prefix) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        std::string expected = c.prefix;
        if (c.withCodeText) {
            ASSERT_FALSE(NvTarvikInfo::GetText(c.code, 0).empty());
            expected += NvTarvikInfo::GetText(c.code, 0);
        }
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
        EXPECT_EQ(boxes[0].owner, sim.MainWindow().Id());
    }
}

TEST(CommsBoxes, NoBoxUnderTheStopFlagOrWithoutAMainWindow)
{
    struct Condition {
        const char* name;
        std::function<void(SimulatedDrive&)> apply;
    };
    const Condition conditions[] = {
        {"StopRequested", [](SimulatedDrive&) { g_StopRequested = 1; }},
        {"NoMainWindow", [](SimulatedDrive&) { NvTarvikInfo::SetMainWindow(0); }},
        {"DeadMainWindow",
         [](SimulatedDrive&) {
             win::WindowId dead = 0;
             {
                 coretest::RecordingWindow gone;
                 dead = gone.Id();
             }
             NvTarvikInfo::SetMainWindow(dead);
         }},
    };
    for (const Condition& condition : conditions) {
        for (const BoxCase& c : BoxCases()) {
            SCOPED_TRACE(std::string(condition.name) + " " + c.name);
            SimulatedDrive sim;
            condition.apply(sim);
            EXPECT_EQ(c.call(), c.code);
            EXPECT_TRUE(sim.host.Boxes().empty());
        }
    }
}

TEST(CommsBoxes, WithoutTheErrorTableTheBoxHoldsTheFormatAlone)
{
    SimulatedDrive sim;
    g_Texts.RemoveAll();
    ASSERT_EQ(NvTarvikInfo::GetTextTable(0), nullptr);
    std::string value;
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "GV9", value, true), vcom::kBadHandle);
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, "<ERROR 4011><GV9>");
}

TEST(CommsBoxes, RefusedNameOnALiveLink)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    drivesim::DriveFaults faults;
    faults.refusedNames = {"GV9"};
    sim.Simulator().SetFaults(faults);
    std::string value;
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "GV9", value, false), vcom::kRefusedName);
    EXPECT_TRUE(sim.host.Boxes().empty());
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "GV9", value, true), vcom::kRefusedName);
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, "<ERROR 4005><GV9>" + NvTarvikInfo::GetText(vcom::kRefusedName, 0));
    // Closing an open link is silent; closing it again gives the silent code.
    EXPECT_EQ(NvTarvikInfo::CloseDrive(0), 0);
    EXPECT_EQ(NvTarvikInfo::CloseDrive(0), vcom::kSilentClose);
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
}

TEST(CommsOpen, ProtocolOutsideTheFourIsRefusedWithoutABox)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    for (int protocol : {-1, 4, 99}) {
        sim.Drive().m_CommProtocol = protocol;
        EXPECT_EQ(NvTarvikInfo::OpenDrive(0), kWrapperFailed) << protocol;
        EXPECT_EQ(sim.Drive().m_Handle, 0);
    }
    EXPECT_TRUE(sim.host.Boxes().empty());
    EXPECT_EQ(NvTarvikInfo::OpenDrive(5), vcom::kBadArgument);
}

// ---- PP76 scaling ----------------------------------------------------------------

class Pp76Scaling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("pux", Route::InProcess));
        NvDriveInfo& drive = sim.Drive();
        drive.m_Family = FamilyPUX;
        ApplyFamilyCapabilities(drive, GetFamilyCapabilities(FamilyPUX, 602));
        ASSERT_TRUE(drive.m_IsMcFamily);
        drive.m_DriveKind = NvDriveInfo::kKindAxis;
        drive.SetVersionString("V06.02");
        drive.m_VersionFolder = "PUX0602";
        ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
        ASSERT_EQ(sim.Open(), 0);
    }
    void SetPp76(const std::string& text) { sim.Drive().m_Groups.FindItem("PP76")->SetValueText(text, true, 0); }
    void SetOnDrive(const std::string& name, const std::string& value)
    {
        sim.Simulator().With([&](drivesim::DriveModel& m) { m.Write(name, value); });
        ASSERT_EQ(OnDrive(name), value);
    }
    std::string OnDrive(const std::string& name)
    {
        std::string value;
        sim.Simulator().With([&](drivesim::DriveModel& m) { m.Read(name, value); });
        return value;
    }

    SimulatedDrive sim;
};

TEST_F(Pp76Scaling, FourDecimalItemsFollowThePp76Rule)
{
    // LP2 and EP4 have four decimals, PP7 none.
    struct Case {
        const char* name;
        const char* pp76;
        const char* item;
        const char* onDrive;    // before the read
        const char* readGives;
        const char* written;    // the caller's text
        const char* driveGets;
    };
    const Case cases[] = {
        {"Bits0And1ClearReadScaledWriteNot", "0", "LP2", "25", "250", "250", "250"},
        {"Bit1SetBothWays", "2", "LP2", "25", "250", "250", "25"},
        {"Bit1SetTruncatesTowardsZero", "2", "EP4", "-3", "-30", "-7", "0"},
        {"Bit1SetNegative", "2", "EP4", "-3", "-30", "-257", "-25"},
        {"Bit0Set", "1", "LP2", "25", "25", "250", "250"},
        {"Bits0And1Set", "3", "LP2", "25", "25", "250", "250"},
        {"ValidLinearWord", "65", "LP2", "25", "25", "250", "250"},
        {"RotaryModuloWord", "194", "LP2", "25", "250", "250", "25"},
        {"OtherDecimals", "2", "PP7", "25", "25", "250", "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPp76(c.pp76);
        SetOnDrive(c.item, c.onDrive);
        std::string value;
        EXPECT_EQ(NvTarvikInfo::ReadVar(0, c.item, value, true), 0);
        EXPECT_EQ(value, c.readGives);
        EXPECT_EQ(NvTarvikInfo::WriteVar(0, c.item, c.written, true), 0);
        EXPECT_EQ(OnDrive(c.item), c.driveGets);
    }
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(Pp76Scaling, OnlyMotionControllersWithAPp76Value)
{
    // PP76 never read: its text is "-", no number, nothing scaled.
    ASSERT_EQ(sim.Drive().m_Groups.FindItem("PP76")->GetValueText(true, 0), "-");
    SetOnDrive("LP2", "25");
    std::string value;
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "LP2", value, true), 0);
    EXPECT_EQ(value, "25");
    SetPp76("0");
    SetOnDrive("LP2", "25");
    sim.Drive().m_IsMcFamily = false;
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "LP2", value, true), 0);
    EXPECT_EQ(value, "25");
    SetPp76("2");
    EXPECT_EQ(NvTarvikInfo::WriteVar(0, "LP2", "250", true), 0);
    EXPECT_EQ(OnDrive("LP2"), "250");
}

TEST_F(Pp76Scaling, AFailedSilentReadScalesWhatTheLibraryLeft)
{
    // The library empties the value on failure: nothing to scale, no box.
    SetPp76("0");
    drivesim::DriveFaults faults;
    faults.refusedNames = {"LP2"};
    sim.Simulator().SetFaults(faults);
    std::string value = "25";
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "LP2", value, false), vcom::kRefusedName);
    EXPECT_EQ(value, "");
    EXPECT_TRUE(sim.host.Boxes().empty());
}

// ---- MP48 ------------------------------------------------------------------------

TEST(CommsWriteRefusal, Mp48IsNeverWritten)
{
    // Drive 0 has no link: a name that reaches the library gets the
    // bad-handle code, one that is refused first gets 3618.
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"MP48", kRefusedWriteCode},  {"  MP48", kRefusedWriteCode}, {"\tMP48", kRefusedWriteCode},
        {"MP48.1", kRefusedWriteCode}, {"MP480", kRefusedWriteCode},  {"xMP48", vcom::kBadHandle},
        {"MP4", vcom::kBadHandle},     {"mp48", vcom::kBadHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDrive sim;
        EXPECT_EQ(NvTarvikInfo::WriteVar(0, c.name, "1", false), c.code);
        EXPECT_EQ(NvTarvikInfo::WriteVar(0, c.name, "1", true), c.code);
        EXPECT_EQ(sim.host.Boxes().size(), c.code == kRefusedWriteCode ? 0u : 1u);
    }
}

// ---- Boot register file -------------------------------------------------------------

// Stands between the library and the simulated drive on a Modbus RTU link:
// records the register writes and reads, and on request changes the first
// word of one read answer, as a drive whose register did not take the value.
class ModbusTap : public vcom::Peer {
public:
    struct Request {
        uint8_t function;
        int firstRegister;  // counted from 1
        int count;
        std::vector<uint16_t> values;
    };

    void SetInner(std::shared_ptr<vcom::Peer> inner) { inner_ = std::move(inner); }
    // The answer to read number n (0 the first) comes back changed.
    void ChangeReadAnswer(int n) { changeRead_ = n; }
    std::vector<Request> Requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    void LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink& link) override
    {
        link_.outer = &link;
        link_.tap = this;
        inner_->LineOpened(baud, settings, link_);
    }
    void LineChanged(uint32_t baud) override { inner_->LineChanged(baud); }
    void Received(std::span<const uint8_t> bytes, vcom::PeerLink&) override
    {
        decoder_.Feed(bytes);
        while (std::optional<vcom::modbus::ModbusFrame> frame = decoder_.Take())
            Record(*frame);
        inner_->Received(bytes, link_);
    }
    void LineClosed() override { inner_->LineClosed(); }

private:
    struct Link : vcom::PeerLink {
        vcom::PeerLink* outer = nullptr;
        ModbusTap* tap = nullptr;
        void Send(std::span<const uint8_t> bytes) override { outer->Send(tap->Answer(bytes)); }
        void SendAt(std::span<const uint8_t> bytes, vcom::SteadyTime when) override
        {
            outer->SendAt(tap->Answer(bytes), when);
        }
        void HangUp() override { outer->HangUp(); }
    };

    void Record(const vcom::modbus::ModbusFrame& frame)
    {
        const vcom::modbus::Pdu& pdu = frame.pdu;
        if (pdu.size() < 5)
            return;
        Request request{pdu[0], ((pdu[1] << 8) | pdu[2]) + 1, (pdu[3] << 8) | pdu[4], {}};
        for (size_t at = 6; pdu[0] == vcom::modbus::kWriteMultipleRegisters && at + 1 < pdu.size(); at += 2)
            request.values.push_back(static_cast<uint16_t>((pdu[at] << 8) | pdu[at + 1]));
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }

    std::vector<uint8_t> Answer(std::span<const uint8_t> bytes)
    {
        std::vector<uint8_t> out(bytes.begin(), bytes.end());
        if (out.size() < 7 || out[1] != vcom::modbus::kReadHoldingRegisters || out.size() != 5u + out[2])
            return out;
        if (reads_++ != changeRead_)
            return out;
        vcom::modbus::ModbusFrame frame;
        frame.unit = out[0];
        frame.pdu.assign(out.begin() + 1, out.end() - 2);
        frame.pdu[3] ^= 0x01;
        return vcom::modbus::EncodeRtu(frame);
    }

    std::shared_ptr<vcom::Peer> inner_;
    Link link_;
    vcom::modbus::RtuDecoder decoder_{vcom::modbus::RtuDirection::Request};
    std::mutex mutex_;
    std::vector<Request> requests_;
    int reads_ = 0;
    int changeRead_ = -1;
};

class RegisterFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("pux-modbus", Route::InProcess));
        tap = std::make_shared<ModbusTap>();
        vcom::SimulatorPeerFactory drives = sim.Registry().PeerFactory();
        std::shared_ptr<ModbusTap> keep = tap;
        vcom::SetSimulatorPeerFactory([drives, keep](const std::string& profile) -> std::shared_ptr<vcom::Peer> {
            std::shared_ptr<vcom::Peer> inner = drives(profile);
            if (!inner)
                return nullptr;
            keep->SetInner(inner);
            return keep;
        });
        ASSERT_EQ(sim.Open(), 0);
    }
    std::string File(const std::string& text)
    {
        sim.home.Write("boot.reg", text);
        return (sim.home / "boot.reg");
    }
    std::vector<uint16_t> Registers(int first, int count)
    {
        std::vector<uint16_t> words(static_cast<size_t>(count));
        EXPECT_EQ(NvTarvikInfo::ReadRegisters(0, first, words.data(), count), 0);
        return words;
    }
    std::vector<ModbusTap::Request> Writes()
    {
        std::vector<ModbusTap::Request> writes;
        for (const ModbusTap::Request& r : tap->Requests())
            if (r.function == vcom::modbus::kWriteMultipleRegisters)
                writes.push_back(r);
        return writes;
    }

    SimulatedDrive sim;
    std::shared_ptr<ModbusTap> tap;
};

TEST_F(RegisterFile, RunsOfConsecutiveRegistersWrittenAndReadBack)
{
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, File("boot registers\r\n1F\r\n0,5\r\n1,6\r\n5,7\r\n")), 0);
    const std::vector<ModbusTap::Request> requests = tap->Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].function, vcom::modbus::kWriteMultipleRegisters);
    EXPECT_EQ(requests[0].firstRegister, 32);
    EXPECT_EQ(requests[0].values, (std::vector<uint16_t>{5, 6}));
    EXPECT_EQ(requests[1].function, vcom::modbus::kReadHoldingRegisters);
    EXPECT_EQ(requests[1].firstRegister, 32);
    EXPECT_EQ(requests[1].count, 2);
    EXPECT_EQ(requests[2].firstRegister, 37);
    EXPECT_EQ(requests[2].values, (std::vector<uint16_t>{7}));
    EXPECT_EQ(requests[3].function, vcom::modbus::kReadHoldingRegisters);
    EXPECT_EQ(requests[3].firstRegister, 37);
    EXPECT_EQ(Registers(32, 6), (std::vector<uint16_t>{5, 6, 0, 0, 0, 7}));
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(RegisterFile, RunsHoldAtMostSixteenRegisters)
{
    std::string text = "title\n0\n";
    for (int n = 0; n < 20; ++n)
        text += win::FormatInt(n) + "," + win::FormatInt(100 + n) + "\n";
    // Going back to an earlier register starts a run too.
    text += "3,9\nEnd\n40,1\n";
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, File(text)), 0);
    const std::vector<ModbusTap::Request> writes = Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].firstRegister, 1);
    EXPECT_EQ(writes[0].values.size(), 16u);
    EXPECT_EQ(writes[1].firstRegister, 17);
    EXPECT_EQ(writes[1].values, (std::vector<uint16_t>{116, 117, 118, 119}));
    EXPECT_EQ(writes[2].firstRegister, 4);
    EXPECT_EQ(writes[2].values, (std::vector<uint16_t>{9}));
    EXPECT_EQ(Registers(41, 1), (std::vector<uint16_t>{0}));  // after "End"
}

TEST_F(RegisterFile, BadLinesWriteWhatCameBeforeThemAndFail)
{
    struct Case {
        const char* name;
        const char* text;
        size_t writes;
    };
    const Case cases[] = {
        {"ThirdLineNotTwoNumbers", "title\n1F\n0;5\n1,6\n", 0},
        {"ThirdLineOneNumber", "title\n1F\n7\n", 0},
        {"BaseNotHexadecimal", "title\nzz\n0,5\n", 0},
        {"BlankBeforeTheComma", "title\n1F\n0 ,5\n", 0},
        {"LaterLineBad", "title\n1F\n0,5\n1,x\n2,7\n", 1},
        {"OutsideTheRegisters", "title\nFFFF\n0,5\n1,6\n", 1},
        {"BelowTheFirstRegister", "title\n0\n-1,5\n", 0},
        {"BaseBeyondTheRegisters", "title\n10000\n-1,5\n", 0},
        {"BaseBelowTheRegisters", "title\n-1\n1,5\n", 0},
        {"BaseAtTheEndOfTheNumbers", "Registers\n7FFFFFFFFFFFFFFF\n-9223372036854775807,5\nEnd\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Writes().size();
        EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, File(c.text)), kWrapperFailed);
        EXPECT_EQ(Writes().size() - before, c.writes);
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    }
    EXPECT_EQ(Registers(32, 2), (std::vector<uint16_t>{5, 0}));
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, (sim.home / "missing.reg")), kWrapperFailed);
}

TEST_F(RegisterFile, AReadBackMismatchFailsAndTheFileGoesOn)
{
    tap->ChangeReadAnswer(0);
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, File("t\n1F\n0,5\n1,6\n5,7\n")), kWrapperFailed);
    EXPECT_EQ(Writes().size(), 2u);
    EXPECT_EQ(Registers(37, 1), (std::vector<uint16_t>{7}));
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(RegisterFile, AnAbsurdNumberOfEntriesWritesNothing)
{
    std::string text = "t\n0\n";
    for (int n = 0; n <= 65536; ++n)
        text += "0,1\n";
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, File(text)), kWrapperFailed);
    EXPECT_TRUE(Writes().empty());
}

TEST(RegisterFileLink, AFailedWriteStopsTheFile)
{
    // A native link has no registers: the first run fails and is reported.
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("pux", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    sim.home.Write("boot.reg", "t\n1F\n0,5\n5,7\n");
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, (sim.home / "boot.reg")), kWrapperFailed);
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, "<ERROR 4004><ModbusID 32>");
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

// ---- Modbus name map ------------------------------------------------------------------

ItemRecord Item(const std::string& mnemonic, const std::string& modbusId, const std::string& length,
                int dataType = 0)
{
    ItemRecord record;
    record.Mnemonic = mnemonic;
    record.Name = mnemonic;
    record.IDModbus = modbusId;
    record.Length = length;
    record.DataType = dataType;
    record.ReadAccessLevel = 0;
    record.WriteAccessLevel = 2;
    record.MaxValue = 1000;
    record.Eje = 1;
    record.Asinc = 1;
    record.Sinc = 1;
    return record;
}

class ModbusNameMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        g_Drives.SetSize(2);
        NvDriveInfo& drive = *g_Drives.GetAt(1);
        drive.m_Groups.InsertGroup(std::make_unique<CGrupo>('M', "Motor"));
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MP7", "8000", "F4")), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MP8", "8010", "F2")), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MP9", "8020", "F1")), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MP1", "8030", "F26", 1)), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MV3", "9000", "F4")), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MP10", "none", "F4")), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("MP11", "", "F4")), 0);
        ASSERT_EQ(drive.m_Groups.AddItem(Item("GV2", "5", "F4")), -1);  // no group G
        ASSERT_TRUE(drive.m_Commands.AddFromFields("MC1", "", "3100", "", 2, 0, 0, "Save", "", 0, 1));
        ASSERT_TRUE(drive.m_Variables.AddFromFields(Item("S375", "7000", "F8", 1)));
        ASSERT_TRUE(drive.m_Variables.AddFromFields(Item("S37", "7100", "F2")));
    }
    void TearDown() override { NvTarvikInfo::ResetProcessState(); }
};

TEST_F(ModbusNameMap, FixedNamesThenTheDrivesItems)
{
    struct Case {
        int drive;
        const char* name;
        int result;
        vcom::ModbusMapEntry entry;  // dataType, registers, address
    };
    const Case cases[] = {
        {1, "GV2", 0, {1, 13, 61}},   {1, "GV9", 0, {1, 8, 281}},     {1, "GP5", 0, {0, 1, 9602}},
        {1, "AA1", 0, {0, 2, 8195}},  {1, "AA6", 0, {0, 2, 8205}},    {1, "HV5", 0, {0, 1, 8784}},
        // The fixed names need no drive record at all.
        {-1, "GV2", 0, {1, 13, 61}},  {7, "HV5", 0, {0, 1, 8784}},    {-1, "MP7", -1, {}},
        {1, "gv2", -1, {}},           {1, "MP7", 0, {0, 2, 8001}},    {1, "MP8", 0, {0, 1, 8011}},
        {1, "MP9", 0, {0, 1, 8021}},  {1, "MP1", 0, {1, 13, 8031}},   {1, "MV3", 0, {0, 2, 9001}},
        {1, "MC1", 0, {0, 1, 3101}},  {1, "S375", 0, {1, 4, 7001}},   {1, "S37", 0, {0, 1, 7101}},
        {1, "S3", -1, {}},            {1, "MP10", -1, {}},            {1, "MP11", -1, {}},
        {1, "MP12", -1, {}},          {0, "MP7", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on drive " + std::to_string(c.drive));
        vcom::ModbusMapEntry entry{-5, -5, -5};
        EXPECT_EQ(NvTarvikInfo::MapModbusName(c.drive, c.name, &entry), c.result);
        if (c.result != 0)
            continue;
        EXPECT_EQ(entry.dataType, c.entry.dataType);
        EXPECT_EQ(entry.registers, c.entry.registers);
        EXPECT_EQ(entry.address, c.entry.address);
    }
    vcom::ModbusMapEntry entry;
    EXPECT_EQ(NvTarvikInfo::MapModbusName(1, nullptr, &entry), -1);
    EXPECT_EQ(NvTarvikInfo::MapModbusName(1, "GV2", nullptr), -1);
}

TEST(ModbusNameMapOfADescriptor, ItemsOfTheItemsFileRoute)
{
    // The GRU folder gives every item a Modbus identifier, one less than
    // its register.
    NvTarvikInfo::ResetProcessState();
    win::SetProgramFolder(testsupport::SourcePath("data"));
    RegisterDefaultItemsFileReader();
    g_Drives.SetSize(1);
    NvDriveInfo& drive = *g_Drives.GetAt(0);
    drive.m_Family = FamilyGRU;
    drive.m_VersionFolder = "GRU100";
    ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    struct Case {
        const char* name;
        vcom::ModbusMapEntry entry;
    };
    const Case cases[] = {
        {"AP1", {0, 1, 1001}}, {"DV10", {2, 2, 3005}}, {"GV9", {1, 8, 281}}, {"GC1", {0, 1, 9002}},
        {"GP7", {1, 8, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vcom::ModbusMapEntry entry;
        ASSERT_EQ(NvTarvikInfo::MapModbusName(0, c.name, &entry), 0);
        EXPECT_EQ(entry.dataType, c.entry.dataType);
        EXPECT_EQ(entry.registers, c.entry.registers);
        EXPECT_EQ(entry.address, c.entry.address);
    }
    NvTarvikInfo::ResetProcessState();
    win::SetProgramFolder("");
}

// ---- Drive files ------------------------------------------------------------------------

TEST(CommsReadAllTables, ActiveExtensionsAsRemotePatternsAndLocalNames)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    g_Extensions.RemoveAll();
    for (const char* extension : {"mot", "cam"}) {
        NvExtensionData entry;
        entry.m_Extension = extension;
        entry.m_Flags[6] = 1;
        g_Extensions.Add(entry);
    }
    std::vector<std::string> requested;
    sim.Simulator().SetLog([&requested](const std::string& line) { requested.push_back(line); });
    std::vector<std::string> arrived = {"left from before"};
    const std::string folder = (sim.home / "TMP");
    EXPECT_EQ(NvTarvikInfo::ReadAllTables(0, folder, "axis1", &arrived), 0);
    sim.Simulator().SetLog({});
    // The KEL holds a motor file and no cam table.
    EXPECT_EQ(arrived, (std::vector<std::string>{"axis1.mot"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(sim.home / "TMP/axis1.mot"));
    bool askedMot = false;
    bool askedCam = false;
    for (const std::string& line : requested) {
        askedMot = askedMot || line.find("*.MOT") != std::string::npos;
        askedCam = askedCam || line.find("*.CAM") != std::string::npos;
    }
    EXPECT_TRUE(askedMot);
    EXPECT_TRUE(askedCam);
    EXPECT_TRUE(sim.host.Boxes().empty());

    // A cam table on the drive arrives too.
    sim.Simulator().With([](drivesim::DriveModel& m) { m.StoreFile("1.CAM", "cam table\r\n"); });
    EXPECT_EQ(NvTarvikInfo::ReadAllTables(0, folder, "axis1", &arrived), 0);
    EXPECT_EQ(arrived, (std::vector<std::string>{"axis1.mot", "axis1.cam"}));
}

struct TransferCase {
    const char* name;
    bool read;             // ReadTab (remote name given) or WriteTab (local name)
    const char* fileName;  // the name the text is chosen by
    int textId;            // 0: one of the program's own for files of no known kind
};

TEST(CommsTransfers, EachTransferShowsItsTaskAndRemovesIt)
{
    const TransferCase cases[] = {
        {"ReadMot", true, "*.MOT", 35151},    {"ReadMcc", true, "1.MCC", 35150},
        {"ReadPcd", true, "1.PCD", 35152},    {"ReadCam", true, "1.CAM", 35153},
        {"ReadCfg", true, "1.CFG", 35154},    {"ReadBex", true, "1.BEX", 35158},
        {"ReadCan", true, "1.CAN", 35156},    {"ReadPar", true, "1.PAR", 50104},
        {"ReadPsw", true, "1.PSW", 35159},    {"ReadUnknown", true, "1.VAR", 50104},
        {"ReadCfgBeforeBex", true, "1.BEX.CFG", 35154},
        {"ReadLowerCaseIsNoMatch", true, "1.mot", 50104},
        {"WriteMot", false, "a.MOT", 35201},  {"WriteMcc", false, "a.MCC", 35200},
        {"WritePcd", false, "a.PCD", 35202},  {"WriteCam", false, "a.CAM", 35203},
        {"WriteCfg", false, "a.CFG", 35204},  {"WritePar", false, "a.PAR", 50110},
        {"WriteBex", false, "a.BEX", 35208},  {"WritePsw", false, "a.PSW", 35209},
        {"WriteParBeforeBex", false, "a.BEX.PAR", 50110},
        {"WriteCanIsNotListed", false, "a.CAN", 0},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDrive sim;
        ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
        ASSERT_EQ(sim.Open(), 0);
        const std::string folder = (sim.home / "TMP");
        // The task as the drive sees it while the transfer runs.
        std::vector<NvTask> seen;
        sim.Simulator().SetLog([&seen](const std::string&) {
            NvTask task;
            if (NvTarvikInfo::GetFirstTask(&task))
                seen.push_back(task);
        });
        if (c.read) {
            NvTarvikInfo::ReadTab(0, folder, c.fileName, "copy", false);
        } else {
            sim.home.Write("TMP/" + std::string(c.fileName), "1\r\n");
            NvTarvikInfo::WriteTab(0, folder, c.fileName, "9.CFG");
        }
        sim.Simulator().SetLog({});
        ASSERT_FALSE(seen.empty());
        const NvTask& task = seen.front();
        EXPECT_EQ(task.m_Drive, 0);
        EXPECT_EQ(task.m_AutoStep, 1);
        if (c.textId != 0) {
            EXPECT_EQ(task.m_TextId, c.textId);
            EXPECT_EQ(task.m_Text, LoadResourceString(c.textId));
            EXPECT_FALSE(task.m_Text.empty());
        } else {
            EXPECT_EQ(task.m_Text, "");
            EXPECT_EQ(LoadResourceString(task.m_TextId), "");
        }
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    }
}

TEST(CommsTransfers, ProgressPostsTasksChangedAndCallbacksGoAfterEveryTransfer)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    const std::string folder = (sim.home / "TMP");
    auto tasksChanged = [&sim] {
        sim.Pump();
        int count = 0;
        for (uint32_t code : sim.MainWindow().Notifications())
            count += code == APPN_TASKSCHANGED ? 1 : 0;
        sim.MainWindow().Clear();
        return count;
    };
    tasksChanged();
    // Read: a task added and removed (2 posts) and at least one chunk.
    EXPECT_EQ(NvTarvikInfo::ReadTab(0, folder, "*.MOT", "m.mot", true), 0);
    EXPECT_GE(tasksChanged(), 3);
    // A failed read: the task still goes, and no progress came.
    EXPECT_EQ(NvTarvikInfo::ReadTab(0, folder, "*.CAM", "c.cam", false), vcom::kFileNotFound);
    EXPECT_EQ(tasksChanged(), 2);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    // Write, then a write of a file that is not there.
    EXPECT_EQ(NvTarvikInfo::WriteTab(0, folder, "m.mot", "2.MOT"), 0);
    EXPECT_GE(tasksChanged(), 3);
    EXPECT_EQ(NvTarvikInfo::WriteTab(0, folder, "none.mot", "3.MOT"), vcom::kLocalFileError);
    EXPECT_EQ(tasksChanged(), 2);
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(NvTarvikInfo::TransferProgress(1, 2), 0);
    EXPECT_EQ(tasksChanged(), 1);
}

TEST(CommsTransfers, FilesOfNoKnownKindGetTextIdsOfTheirOwn)
{
    // So two such transfers of one drive are never refused as one task.
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    const std::string folder = (sim.home / "TMP");
    sim.home.Write("TMP/a.txt", "x\r\n");
    std::vector<int> ids;
    sim.Simulator().SetLog([&ids](const std::string&) {
        NvTask task;
        if (NvTarvikInfo::GetFirstTask(&task) && (ids.empty() || ids.back() != task.m_TextId))
            ids.push_back(task.m_TextId);
    });
    EXPECT_EQ(NvTarvikInfo::WriteTab(0, folder, "a.txt", "A.CFG"), 0);
    EXPECT_EQ(NvTarvikInfo::WriteTab(0, folder, "a.txt", "B.CFG"), 0);
    sim.Simulator().SetLog({});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    NvTask first;
    first.m_Drive = 0;
    first.m_TextId = ids[0];
    uint32_t handle = 0;
    NvTask second = first;
    second.m_TextId = ids[1];
    uint32_t other = 0;
    EXPECT_EQ(NvTarvikInfo::AddTask(first, &handle), 0);
    EXPECT_EQ(NvTarvikInfo::AddTask(second, &other), 0);
}

TEST(CommsTransfers, AStopDuringTheConnectRunEndsTheTransfer)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    const std::string folder = (sim.home / "TMP");
    struct Case {
        int status;
        int stop;
        int expected;
    };
    for (const Case& c : {Case{kConnecting, 1, vcom::kTransferStopped}, Case{kConnecting, 0, 0},
                          Case{kConnected, 1, 0}, Case{kBootInProgress, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "status " << c.status << " stop " << c.stop);
        g_ConnStatus = c.status;
        g_StopRequested = c.stop;
        EXPECT_EQ(NvTarvikInfo::ReadTab(0, folder, "1.PAR", "p.par", false), c.expected);
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    }
}

TEST(CommsTransfers, ProgressWithoutAMainWindowPostsNothing)
{
    SimulatedDrive sim;
    NvTarvikInfo::SetMainWindow(0);
    EXPECT_EQ(NvTarvikInfo::TransferProgress(0, 0), 0);
    sim.Pump();
    EXPECT_TRUE(sim.MainWindow().Notifications().empty());
}

}  // namespace
