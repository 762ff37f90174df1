// Connect runs against a drive that fails them: silence at every rate, a
// descriptor folder that is not there, a refused access read, a parameter
// table that does not arrive, the link lost at any step, and a disconnect
// during any step. Each case is followed by a clean run in the same program
// state, which must connect.
#include "tests/setup/core/ConnectFixture.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using coretest::ConnectRig;
using namespace std::chrono_literals;

// How the demo drives are connected here.
struct Link {
    const char* profile;
    int protocol;
    const char* speed;
    int maxAxis;
    int activeAxis;
};
constexpr Link kKel = {"kel-axis", 0, "57600", 1, 0};
constexpr Link kPux = {"pux", 1, "19200", 2, 2};

bool Start(ConnectRig& rig, const Link& link, const char* speed = nullptr)
{
    if (!rig.Attach(link.profile))
        return false;
    rig.UseSettings(link.protocol, speed ? speed : link.speed, link.maxAxis, link.activeAxis);
    rig.ClearRecords();
    return true;
}

// The state a failed run leaves: no connection, the link closed.
void ExpectFailedRun()
{
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_EQ(g_ConnState.load(), CS_END);
    for (int i = 0; i < g_Drives.GetCount(); ++i)
        EXPECT_FALSE(coretest::LinkLeftOpen(g_Drives.GetAt(i)->m_Handle)) << "drive " << i << " left open";
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

// After a case: the drive is well again, and a run connects.
void ExpectCleanConnect(ConnectRig& rig)
{
    if (g_ConnStatus.load() == kConnected)
        NvTarvikInfo::Disconnect();
    rig.host.SetStepHook({});
    rig.host.SetBoxHook({});
    rig.ClearRecords();
    ASSERT_TRUE(rig.Connect()) << "the clean run did not end";
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    const NvDriveInfo* drive = rig.CurrentDrive();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(vcom::VCOM_IsActive(drive->m_Handle), 1);
    EXPECT_FALSE(drive->m_VersionFolder.empty());
    const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    EXPECT_TRUE(boxes.empty()) << "the clean run showed: " << boxes.front().text;
}

std::string BoxTexts(ConnectRig& rig)
{
    std::string texts = "boxes:";
    for (const win::BoxRecord& box : rig.host.Boxes())
        texts += "\n  " + box.text;
    return texts;
}

bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

// ---- No answer at any rate -----------------------------------------------------

// The scan starts at the setting and goes round the list once; the current
// drive becomes 0 even when the node gave another.
TEST(ConnectFaults, NoAnswerAtAnyRate)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kPux, "38400"));
    drivesim::DriveFaults silent;
    silent.silentBauds = coretest::kShippedBauds;
    rig.Simulator().SetFaults(silent);

    ASSERT_TRUE(rig.Connect());
    ExpectFailedRun();
    EXPECT_EQ(g_Drives.GetCurrentIndex(), 0);
    const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadResourceString(kStringNoAnswer));
    EXPECT_TRUE(StartsWith(boxes[0].text, "The drive does not answer at any baud rate")) << boxes[0].text;
    EXPECT_EQ(boxes[0].owner, rig.MainWindow().Id());
    const std::vector<std::string> texts = rig.host.TaskTexts();
    const std::vector<std::string> tried = {
        "Connecting to node 2 at 38400 baud...", "Connecting to node 2 at 57600 baud...",
        "Connecting to node 2 at 115200 baud...", "Connecting to node 2 at 9600 baud...",
        "Connecting to node 2 at 19200 baud...",
    };
    std::vector<std::string> scan;
    for (const std::string& text : texts)
        if (StartsWith(text, "Connecting to node"))
            scan.push_back(text);
    EXPECT_EQ(scan, tried);
    for (const auto& note : rig.Notifications())
        EXPECT_NE(note.first, APPN_CONNECTION) << "a failed run notifies no connection";

    ExpectCleanConnect(rig);
}

// ---- Descriptor folder missing -----------------------------------------------------

struct FolderCase {
    const char* name;
    std::optional<std::string> answer;  // of the version dialog; none: Cancel
    bool connects;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

const FolderCase kFolderCases[] = {
    {"FolderChosen", std::string("0602"), true},
    {"VersionChosen", std::string("V06.02"), true},  // a version name gives its digits
    {"Cancelled", std::nullopt, false},
};

class ConnectMissingFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ConnectMissingFolder, VersionDialogDecides)
{
    const FolderCase& c = GetParam();
    ConnectRig rig;
    // The drive says 0699, which the program folder does not have; the
    // simulated drive itself still loads 0602.
    rig.ReplaceProfileLine("kel-axis", "GP5", "GP5=0699\r\nDescriptorFolder=0602");
    ASSERT_TRUE(Start(rig, kKel));
    rig.shell.ScriptVersionAnswers({c.answer});

    ASSERT_TRUE(rig.Connect());
    const auto questions = rig.shell.VersionQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].sought, "0699");
    EXPECT_EQ(questions[0].driveKind, NvDriveInfo::kKindAxis);
    if (c.connects) {
        EXPECT_EQ(g_ConnStatus.load(), kConnected);
        ASSERT_NE(rig.CurrentDrive(), nullptr);
        EXPECT_EQ(rig.CurrentDrive()->m_VersionFolder, "0602");
        EXPECT_NE(rig.CurrentDrive()->m_Groups.FindItem("PP76"), nullptr);
        EXPECT_TRUE(rig.host.Boxes().empty());
    } else {
        ExpectFailedRun();
        EXPECT_TRUE(rig.host.Boxes().empty()) << rig.host.Boxes().front().text;
    }

    // The same drive, and this time the answer is the right folder.
    if (g_ConnStatus.load() == kConnected)
        NvTarvikInfo::Disconnect();
    rig.host.ClearBoxes();
    rig.shell.ScriptVersionAnswers({std::string("0602")});
    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    EXPECT_TRUE(rig.host.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(ConnectFaults, ConnectMissingFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A damaged descriptor file -----------------------------------------------------

// A file of the set with lines its reader cannot read is read as far as it
// goes: the run connects, and one box names the file and its first such line.
TEST(ConnectFaults, DamagedDescriptorFileIsNamedAndTheRunGoesOn)
{
    const struct {
        const char* file;      // below the program folder
        const char* shown;     // as the box names it
    } cases[] = {
        {"DESCRIP/0602/PAR.DSC", "DESCRIP\\0602\\PAR.DSC"},
        {"DESCRIP/0602/VAR.DSC", "DESCRIP\\0602\\VAR.DSC"},
        {"DESCRIP/0602/PAR.ENG", "DESCRIP\\0602\\PAR.ENG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ConnectRig rig;
        // Lines 1-3 as shipped, then two damaged ones, then the rest.
        std::string text = rig.home.Read(c.file);
        size_t cut = 0;
        for (int i = 0; i < 3; ++i)
            cut = text.find('\n', cut) + 1;
        text.insert(cut, "\x01\x7f\xfe" "damaged,\x02\r\nbroken line without a field\r\n");
        rig.home.Write(c.file, text);
        ASSERT_TRUE(Start(rig, kKel));
        ASSERT_TRUE(rig.Connect());
        EXPECT_EQ(g_ConnStatus.load(), kConnected);
        const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
        ASSERT_EQ(boxes.size(), 1u) << BoxTexts(rig);
        EXPECT_NE(boxes[0].text.find(c.shown), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("line 4 "), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("??\xfe" "damaged,?"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("2 lines"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONEXCLAMATION);
        // The rest of the file was read.
        ASSERT_NE(rig.CurrentDrive(), nullptr);
        EXPECT_NE(rig.CurrentDrive()->m_Groups.FindItem("PP76"), nullptr);
    }
}

// ---- Refused reads ----------------------------------------------------------------

// A name the drive answers as unknown: the wrapper's box, then the step
// decides. GV9 alone is borne: the drive is connected without a family.
struct RefusedCase {
    const char* name;
    Link link;
    const char* refused;
    bool connects;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusedCase kRefusedCases[] = {
    {"GV7OfThePux", kPux, "GV7", false},  // the PUX lists no GV8: its level comes from GV7
    {"GV8OfTheKel", kKel, "GV8", false},
    {"GP5", kKel, "GP5", false},
    {"RV7", kPux, "RV7", false},
    {"GV36OfThePux", kPux, "GV36", false},
    {"GV9", kKel, "GV9", true},
};

class ConnectRefusedRead : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ConnectRefusedRead, ReportedThenTheStepDecides)
{
    const RefusedCase& c = GetParam();
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, c.link));
    drivesim::DriveFaults faults;
    faults.refusedNames = {c.refused};
    rig.Simulator().SetFaults(faults);

    ASSERT_TRUE(rig.Connect());
    const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << BoxTexts(rig);
    EXPECT_TRUE(StartsWith(boxes[0].text, std::string("<ERROR 4005><") + c.refused + ">")) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Error");
    if (c.connects) {
        EXPECT_EQ(g_ConnStatus.load(), kConnected);
        const NvDriveInfo* drive = rig.CurrentDrive();
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->m_Family, FamilyNone);
        EXPECT_EQ(drive->m_VersionFolder, "0602") << "the folder is GP5 alone";
        const auto notes = rig.Notifications();
        for (const auto& note : notes)
            EXPECT_NE(note.first, APPN_MODELTYPE) << "no family to announce";
    } else {
        ExpectFailedRun();
        for (const auto& note : rig.Notifications())
            EXPECT_NE(note.first, APPN_CONNECTION);
    }

    ExpectCleanConnect(rig);
}

INSTANTIATE_TEST_SUITE_P(ConnectFaults, ConnectRefusedRead, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Parameter table upload fails -------------------------------------------------

// The KEL V06.02 reads its values from its table (1.PAR) and the stream. The
// drive falls silent when the run starts the upload; at the question the
// case either makes it well again or leaves it silent, and answers.
struct TableCase {
    const char* name;
    std::vector<int> answers;  // to the Abort/Retry/Ignore question, in order
    bool wellAtQuestion;       // the drive answers again once the question is up
    bool staleTable;           // TMP\TMP.TMP of an earlier upload is there
    bool connects;
    bool tableLoaded;  // the record's second values are the drive's table
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

const TableCase kTableCases[] = {
    {"Abort", {win::IDABORT}, false, false, false, false},
    {"RetryThenWell", {win::IDRETRY}, true, false, true, true},
    {"RetryStillSilentThenAbort", {win::IDRETRY, win::IDABORT}, false, false, false, false},
    {"Ignore", {win::IDIGNORE}, true, false, true, false},
    {"IgnoreWithStaleTable", {win::IDIGNORE}, true, true, true, false},
};

// Values no KEL of the profile holds, as an earlier drive's table had them.
const char kStaleTable[] = "PP76 194\r\nAP1 5\r\n";

class ConnectTableUpload : public ::testing::TestWithParam<TableCase> {};

TEST_P(ConnectTableUpload, QuestionDecides)
{
    const TableCase& c = GetParam();
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kKel));
    if (c.staleTable)
        rig.home.Write("TMP/TMP.TMP", kStaleTable);
    drivesim::DriveSimulator& sim = rig.Simulator();
    rig.host.SetStepHook([&sim](const std::string& text) {
        if (text == "Reading the parameter table...") {
            drivesim::DriveFaults deaf;
            deaf.silentBauds = coretest::kShippedBauds;
            sim.SetFaults(deaf);
        }
    });
    std::atomic<size_t> asked{0};
    rig.host.SetBoxHook([&](const win::BoxRecord& box) {
        if ((box.flags & win::MB_TYPEMASK) != win::MB_ABORTRETRYIGNORE)
            return win::IDOK;
        const size_t i = asked++;
        if (c.wellAtQuestion)
            sim.SetFaults({});
        return i < c.answers.size() ? c.answers[i] : win::IDABORT;
    });

    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(asked.load(), c.answers.size());
    std::vector<win::BoxRecord> questions;
    for (const win::BoxRecord& box : rig.host.Boxes())
        if ((box.flags & win::MB_TYPEMASK) == win::MB_ABORTRETRYIGNORE)
            questions.push_back(box);
    ASSERT_EQ(questions.size(), c.answers.size());
    EXPECT_EQ(questions[0].text, NvTarvikInfo::GetText(16, 5));
    EXPECT_EQ(questions[0].caption, NvTarvikInfo::GetText(17, 5));
    EXPECT_NE(questions[0].flags & win::MB_ICONMASK, 0u);
    if (!c.connects) {
        ExpectFailedRun();
    } else {
        EXPECT_EQ(g_ConnStatus.load(), kConnected);
        const NvDriveInfo* drive = rig.CurrentDrive();
        ASSERT_NE(drive, nullptr);
        const CParametro* pp76 = drive->m_Groups.FindItem("PP76");
        const CParametro* ap1 = drive->m_Groups.FindItem("AP1");
        ASSERT_NE(pp76, nullptr);
        ASSERT_NE(ap1, nullptr);
        std::string drivePP76;
        sim.With([&](drivesim::DriveModel& model) { model.Read("PP76", drivePP76); });
        EXPECT_EQ(pp76->GetValueText(false, 0), drivePP76) << "the values are read all the same";
        if (c.tableLoaded) {
            EXPECT_EQ(pp76->GetSecondValueText(false, 0), drivePP76);
        }
        if (c.staleTable) {
            // An earlier drive's table is not this drive's.
            EXPECT_NE(pp76->GetSecondValueText(false, 0), "194");
            EXPECT_NE(ap1->GetSecondValueText(false, 0), "5");
            // ... though it is a table the record would take.
            rig.home.Write("TMP/TMP.TMP", kStaleTable);
            EXPECT_EQ(NvTarvikInfo::LoadParameterTextFile(g_Drives.GetCurrentIndex(), "", 1), 1);
            EXPECT_EQ(drive->m_Groups.FindItem("PP76")->GetSecondValueText(false, 0), "194");
        }
    }

    ExpectCleanConnect(rig);
}

INSTANTIATE_TEST_SUITE_P(ConnectFaults, ConnectTableUpload, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The link lost at any step -------------------------------------------------

// Where a clean run stands at the start of each step: the step's progress
// text and the answers the drive had sent by then.
struct StepMark {
    std::string text;
    uint64_t answers = 0;
};

std::vector<StepMark> ProfileRun(ConnectRig& rig, uint64_t* total)
{
    std::vector<StepMark> marks;
    std::mutex mutex;
    drivesim::DriveSimulator& sim = rig.Simulator();
    rig.host.SetStepHook([&](const std::string& text) {
        const uint64_t answers = sim.Counters().answers;
        std::lock_guard lock(mutex);
        marks.push_back({text, answers});
    });
    rig.ClearRecords();
    EXPECT_TRUE(rig.Connect());
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    rig.host.SetStepHook({});
    *total = sim.Counters().answers;
    NvTarvikInfo::Disconnect();
    std::lock_guard lock(mutex);
    return marks;
}

// A run against a drive that fell silent meets a few time-outs, then ends.
constexpr std::chrono::seconds kLostLinkBound{20};

// Silence after n answers: at the first request of every step, and in the
// middle of the steps that exchange more than two frames. Only a lost HV5
// (the logic version of a motion controller) is borne: the run connects.
void LinkLostAtEveryStep(const Link& link)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, link));
    uint64_t total = 0;
    const std::vector<StepMark> marks = ProfileRun(rig, &total);
    ASSERT_FALSE(marks.empty());
    ASSERT_GT(total, 0u);

    struct Row {
        std::string name;
        int silentAfter;
        bool connects;
    };
    std::vector<Row> rows;
    for (size_t k = 0; k < marks.size(); ++k) {
        const uint64_t from = marks[k].answers;
        const uint64_t to = k + 1 < marks.size() ? marks[k + 1].answers : total;
        if (from == 0 || from >= to)
            continue;  // the scan (no frame heard yet) and steps without frames
        const bool borne = marks[k].text == "Reading the logic version...";
        rows.push_back({marks[k].text + " first frame", static_cast<int>(from), borne});
        if (to - from > 2)
            rows.push_back({marks[k].text + " midway", static_cast<int>(from + (to - from) / 2), borne});
    }
    ASSERT_FALSE(rows.empty());

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(link.profile) + ": " + row.name + ", silent after " +
                     win::FormatInt(row.silentAfter) + " of " + win::FormatInt(static_cast<int32_t>(total)));
        rig.ClearRecords();
        rig.host.SetBoxHook([](const win::BoxRecord& box) {
            return (box.flags & win::MB_TYPEMASK) == win::MB_ABORTRETRYIGNORE ? win::IDABORT : win::IDOK;
        });
        drivesim::DriveFaults faults;
        faults.silentAfterFrames = row.silentAfter;
        rig.Simulator().SetFaults(faults);
        const bool ended = rig.Connect(kLostLinkBound);
        EXPECT_TRUE(ended) << "the run did not end within " << kLostLinkBound.count() << " s; "
                           << rig.host.Boxes().size() << " boxes so far";
        if (!ended) {
            NvTarvikInfo::Disconnect();
            continue;
        }
        if (row.connects) {
            EXPECT_EQ(g_ConnStatus.load(), kConnected);
            ASSERT_NE(rig.CurrentDrive(), nullptr);
            EXPECT_EQ(rig.CurrentDrive()->m_HV5Text, "XXX");
        } else {
            ExpectFailedRun();
            const size_t boxes = rig.host.Boxes().size();
            EXPECT_GE(boxes, 1u) << "the lost read is reported";
            EXPECT_LE(boxes, 3u) << "a lost link is reported once, not for every item";
        }
        ExpectCleanConnect(rig);
        NvTarvikInfo::Disconnect();
    }
}

TEST(ConnectFaults, LinkLostAtEveryStepKel)
{
    LinkLostAtEveryStep(kKel);
}

TEST(ConnectFaults, LinkLostAtEveryStepPux)
{
    LinkLostAtEveryStep(kPux);
}

// A hang-up in the table upload (the pseudo-terminal comes back as a new
// pair, and the library opens a lost line again at its next call): Abort
// ends the run; Retry and Ignore go on over the new line.
struct DropCase {
    const char* name;
    int chunk;
    int answer;
    bool connects;
    bool tableLoaded;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

const DropCase kDropCases[] = {
    {"FirstChunkAbort", 1, win::IDABORT, false, false},
    {"SecondChunkAbort", 2, win::IDABORT, false, false},
    {"FirstChunkRetry", 1, win::IDRETRY, true, true},
    {"SecondChunkIgnore", 2, win::IDIGNORE, true, false},
};

class ConnectTableHangUp : public ::testing::TestWithParam<DropCase> {};

TEST_P(ConnectTableHangUp, AnswerDecides)
{
    const DropCase& c = GetParam();
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kKel));
    drivesim::DriveFaults faults;
    faults.dropLinkAfterChunks = c.chunk;
    rig.Simulator().SetFaults(faults);
    std::atomic<int> asked{0};
    rig.host.SetBoxHook([&](const win::BoxRecord& box) {
        if ((box.flags & win::MB_TYPEMASK) != win::MB_ABORTRETRYIGNORE)
            return win::IDOK;
        // The answer comes once the new pair is there, as a user's would.
        EXPECT_TRUE(rig.WaitForPortChanges(1));
        return asked++ == 0 ? c.answer : win::IDABORT;
    });

    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(asked.load(), 1);
    EXPECT_EQ(rig.PtyServer().HangUps(), 1u);
    if (c.connects) {
        EXPECT_EQ(g_ConnStatus.load(), kConnected) << BoxTexts(rig);
        const NvDriveInfo* drive = rig.CurrentDrive();
        ASSERT_NE(drive, nullptr);
        const CParametro* pp76 = drive->m_Groups.FindItem("PP76");
        ASSERT_NE(pp76, nullptr);
        std::string onDrive;
        rig.Simulator().With([&](drivesim::DriveModel& model) { model.Read("PP76", onDrive); });
        EXPECT_EQ(pp76->GetValueText(false, 0), onDrive);
        EXPECT_EQ(pp76->GetSecondValueText(false, 0) == onDrive, c.tableLoaded);
    } else {
        ExpectFailedRun();
    }

    ExpectCleanConnect(rig);
}

INSTANTIATE_TEST_SUITE_P(ConnectFaults, ConnectTableHangUp, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Failed reads of the parameters ------------------------------------------------

// The PUX reads its parameters one by one. Names its descriptor lists but
// the drive refuses, or answers that arrive damaged, fail read after read:
// one question per kind of failure, the rest counted and named at the end.

// Every parameter the PUX descriptor lists, but GP5, which the run reads
// to find the descriptor folder.
std::vector<std::string> PuxParameterNames(ConnectRig& rig)
{
    std::vector<std::string> names;
    std::string text = rig.home.Read("DESCRIP/PUX0602/PAR.DSC");
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string name = line.substr(0, line.find(','));
        if (!line.empty() && line[0] != ';' && line.find(',') != std::string::npos && name != "GP5")
            names.push_back(name);
    }
    return names;
}

bool IsQuestion(const win::BoxRecord& box)
{
    return (box.flags & win::MB_TYPEMASK) == win::MB_YESNO;
}

TEST(ConnectFaults, RefusedParametersAskOnceAndReportAtTheEnd)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kPux));
    drivesim::DriveFaults faults;
    faults.refusedNames = {"AP4", "CP1", "CP2", "EP1"};
    rig.Simulator().SetFaults(faults);

    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(g_ConnStatus.load(), kConnected) << "Yes at the question goes on";
    const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << BoxTexts(rig);
    EXPECT_TRUE(IsQuestion(boxes[0]));
    EXPECT_TRUE(StartsWith(boxes[0].text, "<ERROR 4005><AP4>")) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(LoadResourceString(kStringReadFailureGoOnConnecting)), std::string::npos);
    const NvDriveInfo* drive = rig.CurrentDrive();
    ASSERT_NE(drive, nullptr);
    int reads = 0;
    for (const std::string& name : faults.refusedNames) {
        const CParametro* item = drive->m_Groups.FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->GetValueText(false, 0), "-") << name;
        reads += item->HasSets() ? CParametro::kMaxSets : 1;
    }
    EXPECT_FALSE(IsQuestion(boxes[1]));
    const std::string counted = win::FormatInt(reads - 1);
    EXPECT_TRUE(StartsWith(boxes[1].text, FillTextFields(LoadResourceString(kStringReadFailuresSummary), {counted})))
        << boxes[1].text;
    EXPECT_NE(boxes[1].text.find("\n" + counted + " reads: "), std::string::npos) << boxes[1].text;

    ExpectCleanConnect(rig);
}

TEST(ConnectFaults, NoAtTheQuestionEndsTheRun)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kPux));
    drivesim::DriveFaults faults;
    faults.refusedNames = PuxParameterNames(rig);
    rig.Simulator().SetFaults(faults);
    std::atomic<uint64_t> atQuestion{0};
    drivesim::DriveSimulator& sim = rig.Simulator();
    rig.host.SetBoxHook([&](const win::BoxRecord& box) {
        if (!IsQuestion(box))
            return 0;
        atQuestion = sim.Counters().requests;
        return win::IDNO;
    });

    ASSERT_TRUE(rig.Connect());
    ExpectFailedRun();
    const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << BoxTexts(rig);
    EXPECT_TRUE(StartsWith(boxes[0].text, "<ERROR 4005><AP1>")) << boxes[0].text;
    EXPECT_EQ(sim.Counters().requests, atQuestion.load()) << "nothing more is read";
    for (const auto& note : rig.Notifications())
        EXPECT_NE(note.first, APPN_CONNECTION);

    ExpectCleanConnect(rig);
}

// The connect command while the failures are being counted: a disconnect.
TEST(ConnectFaults, DisconnectWhileFailuresAreCountedEndsTheRun)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kPux));
    drivesim::DriveFaults faults;
    faults.refusedNames = PuxParameterNames(rig);
    faults.slowAnswerMs = 2;
    rig.Simulator().SetFaults(faults);
    drivesim::DriveSimulator& sim = rig.Simulator();
    std::atomic<uint64_t> atQuestion{0};
    rig.host.SetBoxHook([&](const win::BoxRecord& box) {
        if (IsQuestion(box))
            atQuestion = sim.Counters().requests;
        return win::IDYES;
    });

    ASSERT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
    const auto deadline = std::chrono::steady_clock::now() + ConnectRig::kRunBound;
    while ((atQuestion.load() == 0 || sim.Counters().requests < atQuestion.load() + 20) &&
           !(g_ConnState.load() == CS_END && ConnectRig::WorkerDone()) && std::chrono::steady_clock::now() < deadline)
        rig.host.PumpFor(1);
    ASSERT_NE(atQuestion.load(), 0u) << BoxTexts(rig);
    ASSERT_GE(sim.Counters().requests, atQuestion.load() + 20) << "the run ended before the disconnect";

    const uint64_t asked = sim.Counters().requests;
    EXPECT_EQ(NvTarvikInfo::Disconnect(), 1);
    ASSERT_TRUE(rig.WaitForWorker(ConnectRig::kRunBound));
    rig.host.Pump();
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_LE(sim.Counters().requests, asked + CParametro::kMaxSets + 4)
        << "the parameter under way, at most the option word after it";
    EXPECT_EQ(rig.host.Boxes().size(), 1u) << "no report after a disconnect: " << BoxTexts(rig);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    for (int i = 0; i < g_Drives.GetCount(); ++i)
        EXPECT_FALSE(coretest::LinkLeftOpen(g_Drives.GetAt(i)->m_Handle)) << "drive " << i << " left open";

    ExpectCleanConnect(rig);
}

TEST(ConnectFaults, DamagedAnswersWhileReadingAskOnceAndReportAtTheEnd)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, kPux));
    drivesim::DriveSimulator& sim = rig.Simulator();
    rig.host.SetStepHook([&sim](const std::string& text) {
        if (text == "Loading the descriptor files...") {
            // Enough to damage most answers, too little to hide the
            // drive's answers altogether (that is a silent line).
            drivesim::DriveFaults damaged;
            damaged.corruptRate = 0.15;
            sim.SetFaults(damaged);
        }
    });
    std::atomic<uint64_t> atQuestion{0};
    rig.host.SetBoxHook([&](const win::BoxRecord& box) {
        if (IsQuestion(box))
            atQuestion = sim.Counters().requests;
        return 0;
    });

    // The line is well again a few failed reads after the question.
    ASSERT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
    const auto deadline = std::chrono::steady_clock::now() + ConnectRig::kRunBound;
    bool mended = false;
    while (!(g_ConnState.load() == CS_END && ConnectRig::WorkerDone())) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not end";
        rig.host.PumpFor(1);
        if (!mended && atQuestion.load() != 0 && sim.Counters().requests >= atQuestion.load() + 9) {
            rig.host.SetStepHook({});
            sim.SetFaults({});
            mended = true;
        }
    }
    rig.host.Pump();
    ASSERT_TRUE(mended) << BoxTexts(rig);
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << BoxTexts(rig);
    EXPECT_TRUE(IsQuestion(boxes[0]));
    EXPECT_TRUE(StartsWith(boxes[0].text, "<ERROR 4002><")) << boxes[0].text;
    EXPECT_NE(boxes[1].text.find("<ERROR 4002>"), std::string::npos) << boxes[1].text;

    ExpectCleanConnect(rig);
}

// ---- Disconnect during any step ------------------------------------------------

// The disconnect comes as soon as the step's text is up; the step in
// progress may finish, and then the worker ends. A behaviour bound, not a
// measure of speed.
constexpr auto kDisconnectBound = 1s;

void DisconnectDuringEveryStep(const Link& link)
{
    ConnectRig rig;
    ASSERT_TRUE(Start(rig, link));
    uint64_t total = 0;
    const std::vector<StepMark> marks = ProfileRun(rig, &total);
    ASSERT_FALSE(marks.empty());

    for (const StepMark& mark : marks) {
        SCOPED_TRACE(std::string(link.profile) + ": disconnect at \"" + mark.text + "\"");
        rig.ClearRecords();
        std::atomic<bool> reached{false};
        const std::string target = mark.text;
        rig.host.SetStepHook([&reached, target](const std::string& text) {
            if (text == target)
                reached = true;
        });
        ASSERT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
        const auto deadline = std::chrono::steady_clock::now() + ConnectRig::kRunBound;
        while (!reached && !(g_ConnState.load() == CS_END && ConnectRig::WorkerDone()) &&
               std::chrono::steady_clock::now() < deadline)
            rig.host.PumpFor(1);
        ASSERT_TRUE(reached.load()) << "the run never showed the step";

        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(NvTarvikInfo::Disconnect(), 1);
        ASSERT_TRUE(rig.WaitForWorker(ConnectRig::kRunBound));
        const auto took = std::chrono::steady_clock::now() - asked;
        EXPECT_LE(took, kDisconnectBound)
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        rig.host.Pump();
        EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
        for (int i = 0; i < g_Drives.GetCount(); ++i)
            EXPECT_FALSE(coretest::LinkLeftOpen(g_Drives.GetAt(i)->m_Handle)) << "drive " << i << " left open";
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
        const std::vector<win::BoxRecord> boxes = rig.host.Boxes();
        EXPECT_TRUE(boxes.empty()) << "after a disconnect: " << boxes.front().text;
        const auto notes = rig.Notifications();
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back().first, APPN_CONNECTION);
        EXPECT_EQ(notes.back().second, 0);

        ExpectCleanConnect(rig);
        NvTarvikInfo::Disconnect();
    }
}

TEST(ConnectFaults, DisconnectDuringEveryStepKel)
{
    DisconnectDuringEveryStep(kKel);
}

TEST(ConnectFaults, DisconnectDuringEveryStepPux)
{
    DisconnectDuringEveryStep(kPux);
}

}  // namespace
