// Whole connect runs against each demo drive on a pseudo-terminal: the rate
// scan, identification, family and capabilities, descriptor folder and
// load, every parameter value against the drive's, options, hardware text,
// access level, the notifications, the progress texts of every step, and no
// box.
#include "tests/setup/core/ConnectFixture.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using coretest::ConnectRig;

struct DemoDrive {
    const char* name;
    const char* profile;
    int protocol;
    const char* speed;  // the Speed setting the run starts from
    int maxAxis;
    int activeAxis;
    int currentDrive;  // the index the node gives
    int family;
    bool isMc;
    int readMode;
    const char* versionFolder;
    int parameters;  // as the descriptor folder's README counts them
    std::vector<uint32_t> baudsTried;
};

void PrintTo(const DemoDrive& d, std::ostream* os)
{
    *os << d.name;
}

const DemoDrive kDrives[] = {
    // The settings' 9600 is not the drive's rate: the scan finds 57600.
    {"KelAxis", "kel-axis", 0, "9600", 1, 0, 0, FamilyKEL, false, NvDriveInfo::kReadStream, "0602", 176,
     {9600, 19200, 38400, 57600}},
    {"PuxNode2", "pux", 1, "19200", 2, 2, 1, FamilyPUX, true, NvDriveInfo::kReadOneByOne, "PUX0602", 158, {19200}},
    {"GruModbus", "gru", 2, "", 1, 0, 0, FamilyGRU, false, NvDriveInfo::kReadOneByOne, "GRU100", 67, {}},
};

std::string ConnectingText(int node, uint32_t baud)
{
    return "Connecting to node " + win::FormatInt(node) + " at " + win::FormatInt(static_cast<int32_t>(baud)) +
           " baud...";
}

// The oldest task's texts over a whole run: the step texts, one per rate
// tried in the scan.
std::vector<std::string> ExpectedTaskTexts(const DemoDrive& d, int node, const std::vector<uint32_t>& bauds)
{
    std::vector<std::string> texts = {"Looking for the baud rate..."};
    for (uint32_t baud : bauds)
        texts.push_back(ConnectingText(node, baud));
    texts.push_back("Identifying the drive...");
    texts.push_back("Looking for the descriptor folder...");
    if (d.readMode != NvDriveInfo::kReadOneByOne)
        texts.push_back("Reading the parameter table...");
    texts.push_back("Loading the descriptor files...");
    texts.push_back("Reading the options...");
    texts.push_back("Reading the hardware data...");
    texts.push_back("Reading the access level...");
    if (d.isMc)
        texts.push_back("Reading the logic version...");
    return texts;
}

int CountParameters(const NvDriveInfo& drive)
{
    int count = 0;
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g)
        count += drive.m_Groups.GetGroupAt(g)->GetParameters().GetSize();
    return count;
}

// Texts, or numbers written alike ("0602" for 602: a drive answers GP5 with
// four digits).
bool SameValue(const std::string& record, const std::string& drive)
{
    if (record == drive)
        return true;
    const std::optional<int32_t> a = win::ParseInt(record);
    const std::optional<int32_t> b = win::ParseInt(drive);
    return a && b && *a == *b;
}

// Every set of every parameter of the record, raw, against what the drive
// holds; second values too when the run loaded the drive's table.
std::vector<std::string> ValueMismatches(const NvDriveInfo& drive, drivesim::DriveSimulator& sim, bool second)
{
    std::vector<std::string> mismatches;
    sim.With([&](drivesim::DriveModel& model) {
        for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
            const CGrupo* group = drive.m_Groups.GetGroupAt(g);
            const CParameterList& list = group->GetParameters();
            for (int i = 0; i < list.GetSize(); ++i) {
                const CParametro* p = list.GetAt(i);
                const int sets = p->HasSets() ? p->GetNumberOfSets() : 1;
                for (int set = 0; set < sets; ++set) {
                    const std::string name = p->GetMnemonic(group->GetLetter(), p->HasSets() ? set : -1);
                    std::string onDrive;
                    if (model.Read(name, onDrive) != drivesim::Status::Done) {
                        mismatches.push_back(name + ": the drive does not answer it");
                        continue;
                    }
                    const std::string value = p->GetValueText(false, set);
                    if (!SameValue(value, onDrive))
                        mismatches.push_back(name + " = '" + value + "', drive '" + onDrive + "'");
                    if (second && !SameValue(p->GetSecondValueText(false, set), onDrive))
                        mismatches.push_back(name + " second = '" + p->GetSecondValueText(false, set) +
                                             "', drive '" + onDrive + "'");
                }
            }
        }
    });
    return mismatches;
}

std::string Join(const std::vector<std::string>& lines, size_t most)
{
    std::string text;
    for (size_t i = 0; i < lines.size() && i < most; ++i)
        text += lines[i] + "\n";
    if (lines.size() > most)
        text += "... " + win::FormatInt(static_cast<int32_t>(lines.size() - most)) + " more\n";
    return text;
}

class ConnectEndToEnd : public ::testing::TestWithParam<DemoDrive> {};

TEST_P(ConnectEndToEnd, ConnectsAndLoadsTheDrive)
{
    const DemoDrive& d = GetParam();
    ConnectRig rig;
    ASSERT_TRUE(rig.Attach(d.profile));
    const drivesim::DriveProfile& profile = rig.Simulator().Profile();
    ASSERT_FALSE(profile.bauds.empty());
    std::string speed = d.speed;
    std::vector<uint32_t> bauds = d.baudsTried;
    if (speed.empty()) {
        speed = win::FormatInt(static_cast<int32_t>(profile.bauds.front()));
        bauds = {profile.bauds.front()};
    }
    const uint32_t found = bauds.back();
    rig.UseSettings(d.protocol, speed, d.maxAxis, d.activeAxis);
    rig.ClearRecords();

    ASSERT_TRUE(rig.Connect()) << "the run did not end; state " << g_ConnState.load();

    // The run's outcome.
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    EXPECT_EQ(g_Drives.GetCount(), d.maxAxis);
    ASSERT_EQ(g_Drives.GetCurrentIndex(), d.currentDrive);
    const NvDriveInfo* drive = g_Drives.GetAt(d.currentDrive);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(vcom::VCOM_IsActive(drive->m_Handle), 1) << "the link is open";
    EXPECT_EQ(drive->m_Port, 1);
    EXPECT_EQ(drive->m_CommProtocol, d.protocol);
    EXPECT_EQ(drive->m_Node, d.activeAxis);
    EXPECT_EQ(drive->m_BaudRate, static_cast<int>(found));
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, win::FormatInt(static_cast<int32_t>(found)))
        << "the rate found is the setting now";
    std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << boxes.front().text;

    // Identification, family and capabilities.
    EXPECT_EQ(drive->m_IdentText, win::AsciiUpper(profile.identification));
    EXPECT_EQ(drive->m_Hardware.GetReference(), profile.hardwareReference);
    EXPECT_EQ(drive->m_Family, d.family);
    EXPECT_EQ(drive->m_IsMcFamily, d.isMc);
    const FamilyCapabilities row = GetFamilyCapabilities(d.family, VersionToNumber(drive->m_SoftwareVersion));
    EXPECT_EQ(drive->m_HasScope, row.hasScope);
    EXPECT_EQ(drive->m_HasHardSoft, row.hasHardSoft);
    EXPECT_EQ(drive->m_HasGenerator, row.hasGenerator);
    EXPECT_EQ(drive->m_HasMemView, row.hasMemView);
    EXPECT_EQ(drive->m_HasErrorMask, row.hasErrorMask);
    EXPECT_EQ(drive->m_ParamReadMode, d.readMode);

    // The descriptor and the drive's values.
    EXPECT_EQ(drive->m_VersionFolder, d.versionFolder);
    EXPECT_EQ(CountParameters(*drive), d.parameters);
    EXPECT_EQ(drive->m_HasGC4, drive->m_Commands.FindByMnemonic("GC4") != nullptr);
    EXPECT_GT(drive->m_Commands.GetCount(), 0);
    const std::vector<std::string> mismatches =
        ValueMismatches(*drive, rig.Simulator(), d.readMode != NvDriveInfo::kReadOneByOne);
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " values differ from the drive's:\n"
                                    << Join(mismatches, 12);

    // Options, hardware text, access level.
    std::string gv35, gv36, rv7, hv5;
    rig.Simulator().With([&](drivesim::DriveModel& model) {
        model.Read("GV35", gv35);
        model.Read("GV36", gv36);
        model.Read("RV7", rv7);
        model.Read("HV5", hv5);
    });
    if (drive->m_Groups.FindAnyItem("GV35")) {
        EXPECT_EQ(drive->m_HasPlcOption, IsOptionInstalled(gv35));
        EXPECT_EQ(drive->m_PlcOptionText, IsOptionInstalled(gv35) ? gv35 : "");
    } else {
        EXPECT_FALSE(drive->m_HasPlcOption);
    }
    if (drive->m_Groups.FindAnyItem("GV36")) {
        EXPECT_EQ(drive->m_HasMcOption, IsOptionInstalled(gv36));
        EXPECT_EQ(drive->m_McOptionText, IsOptionInstalled(gv36) ? gv36 : "");
    } else {
        EXPECT_FALSE(drive->m_HasMcOption);
    }
    if (drive->m_Groups.FindAnyItem("RV7")) {
        EXPECT_EQ(drive->m_Hardware.GetInfoText(), rv7);
    }
    if (d.isMc) {
        EXPECT_EQ(drive->m_HV5Text, hv5);
    }
    int driveLevel = -1;
    rig.Simulator().With([&](drivesim::DriveModel& model) { driveLevel = model.AccessLevel(); });
    EXPECT_EQ(drive->m_AccessLevel, driveLevel);
    EXPECT_EQ(GetAccessCode(), NvTarvikInfo::AccessCodeOfLevel(d.isMc, driveLevel, ""));

    // Notifications to the main window: the family first, the connection
    // last, nothing about the connection before.
    const auto notes = rig.Notifications();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes.front().first, APPN_MODELTYPE);
    EXPECT_EQ(notes.front().second, d.family);
    const size_t n = notes.size();
    EXPECT_EQ(notes[n - 3].first, APPN_UPDATEVIEWS);
    EXPECT_EQ(notes[n - 2].first, APPN_CONNECTION);
    EXPECT_EQ(notes[n - 1].first, APPN_ACCESSLEVEL);
    for (size_t i = 1; i + 3 < n; ++i) {
        EXPECT_NE(notes[i].first, APPN_CONNECTION) << "at " << i;
        EXPECT_NE(notes[i].first, APPN_MODELTYPE) << "at " << i;
    }
    EXPECT_GT(rig.TasksChangedCount(), 0);

    // The progress text of every step, in order, and no task left.
    EXPECT_EQ(rig.host.TaskTexts(), ExpectedTaskTexts(d, d.activeAxis, bauds));
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);

    // The link works after the run.
    std::string value;
    EXPECT_EQ(NvTarvikInfo::ReadVar(d.currentDrive, "GV2", value, true), 0);
    EXPECT_EQ(value, profile.identification);
}

// Disconnecting after a run closes the link and says so.
TEST_P(ConnectEndToEnd, DisconnectAfterTheRun)
{
    const DemoDrive& d = GetParam();
    ConnectRig rig;
    ASSERT_TRUE(rig.Attach(d.profile));
    const drivesim::DriveProfile& profile = rig.Simulator().Profile();
    rig.UseSettings(d.protocol, win::FormatInt(static_cast<int32_t>(profile.bauds.front())), d.maxAxis,
                    d.activeAxis);
    ASSERT_TRUE(rig.Connect());
    ASSERT_EQ(g_ConnStatus.load(), kConnected);
    rig.ClearRecords();

    EXPECT_EQ(NvTarvikInfo::Disconnect(), 1);
    rig.host.Pump();
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_FALSE(coretest::LinkLeftOpen(g_Drives.GetAt(d.currentDrive)->m_Handle));
    const auto notes = rig.Notifications();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, APPN_CONNECTION);
    EXPECT_TRUE(rig.host.Boxes().empty());

    // And the next run connects again.
    rig.ClearRecords();
    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    EXPECT_TRUE(rig.host.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(DemoDrives, ConnectEndToEnd, ::testing::ValuesIn(kDrives),
                         [](const auto& info) { return std::string(info.param.name); });

// The level the drive grants at the start: from GV8 (level + 1) on the KEL,
// from the code GV7 holds on the PUX; and the access code in force for it.
struct LevelCase {
    const char* name;
    int drive;  // row of kDrives
    int level;
    const char* code;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConnectAccessLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ConnectAccessLevel, TakenFromTheDrive)
{
    const LevelCase& c = GetParam();
    const DemoDrive& d = kDrives[c.drive];
    ConnectRig rig;
    rig.ReplaceProfileLine(d.profile, "Level", "Level=" + win::FormatInt(c.level));
    ASSERT_TRUE(rig.Attach(d.profile));
    rig.UseSettings(d.protocol, win::FormatInt(static_cast<int32_t>(rig.Simulator().Profile().bauds.front())),
                    d.maxAxis, d.activeAxis);
    ASSERT_TRUE(rig.Connect());
    ASSERT_EQ(g_ConnStatus.load(), kConnected);
    const NvDriveInfo* drive = rig.CurrentDrive();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->m_AccessLevel, c.level);
    EXPECT_EQ(GetAccessCode(), c.code);
    int onDrive = -1;
    rig.Simulator().With([&](drivesim::DriveModel& model) { onDrive = model.AccessLevel(); });
    EXPECT_EQ(onDrive, c.level) << "nothing was written back";
}

const LevelCase kLevelCases[] = {
    {"KelLevel1", 0, 1, "5817"},
    {"KelLevel2", 0, 2, "7048"},
    {"PuxLevel1", 1, 1, "6293"},
    {"PuxLevel3", 1, 3, "3961"},
};

INSTANTIATE_TEST_SUITE_P(DemoDrives, ConnectAccessLevel, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A GV7 that holds none of the four codes gets the level-0 code written
// back, and the level is 0.
TEST(ConnectAccessCode, UnknownCodeIsReplaced)
{
    const DemoDrive& d = kDrives[1];  // the PUX reads GV7
    ConnectRig rig;
    rig.ReplaceProfileLine(d.profile, "HV5", "HV5=103\r\nGV7=1234");
    ASSERT_TRUE(rig.Attach(d.profile));
    std::string before;
    rig.Simulator().With([&](drivesim::DriveModel& model) { model.Read("GV7", before); });
    ASSERT_EQ(before, "1234");
    rig.UseSettings(d.protocol, "19200", d.maxAxis, d.activeAxis);
    ASSERT_TRUE(rig.Connect());
    ASSERT_EQ(g_ConnStatus.load(), kConnected);
    EXPECT_EQ(rig.CurrentDrive()->m_AccessLevel, 0);
    EXPECT_EQ(GetAccessCode(), "5817");
    std::string after;
    rig.Simulator().With([&](drivesim::DriveModel& model) { model.Read("GV7", after); });
    EXPECT_EQ(after, "5817");
    EXPECT_TRUE(rig.host.Boxes().empty());
}

}  // namespace
