// The download and upload commands against the simulated drives: kel-axis
// (whole files, several at once), kel-v3 (one parameter file) and pux (item
// by item), with the faults that must not pass unseen.
#include "setup/app/MainFrameTransfers.h"

#include "platform/win/textfile.h"
#include "platform/win/window.h"
#include "setup/ui/AppStrings.h"
#include "setup/app/DriveIoDriveData.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CMotor.h"
#include "setup/model/CParametro.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/setup/app/TransferRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using apptest::TransferRig;

const char* kFilesWritten = "The files were written to the drive.";
const char* kFilesRead = "The files were read from the drive.";

std::string Value(const std::string& name, int set = 0)
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(g_Drives.GetCurrentIndex());
    const CParametro* parameter = groups ? groups->FindItem(name) : nullptr;
    return parameter ? parameter->GetValueText(false, set) : "<none>";
}
std::string SecondValue(const std::string& name, int set = 0)
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(g_Drives.GetCurrentIndex());
    const CParametro* parameter = groups ? groups->FindItem(name) : nullptr;
    return parameter ? parameter->GetSecondValueText(false, set) : "<none>";
}

std::string Text(int id, const std::string& field)
{
    return FillTextFields(LoadResourceString(id), {field});
}

bool HasLine(const std::string& path, const std::string& wanted)
{
    for (const std::string& line : win::ReadLines(path).value_or(std::vector<std::string>{}))
        if (line == wanted)
            return true;
    return false;
}

// A parameter file the drive refuses: more than the 1 MiB it keeps.
std::string OversizedParameterFile(const std::string& line)
{
    std::string text;
    while (text.size() <= (1u << 20))
        text += line + "\r\n";
    return text;
}

// ---- kel-axis: several files at once (read mode 2) -------------------------

TEST(KelAxisTransfers, SeveralFilesAtOnce)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kKelAxis));
    ASSERT_EQ(t.Drive().m_ParamReadMode, NvDriveInfo::kReadStream);
    const std::string gp5 = t.OnDrive("GP5");

    // PP2 (with sets) is IDN 33859, its set 2 33859 + 0x2000; PP3 33860.
    const std::vector<std::string> files = {
        t.Work("Set A.par", "; saved\r\nPP7 1234\r\n\r\n  AP3 42  \r\n"),
        t.Work("b.cfg", "; options\r\nOPT1=2\r\n\r\n  OPT2=3\r\n"),
        t.Work("C.VAR", "PP2.* 777\r\nBV1 1\r\nCP2.3 500\r\nGP5 9\r\nXX1 3\r\nnoblank\r\n"),
        t.Work("D.dp", "[PARAMETERS]\r\n33860=77\r\n42051=88\r\n"),
        t.Work("e.mot", "#VER_01.02 motors\r\n#MOT_FXM11 a\r\n#MOT_FXM22 b\r\n"),
    };
    t.dialogs.Answer(files, "*.PAR");
    MainFrameTransfers().OnDownload();

    ASSERT_EQ(t.dialogs.requests.size(), 1u);
    EXPECT_TRUE(t.dialogs.requests[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_EQ(t.dialogs.requests[0].title, "Drive files");
    EXPECT_NE(t.dialogs.requests[0].filter.find("*.PAR"), std::string::npos);
    EXPECT_EQ(NvTarvikInfo::GetLastFolder(), t.rig.home / "work/");

    // The drive.
    EXPECT_EQ(t.OnDrive("PP7"), "1234");
    EXPECT_EQ(t.OnDrive("AP3"), "42");
    for (int set = 0; set < 8; ++set)
        EXPECT_EQ(t.OnDrive("PP2." + std::to_string(set)), set == 2 ? "88" : "777") << set;
    EXPECT_EQ(t.OnDrive("BV1"), "1");
    EXPECT_EQ(t.OnDrive("CP2.3"), "500");
    EXPECT_EQ(t.OnDrive("GP5"), gp5) << "read-only: skipped";
    EXPECT_EQ(t.OnDrive("PP3"), "77");
    EXPECT_EQ(t.DriveFile("OPTIONS.CFG").value_or("<none>"), "OPT1=2\r\nOPT2=3\r\n");
    EXPECT_EQ(t.DriveFile("1.MOT").value_or("<none>"), "#VER_01.02 motors\r\n#MOT_FXM11 a\r\n#MOT_FXM22 b\r\n");

    // The descriptor copy: the variable list's values, the parameter file
    // as second values, the motor file's catalogue.
    for (int set = 0; set < 8; ++set)
        EXPECT_EQ(Value("PP2", set), "777") << set;
    EXPECT_EQ(Value("CP2", 3), "500");
    EXPECT_EQ(SecondValue("PP7"), "1234");
    EXPECT_EQ(SecondValue("AP3"), "42");
    const CMotorList& motors = t.Drive().m_Motors;
    EXPECT_EQ(motors.GetFileName(), "01.02");
    EXPECT_EQ(motors.GetCount(CMotorList::kSynchronous), 2);

    EXPECT_EQ(t.shell.Commands(), std::vector<std::string>{"GV11"});
    ASSERT_EQ(t.Boxes().size(), 1u) << (t.Boxes().empty() ? "" : t.Boxes()[0].text);
    EXPECT_EQ(t.Boxes()[0].text, kFilesWritten);
    EXPECT_EQ(t.Boxes()[0].caption, "Transfer");
    EXPECT_GE(t.ValuesReadCount(), 1);
}

TEST(KelAxisTransfers, DownloadFaults)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kKelAxis));
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::optional<std::string>>> files;  // none: no such file
        std::string typePattern;
        std::vector<std::string> boxes;  // texts; "<ERROR" stands for the core's transfer box
        bool gv11;
        std::function<void(TransferRig&)> check;
    };
    const std::string work = t.rig.home / "work/";
    const Case cases[] = {
        {"Cancelled", {}, "", {}, false, [](TransferRig& r) { EXPECT_EQ(r.OnDrive("PP7"), "1"); }},
        {"FailedTransferIsNotLoaded",
         {{"A.PAR", OversizedParameterFile("PP7 999")}, {"B.cfg", "OPT=1\r\n"}},
         "*.PAR",
         {"<ERROR", kFilesWritten},
         true,
         [](TransferRig& r) {
             EXPECT_EQ(r.OnDrive("PP7"), "1");
             EXPECT_NE(SecondValue("PP7"), "999") << "loaded from a file the drive never took";
             EXPECT_EQ(r.DriveFile("OPTIONS.CFG").value_or(""), "OPT=1\r\n");
         }},
        {"UnreadableFileIsReported",
         {{"missing.par", std::nullopt}, {"B.cfg", "OPT=2\r\n"}},
         "*.PAR",
         {Text(kStringTransferFileUnreadable, work + "missing.par"), kFilesWritten},
         true,
         [](TransferRig& r) { EXPECT_EQ(r.DriveFile("OPTIONS.CFG").value_or(""), "OPT=2\r\n"); }},
        {"UnconvertedIdFileIsNotSent",
         {{"mixed.dp", "33864=5\r\nPP7 10\r\n"}},
         "*.DP",
         {Text(kStringTransferNotConverted, work + "mixed.dp")},
         false,
         [](TransferRig& r) { EXPECT_EQ(r.OnDrive("PP7"), "1"); }},
        {"IdFileInMnemonicFormIsSentAsItIs",
         {{"plain.dp", "; mnemonics\r\nPP7 321\r\n"}},
         "*.DP",
         {kFilesWritten},
         true,
         [](TransferRig& r) { EXPECT_EQ(r.OnDrive("PP7"), "321"); }},
        {"BadSetSuffixEndsTheList",
         {{"v.var", "AP3 7\r\nPP2. 1\r\nAP3 8\r\n"}},
         "*.VAR",
         {"Error"},
         false,
         [](TransferRig& r) {
             EXPECT_EQ(r.OnDrive("AP3"), "7");
             EXPECT_EQ(Value("AP3"), "7");
             EXPECT_GE(r.ValuesReadCount(), 1);
         }},
        {"NameWithoutExtensionTakesTheType",
         {{"noext", "PP7 55\r\n"}},
         "*.PAR",
         {kFilesWritten},
         true,
         [](TransferRig& r) { EXPECT_EQ(r.OnDrive("PP7"), "55"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Clear();
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : c.files)
            paths.push_back(t.Work(name, bytes));
        if (!paths.empty())
            t.dialogs.Answer(paths, c.typePattern);
        MainFrameTransfers().OnDownload();
        const std::vector<std::string> texts = t.BoxTexts();
        ASSERT_EQ(texts.size(), c.boxes.size());
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].substr(0, c.boxes[i] == "<ERROR" ? 6 : std::string::npos), c.boxes[i]);
        EXPECT_EQ(t.shell.Commands(), c.gv11 ? std::vector<std::string>{"GV11"} : std::vector<std::string>{});
        c.check(t);
    }
}

TEST(KelAxisTransfers, Upload)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kKelAxis));
    const std::string kept = *t.DriveFile("1.MOT");

    // A parameter file with the header; the path keeps its case.
    t.dialogs.Answer({t.Work("Backup.par")}, "*.PAR");
    MainFrameTransfers().OnUpload();
    ASSERT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesRead});
    const std::string saved = t.rig.home.Read("work/Backup.par");
    EXPECT_EQ(saved.rfind(";----", 0), 0u) << "begins with CONFIG\\HEADER.TXT";
    EXPECT_NE(saved.find(";;Drive Version: V06.02 AXIS"), std::string::npos);
    EXPECT_TRUE(HasLine(t.Work("Backup.par"), "PP7 1"));
    EXPECT_FALSE(t.dialogs.requests[0].open);

    // The motor file: a name without extension takes the type's; the
    // catalogue is read from the saved file.
    t.Clear();
    t.Drive().m_Motors.SetFileName("old");
    t.dialogs.Answer({t.Work("motors")}, "*.MOT");
    MainFrameTransfers().OnUpload();
    ASSERT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesRead});
    EXPECT_NE(t.rig.home.Read("work/motors.MOT").find(kept.substr(0, 20)), std::string::npos);
    EXPECT_NE(t.Drive().m_Motors.GetFileName(), "old");

    // A target that cannot be written: said so, and no motor step.
    t.Clear();
    t.Drive().m_Motors.SetFileName("old");
    const std::string unwritable = t.rig.home / "no such folder/m.MOT";
    t.dialogs.Answer({unwritable}, "*.MOT");
    MainFrameTransfers().OnUpload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{Text(kStringTransferFileNotWritten, unwritable)});
    EXPECT_EQ(t.Drive().m_Motors.GetFileName(), "old");

    // Cancelled: nothing.
    t.Clear();
    MainFrameTransfers().OnUpload();
    EXPECT_TRUE(t.Boxes().empty());
}

// ---- kel-v3: one parameter file (read mode 1) ---------------------------------

TEST(KelV3Transfers, OneParameterFile)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kKelV3));
    ASSERT_EQ(t.Drive().m_ParamReadMode, NvDriveInfo::kReadTable);

    // Sent as 1.PAR whatever its name; values back from the cleaned copy.
    t.dialogs.Answer({t.Work("Old Drive.Par", "; header\r\nPP7 4321\r\n\r\nCP2.1 600\r\n")}, "*.PAR");
    MainFrameTransfers().OnDownload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesWritten});
    EXPECT_EQ(t.OnDrive("PP7"), "4321");
    EXPECT_EQ(t.OnDrive("CP2.1"), "600");
    EXPECT_EQ(Value("PP7"), "4321");
    EXPECT_EQ(Value("CP2", 1), "600");
    EXPECT_TRUE(t.shell.Commands().empty());
    EXPECT_GE(t.ValuesReadCount(), 1);

    // A transfer the drive refuses loads nothing.
    t.Clear();
    t.dialogs.Answer({t.Work("big.par", OversizedParameterFile("PP7 17"))}, "*.PAR");
    MainFrameTransfers().OnDownload();
    ASSERT_EQ(t.BoxTexts().size(), 1u);
    EXPECT_EQ(t.BoxTexts()[0].rfind("<ERROR", 0), 0u);
    EXPECT_EQ(Value("PP7"), "4321");
    EXPECT_EQ(t.ValuesReadCount(), 0);

    // A file that cannot be read is said so, not taken for a work-folder fault.
    t.Clear();
    t.dialogs.Answer({t.Work("gone.par")}, "*.PAR");
    MainFrameTransfers().OnDownload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{Text(kStringTransferFileUnreadable, t.Work("gone.par"))});

    // Upload: always the parameter table; a name without extension gets the type's.
    t.Clear();
    t.dialogs.Answer({t.Work("saved")}, "*.PAR");
    MainFrameTransfers().OnUpload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesRead});
    EXPECT_TRUE(HasLine(t.Work("saved.PAR"), "PP7 4321"));
    EXPECT_TRUE(HasLine(t.Work("saved.PAR"), "CP2.1 600"));
}

// ---- pux: item by item ----------------------------------------------------------

TEST(PuxTransfers, ItemByItem)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kPux));
    ASSERT_TRUE(MainFrameTransfers::TransfersItemByItem(t.Drive()));
    const std::string gp5 = t.OnDrive("GP5");

    t.dialogs.Answer({t.Work("p.par", ";; comment\r\nAP5 1234\r\nCP2.3 700\r\nGP5 9\r\nZZ9 1\r\nnoblank\r\n")});
    MainFrameTransfers().OnDownload();
    ASSERT_EQ(t.dialogs.requests.size(), 1u);
    EXPECT_EQ(t.dialogs.requests[0].filter, PipeFilterToNul("Parameters(*.par)|*.par|All Files (*.*)|*.*||"));
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesWritten});
    EXPECT_EQ(t.shell.Commands(), std::vector<std::string>{"GC1"});
    EXPECT_EQ(t.OnDrive("AP5"), "1234");
    EXPECT_EQ(t.OnDrive("CP2.3"), "700");
    EXPECT_EQ(t.OnDrive("GP5"), gp5);
    EXPECT_EQ(Value("AP5"), "1234");
    EXPECT_EQ(Value("CP2", 3), "700");
    EXPECT_GE(t.ValuesReadCount(), 1);

    // The upload writes every set of a parameter with sets, so the file
    // brings the drive back to these values.
    t.Clear();
    const std::string backup = t.Work("backup.par");
    t.dialogs.Answer({backup});
    MainFrameTransfers().OnUpload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesRead});
    EXPECT_TRUE(HasLine(backup, "AP5 1234"));
    EXPECT_TRUE(HasLine(backup, "CP2.3 700"));
    EXPECT_TRUE(HasLine(backup, "CP2.7 10"));
    EXPECT_FALSE(HasLine(backup, "CP2 10"));

    t.Clear();
    ASSERT_EQ(NvTarvikInfo::WriteVar(t.DriveIndex(), "AP5", "5", true), 0);
    ASSERT_EQ(NvTarvikInfo::WriteVar(t.DriveIndex(), "CP2.3", "20", true), 0);
    t.dialogs.Answer({backup});
    MainFrameTransfers().OnDownload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesWritten});
    EXPECT_EQ(t.OnDrive("AP5"), "1234");
    EXPECT_EQ(t.OnDrive("CP2.3"), "700");
}

TEST(PuxTransfers, Faults)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kPux));
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no such file
        bool answer;                      // false: the dialog is cancelled
        std::vector<std::string> boxes;   // "<ERROR": the core's box
        std::string ap5;                  // on the drive and in the copy afterwards
        bool valuesRead;
    };
    const std::string work = t.rig.home / "work/";
    const Case cases[] = {
        {"Cancelled", std::nullopt, false, {}, "0", false},
        {"Unreadable", std::nullopt, true, {Text(kStringTransferFileUnreadable, work + "f.par")}, "0", false},
        {"BadSetSuffix", "AP5 11\r\nCP2.x 3\r\nAP5 12\r\n", true, {"Error"}, "11", true},
        {"FailedWrite", "AP5 13\r\nAP5 999999\r\nAP5 14\r\n", true, {"<ERROR"}, "13", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Clear();
        std::filesystem::remove(t.Work("f.par"));
        if (c.answer)
            t.dialogs.Answer({t.Work("f.par", c.file)});
        MainFrameTransfers().OnDownload();
        const std::vector<std::string> texts = t.BoxTexts();
        ASSERT_EQ(texts.size(), c.boxes.size());
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].substr(0, c.boxes[i] == "<ERROR" ? 6 : std::string::npos), c.boxes[i]);
        EXPECT_TRUE(t.shell.Commands().empty()) << "no GC1 after a partial download";
        EXPECT_EQ(t.OnDrive("AP5"), c.ap5);
        EXPECT_EQ(Value("AP5"), c.ap5);
        EXPECT_EQ(t.ValuesReadCount() > 0, c.valuesRead);
    }

    // An upload whose file cannot be created is said so.
    t.Clear();
    const std::string unwritable = t.rig.home / "no such folder/p.par";
    t.dialogs.Answer({unwritable});
    MainFrameTransfers().OnUpload();
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{Text(kStringTransferFileNotWritten, unwritable)});
}

// ---- the program goes on while the line is busy ---------------------------------

// A window of its own whose timer counts the ticks it gets while a progress
// task is shown; a timer ticks only while the user-interface thread works.
class TaskWatch : public win::MessageTarget {
public:
    TaskWatch() : id_(win::RegisterWindow(this)) { win::SetTimer(id_, 1, 10); }
    ~TaskWatch() override
    {
        win::KillTimer(id_, 1);
        win::UnregisterWindow(id_);
    }
    TaskWatch(const TaskWatch&) = delete;
    TaskWatch& operator=(const TaskWatch&) = delete;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
    {
        if (msg == win::WM_TIMER && NvTarvikInfo::GetTaskCount() > 0)
            ++ticksWithTask;
        return 0;
    }
    int ticksWithTask = 0;

private:
    win::WindowId id_;
};

// Every transfer path, its drive pacing the line: while the file moves the
// thread keeps delivering timers, and the transfer's progress task is there
// to see.
TEST(Transfers, TheProgramGoesOnWhileTheLineIsBusy)
{
    struct Case {
        const char* name;
        const apptest::ConnectTarget& target;
        bool upload;
        const char* file;
        const char* typePattern;
    };
    const Case cases[] = {
        {"kel-axis upload", apptest::kKelAxis, true, "up.par", "*.PAR"},
        {"kel-axis download", apptest::kKelAxis, false, "up.par", "*.PAR"},
        {"kel-v3 download", apptest::kKelV3, false, "v3.par", "*.PAR"},
        {"pux item-by-item download", apptest::kPux, false, "pux.par", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig t;
        ASSERT_TRUE(t.Connect(c.target));
        const std::string path = t.Work(c.file);
        if (!c.upload) {
            // The drive's own table, as an upload would have saved it.
            t.dialogs.Answer({path}, c.typePattern);
            MainFrameTransfers().OnUpload();
            ASSERT_EQ(t.BoxTexts(), std::vector<std::string>{kFilesRead});
            t.Clear();
        }
        t.Simulator().SetPacing(true);
        t.dialogs.Answer({path}, c.typePattern);
        TaskWatch watch;
        if (c.upload)
            MainFrameTransfers().OnUpload();
        else
            MainFrameTransfers().OnDownload();
        t.Simulator().SetPacing(false);
        EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{c.upload ? kFilesRead : kFilesWritten});
        EXPECT_GT(watch.ticksWithTask, 0);
    }
}

// The parameters read again after a command or the drive's restart (the
// core's reaction to APPN_REREADPARAMS on the user-interface thread) go
// through the shell's reads, so the program goes on meanwhile too.
TEST(Transfers, TheReadAfterARestartLetsTheProgramGoOn)
{
    struct Case {
        const char* name;
        const apptest::ConnectTarget& target;
    };
    const Case cases[] = {
        {"kel-v3: the parameter table", apptest::kKelV3},
        {"pux: one by one", apptest::kPux},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig t;
        ASSERT_TRUE(t.Connect(c.target));
        DriveIoDriveData reads;
        NvTarvikInfo::SetDriveDataServices(&reads);
        t.Simulator().SetPacing(true);
        {
            TaskWatch watch;
            NvTarvikInfo::Notify(APPN_REREADPARAMS, 0);
            EXPECT_GT(watch.ticksWithTask, 0);
        }
        t.Simulator().SetPacing(false);
        NvTarvikInfo::SetDriveDataServices(nullptr);
        EXPECT_GE(t.ValuesReadCount(), 1);
    }
}

// The file dialogs start in the last folder used, else the work folder; a
// relative one is the program folder's, never the process's working folder.
TEST(Transfers, FileDialogsStartInAFolderOfTheProgram)
{
    TransferRig t;
    ASSERT_TRUE(t.Connect(apptest::kKelAxis));
    const std::string work = t.rig.home / "work";
    struct Case {
        const char* name;
        std::string last;
        std::string start;
    };
    const Case cases[] = {
        {"relative last folder", "work", work},
        {"absolute last folder", work + "/", work},
        {"last folder gone: the work folder", "no-such-folder", NvTarvikInfo::GetFullPath(NvTarvikInfo::GetMmiSettings().WorkDir)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::SetLastFolder(c.last);
        t.dialogs.requests.clear();
        t.dialogs.AnswerCancel();
        MainFrameTransfers().OnUpload();
        ASSERT_EQ(t.dialogs.requests.size(), 1u);
        const std::filesystem::path start = t.dialogs.requests[0].initialFolder;
        EXPECT_TRUE(start.is_absolute()) << start;
        EXPECT_EQ((start / "").lexically_normal(), (std::filesystem::path(c.start) / "").lexically_normal());
    }
}

}  // namespace
