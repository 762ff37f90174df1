#include "setup/model/DescriptorLoader.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string InFolder(const std::string& folder, const std::string& file)
{
    return "DESCRIP\\" + folder + "\\" + file;
}

// Answers from sets of names and records every read, in order.
class RecordingFiles : public DescriptorFiles {
public:
    std::set<std::string> existing;  // what Exists finds
    std::set<std::string> missing;   // text files that cannot be opened
    ItemsReadResult items;
    std::vector<std::string> calls;

    bool Exists(const std::string& path) override { return existing.count(path) > 0; }
    bool LoadTextFile(NvDriveInfo&, const std::string& path, int kind) override
    {
        calls.push_back(win::FormatInt(kind) + " " + path);
        return missing.count(path) == 0;
    }
    ItemsReadResult ReadItemsFiles(NvDriveInfo&, const std::vector<std::string>& paths,
                                   const std::string& language) override
    {
        std::string call = "items";
        for (const std::string& path : paths)
            call += " " + path;
        calls.push_back(call + " " + language);
        return items;
    }
    int ReadPlcErrorsFile(NvDriveInfo&, const std::string& path) override
    {
        calls.push_back("plc " + path);
        return 0;
    }
};

void SetUpDrive(NvDriveInfo& drive, int family, const std::string& version, const std::string& folder)
{
    drive.m_Family = family;
    drive.m_IsMcFamily = IsMcDriveFamily(family);
    drive.m_SoftwareVersion = version;
    drive.m_VersionFolder = folder;
}

TEST(DescriptorLoader, FileSequencePerFamilyAndRoute)
{
    struct Case {
        const char* name;
        int family;
        std::string version;
        std::string folder;
        std::string language;
        std::vector<std::string> present;  // files of the folder that exist
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"KEL V05.10 in English: DSC route and the shared motors", FamilyKEL, "V05.10", "0510", "ENGLISH", {},
         {R"(8 DESCRIP\0510\TOOLS.DSC)", R"(0 DESCRIP\0510\PAR.DSC)", R"(1 DESCRIP\0510\PAR.ENG)",
          R"(0 DESCRIP\0510\VAR.DSC)", R"(1 DESCRIP\0510\VAR.ENG)", R"(5 DESCRIP\0510\COMMAND.ENG)",
          R"(4 DESCRIP\0510\ERROR.ENG)", R"(plc DESCRIP\0510\ERRORPLCINFO.ENG)", R"(3 DESCRIP\0510\WARNING.ENG)",
          R"(7 DESCRIP\0510\HARD.ENG)", R"(2 DESCRIP\MOTOR.DSC)"}},
        {"KEL V06.01 in Spanish: no shared motors", FamilyKEL, "V06.01", "0601", "CASTELLANO", {},
         {R"(8 DESCRIP\0601\TOOLS.DSC)", R"(0 DESCRIP\0601\PAR.DSC)", R"(1 DESCRIP\0601\PAR.CAS)",
          R"(0 DESCRIP\0601\VAR.DSC)", R"(1 DESCRIP\0601\VAR.CAS)", R"(5 DESCRIP\0601\COMMAND.CAS)",
          R"(4 DESCRIP\0601\ERROR.CAS)", R"(plc DESCRIP\0601\ERRORPLCINFO.CAS)", R"(3 DESCRIP\0601\WARNING.CAS)",
          R"(7 DESCRIP\0601\HARD.CAS)"}},
        {"PUX: no tools, warnings or hardware; its own motors", FamilyPUX, "V06.02", "PUX0602", "EUSKERA", {},
         {R"(0 DESCRIP\PUX0602\PAR.DSC)", R"(1 DESCRIP\PUX0602\PAR.EUS)", R"(0 DESCRIP\PUX0602\VAR.DSC)",
          R"(1 DESCRIP\PUX0602\VAR.EUS)", R"(5 DESCRIP\PUX0602\COMMAND.EUS)", R"(4 DESCRIP\PUX0602\ERROR.EUS)",
          R"(plc DESCRIP\PUX0602\ERRORPLCINFO.EUS)", R"(2 DESCRIP\PUX0602\MOTOR.DSC)"}},
        {"BEXi items file with overlay never reads PAR, VAR or COMMAND", FamilyBEXi, "V03.05", "BEXi0305",
         "ENGLISH", {"descriptor.cfg", "descriptorEx.cfg", "PAR.DSC", "VAR.DSC"},
         {R"(items DESCRIP\BEXi0305\descriptor.cfg DESCRIP\BEXi0305\descriptorEx.cfg ENGLISH)",
          R"(4 DESCRIP\BEXi0305\ERROR.ENG)", R"(plc DESCRIP\BEXi0305\ERRORPLCINFO.ENG)",
          R"(2 DESCRIP\BEXi0305\MOTOR.DSC)"}},
        {"WUN items file alone", FamilyWUN, "V08.04", "0804", "ENGLISH", {"descriptor.cfg"},
         {R"(8 DESCRIP\0804\TOOLS.DSC)", R"(items DESCRIP\0804\descriptor.cfg ENGLISH)",
          R"(4 DESCRIP\0804\ERROR.ENG)", R"(plc DESCRIP\0804\ERRORPLCINFO.ENG)", R"(3 DESCRIP\0804\WARNING.ENG)",
          R"(7 DESCRIP\0804\HARD.ENG)"}},
        {"an overlay without its main file is no items folder", FamilyKEL, "V06.02", "0602", "ENGLISH",
         {"descriptorEx.cfg"},
         {R"(8 DESCRIP\0602\TOOLS.DSC)", R"(0 DESCRIP\0602\PAR.DSC)", R"(1 DESCRIP\0602\PAR.ENG)",
          R"(0 DESCRIP\0602\VAR.DSC)", R"(1 DESCRIP\0602\VAR.ENG)", R"(5 DESCRIP\0602\COMMAND.ENG)",
          R"(4 DESCRIP\0602\ERROR.ENG)", R"(plc DESCRIP\0602\ERRORPLCINFO.ENG)", R"(3 DESCRIP\0602\WARNING.ENG)",
          R"(7 DESCRIP\0602\HARD.ENG)"}},
        {"GRU below 601 still tries the shared motors", FamilyGRU, "V05.00", "GRU0500", "ENGLISH",
         {"descriptor.cfg"},
         {R"(8 DESCRIP\GRU0500\TOOLS.DSC)", R"(items DESCRIP\GRU0500\descriptor.cfg ENGLISH)",
          R"(4 DESCRIP\GRU0500\ERROR.ENG)", R"(plc DESCRIP\GRU0500\ERRORPLCINFO.ENG)",
          R"(3 DESCRIP\GRU0500\WARNING.ENG)", R"(7 DESCRIP\GRU0500\HARD.ENG)", R"(2 DESCRIP\MOTOR.DSC)"}},
        {"a short language gives a short extension", FamilyKEL, "V06.02", "0602", "EN", {"descriptor.cfg"},
         {R"(8 DESCRIP\0602\TOOLS.DSC)", R"(items DESCRIP\0602\descriptor.cfg EN)", R"(4 DESCRIP\0602\ERROR.EN)",
          R"(plc DESCRIP\0602\ERRORPLCINFO.EN)", R"(3 DESCRIP\0602\WARNING.EN)", R"(7 DESCRIP\0602\HARD.EN)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        SetUpDrive(drive, c.family, c.version, c.folder);
        RecordingFiles files;
        for (const std::string& name : c.present)
            files.existing.insert(InFolder(c.folder, name));
        const DescriptorLoadResult result = drive.LoadDescriptor(c.language, files);
        EXPECT_EQ(files.calls, c.expected);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
    }
}

TEST(DescriptorLoader, SharedMotorCatalogueBelowVersion601)
{
    struct Case {
        const char* name;
        int family;
        std::string version;
        bool readsShared;
    };
    const Case cases[] = {
        {"V06.00", FamilyKEL, "V06.00", true},       {"V06.01", FamilyKEL, "V06.01", false},
        {"no version yet", FamilyKEL, "", true},     {"V10.00", FamilyHOP, "V10.00", false},
        {"motion controller", FamilyPUX, "V05.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        SetUpDrive(drive, c.family, c.version, "T");
        RecordingFiles files;
        drive.LoadDescriptor("ENGLISH", files);
        const auto shared = std::find(files.calls.begin(), files.calls.end(), R"(2 DESCRIP\MOTOR.DSC)");
        EXPECT_EQ(shared != files.calls.end(), c.readsShared);
    }
}

TEST(DescriptorLoader, FailuresAreReportedAndTheRestIsStillLoaded)
{
    struct Case {
        const char* name;
        int family;
        std::string version;
        std::vector<std::string> present;
        std::vector<std::string> missing;
        ItemsReadResult items;
        DescriptorLoadStatus status;
        std::string failedFile;
        std::vector<std::string> missingFiles;
        std::string detail;
    };
    const Case cases[] = {
        {"optional files may be missing", FamilyKEL, "V06.02", {},
         {R"(DESCRIP\T\TOOLS.DSC)"}, {}, DescriptorLoadStatus::Loaded, "", {}, ""},
        {"a power supply needs no hardware texts or shared motors", FamilyZAL, "V05.00", {},
         {R"(DESCRIP\T\HARD.ENG)", R"(DESCRIP\MOTOR.DSC)"}, {}, DescriptorLoadStatus::Loaded, "", {}, ""},
        {"required DSC files", FamilyKEL, "V05.00", {},
         {R"(DESCRIP\T\VAR.ENG)", R"(DESCRIP\T\HARD.ENG)", R"(DESCRIP\MOTOR.DSC)"}, {},
         DescriptorLoadStatus::FilesMissing, R"(DESCRIP\T\VAR.ENG)",
         {R"(DESCRIP\T\VAR.ENG)", R"(DESCRIP\T\HARD.ENG)", R"(DESCRIP\MOTOR.DSC)"}, ""},
        {"a motion controller's own motors", FamilyPUX, "V06.02", {}, {R"(DESCRIP\T\MOTOR.DSC)"}, {},
         DescriptorLoadStatus::FilesMissing, R"(DESCRIP\T\MOTOR.DSC)", {R"(DESCRIP\T\MOTOR.DSC)"}, ""},
        {"the overlay fails", FamilyKEL, "V06.02", {"descriptor.cfg", "descriptorEx.cfg"}, {},
         {ItemsReadStatus::Failed, 1, "section [ITEM_12]: no Mnemonic"}, DescriptorLoadStatus::ItemsFileFailed,
         R"(DESCRIP\T\descriptorEx.cfg)", {}, "section [ITEM_12]: no Mnemonic"},
        {"a failure without a file index names the main file", FamilyKEL, "V06.02", {"descriptor.cfg"}, {},
         {ItemsReadStatus::Failed, 7, "bad header"}, DescriptorLoadStatus::ItemsFileFailed,
         R"(DESCRIP\T\descriptor.cfg)", {}, "bad header"},
        {"no items reader", FamilyKEL, "V06.02", {"descriptor.cfg"}, {}, {ItemsReadStatus::NoReader, 0, ""},
         DescriptorLoadStatus::NoItemsReader, R"(DESCRIP\T\descriptor.cfg)", {}, ""},
        {"the first failure is the one named", FamilyKEL, "V06.02", {"descriptor.cfg"}, {R"(DESCRIP\T\ERROR.ENG)"},
         {ItemsReadStatus::Failed, 0, "bad header"}, DescriptorLoadStatus::ItemsFileFailed,
         R"(DESCRIP\T\descriptor.cfg)", {R"(DESCRIP\T\ERROR.ENG)"}, "bad header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        SetUpDrive(drive, c.family, c.version, "T");
        RecordingFiles files;
        for (const std::string& name : c.present)
            files.existing.insert(InFolder("T", name));
        files.missing.insert(c.missing.begin(), c.missing.end());
        files.items = c.items;
        const DescriptorLoadResult result = drive.LoadDescriptor("ENGLISH", files);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.Succeeded(), c.status == DescriptorLoadStatus::Loaded);
        EXPECT_EQ(result.failedFile, c.failedFile);
        EXPECT_EQ(result.missingFiles, c.missingFiles);
        EXPECT_EQ(result.detail, c.detail);
        if (!result.Succeeded()) {
            EXPECT_NE(result.Describe().find(c.failedFile), std::string::npos) << result.Describe();
        }
        // The error file comes after the items and DSC files; it is always tried.
        EXPECT_NE(std::find(files.calls.begin(), files.calls.end(), R"(4 DESCRIP\T\ERROR.ENG)"), files.calls.end());
    }
}

TEST(DescriptorLoader, UnsafeNamesLoadNothingAndLeaveNothingOfBefore)
{
    struct Case {
        const char* name;
        std::string folder;
        std::string language;
    };
    const Case cases[] = {
        {"climbing out", "..\\..\\etc", "ENGLISH"},
        {"a slash", "0602/x", "ENGLISH"},
        {"dot dot", "..", "ENGLISH"},
        {"absolute", "/tmp", "ENGLISH"},
        {"no folder", "", "ENGLISH"},
        {"language with a separator", "0602", "E/."},
        {"language with a point", "0602", "..X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        SetUpDrive(drive, FamilyKEL, "V06.02", c.folder);
        ASSERT_TRUE(drive.m_Groups.AddItemLine(false, "0602", "PP1,1,,2,2,0,0,0,0,0,2,1,0,0,100"));
        ASSERT_TRUE(drive.m_Commands.AddLine("GC1,0,0,Reset,,100"));
        drive.m_Motors.AddLine("S,M1,1,2,3000");
        drive.m_PlcErrorTexts[1] = "old";
        drive.m_ToolFlags = {1, 1, 1};

        RecordingFiles files;
        const DescriptorLoadResult result = drive.LoadDescriptor(c.language, files);
        EXPECT_EQ(result.status, DescriptorLoadStatus::UnsafeName);
        EXPECT_TRUE(files.calls.empty());
        EXPECT_TRUE(drive.m_Groups.IsEmpty());
        EXPECT_TRUE(drive.m_Commands.IsEmpty());
        EXPECT_EQ(drive.m_Motors.GetCount(0), 0);
        EXPECT_TRUE(drive.m_PlcErrorTexts.empty());
        EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{}));
    }
}

TEST(DescriptorLoader, LinesAreRoutedByKind)
{
    NvDriveInfo drive;
    drive.m_VersionFolder = "0602";
    const std::pair<int, std::string> lines[] = {
        {FileKindItemDefinitions, "PP1,1,,2,2,0,0,1,0,0,2,1,0,0,100"},
        {42, "GV7,1,,2,0,0,0,0,0,2,1,0,0,100"},  // unknown kinds define items
        {FileKindItemDefinitions, "PP2,1,,2,2,0,0,0,0,0,2,1,0,0,100;comment"},
        {FileKindItemTexts, "P,Position loop"},
        {FileKindItemTexts, "PP1,Speed limit,rpm,Highest speed"},
        {FileKindItemTexts, "GV7,Load,%,Motor load"},
        {FileKindItemTexts, "Q,No such group"},
        {FileKindErrors, "E1,Encoder errors,3,2"},
        {FileKindErrors, "E1,0,201,513,Signal lost"},
        {FileKindErrors, "E1,0,202,514,Counter overflow; now"},
        {FileKindCommands, "GC1,2,3,Reset,Clears the errors,500"},
        {FileKindWarnings, "4,Temperature high"},
        {FileKindHardwareTexts, "1,2,Power board"},
        {FileKindMotors, "S,SM-1,1,2.5,3000"},
        {FileKindApplicationTexts, "1,2,Not a drive text"},
        {FileKindNone, "3,Nowhere"},
        {FileKindToolFlags, "1"},  // no comma: no line
        {FileKindToolFlags, "2,2"},
    };
    for (const auto& [kind, line] : lines)
        ParseDescriptorLine(drive, line, kind);

    ASSERT_NE(drive.m_Groups.FindItem("PP1"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("PP1")->GetName(), "Speed limit");
    EXPECT_EQ(drive.m_Groups.FindItem("PP1")->GetUnits(), "rpm");
    EXPECT_EQ(drive.m_Groups.FindItem("PP2"), nullptr);
    ASSERT_NE(drive.m_Groups.FindVariable("GV7"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindVariable("GV7")->GetDescription(), "Motor load");
    EXPECT_EQ(drive.m_Groups.FindGroup('P')->GetName(), "Position loop");
    EXPECT_EQ(drive.m_Groups.FindGroup('Q'), nullptr);
    ASSERT_EQ(drive.m_ErrorGroups.GetCount(), 1);
    EXPECT_EQ(drive.m_ErrorGroups.GetAt(0)->GetTextOfCode(513), "Signal lost");
    EXPECT_EQ(drive.m_ErrorGroups.GetAt(0)->GetTextOfCode(514), "");
    ASSERT_NE(drive.m_Commands.FindByMnemonic("GC1"), nullptr);
    EXPECT_EQ(drive.m_Commands.FindByMnemonic("GC1")->GetCommandDelay(), 500);
    EXPECT_EQ(drive.m_WarningTexts.GetText(4), "Temperature high");
    ASSERT_NE(drive.m_DriveTexts.FindGroup(1), nullptr);
    EXPECT_EQ(drive.m_DriveTexts.FindGroup(1)->GetText(2), "Power board");
    EXPECT_EQ(drive.m_DriveTexts.GetCount(), 1);
    EXPECT_EQ(drive.m_Motors.GetCount(0), 1);
    EXPECT_TRUE(drive.m_WarningTexts.GetText(3).empty());
    EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{0, 0, 1}));
}

// Which lines each reader could read: the loader counts the others.
TEST(DescriptorLoader, LinesOfNoFormAreTold)
{
    const struct {
        int kind;
        const char* line;
        bool read;
    } cases[] = {
        {FileKindItemDefinitions, "PP1,1,,2,2,0,0,1,0,0,2,1,0,0,100", true},
        {FileKindItemDefinitions, "; a comment, with commas", true},
        {FileKindItemDefinitions, "   ", true},
        {FileKindItemDefinitions, "no field at all", false},
        {FileKindItemDefinitions, "\x01\x7f\xfe" "damaged,\x02", false},
        {FileKindItemDefinitions, "PPx,1,,2,2,0,0,1,0,0,2,1,0,0,100", false},
        {FileKindItemTexts, "P,Position loop", true},
        {FileKindItemTexts, "Q,No such group", true},
        {FileKindItemTexts, "PP1,Speed limit,rpm,Highest speed", true},
        {FileKindItemTexts, "PP99,Another version's item,,", true},
        {FileKindItemTexts, "damaged,x", false},
        {FileKindItemTexts, "P1x,Name,,", false},
        {FileKindWarnings, "4,Temperature high", true},
        {FileKindWarnings, "four,Temperature high", false},
        {FileKindHardwareTexts, "1,2,Power board, rev. 2", true},
        {FileKindHardwareTexts, "1,two,Power board", false},
        {FileKindHardwareTexts, "1,Power board", false},
        {FileKindCommands, "GC1,2,3,Reset,Clears the errors,500", true},
        {FileKindCommands, "#?,2,3,Reset", false},
        {FileKindToolFlags, "1", true},
        {FileKindApplicationTexts, "anything at all", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NvDriveInfo drive;
        drive.m_VersionFolder = "0602";
        ParseDescriptorLine(drive, "PP1,1,,2,2,0,0,1,0,0,2,1,0,0,100", FileKindItemDefinitions);
        EXPECT_EQ(ParseDescriptorLine(drive, c.line, c.kind), c.read);
    }
    const struct {
        const char* line;
        bool table;
    } tables[] = {
        {"0,4001, No answer, at all", true}, {" 2 , 5 ,Ready", true}, {"2,5", false},
        {"2,70000,x", false},                {"x,5,Ready", false},   {",,", false},
    };
    for (const auto& t : tables)
        EXPECT_EQ(IsTextTableLine(t.line), t.table) << t.line;
}

// Every line of the shipped descriptor folders is read, in every language.
TEST(DescriptorLoader, ShippedFoldersReadWhole)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    const struct {
        const char* folder;
        int family;
        const char* version;
    } folders[] = {
        {"0602", FamilyKEL, "V06.02"},
        {"PUX0602", FamilyPUX, "V06.02"},
        {"GRU100", FamilyGRU, "V01.00"},
    };
    for (const auto& f : folders) {
        for (const char* language : {"CASTELLANO", "ENGLISH", "EUSKERA"}) {
            SCOPED_TRACE(std::string(f.folder) + " " + language);
            NvDriveInfo drive;
            drive.m_Family = f.family;
            drive.m_IsMcFamily = IsMcDriveFamily(f.family);
            drive.m_SoftwareVersion = f.version;
            drive.m_VersionFolder = f.folder;
            const DescriptorLoadResult result = drive.LoadDescriptor(language);
            // The items route needs the core's reader: only its text files count here.
            EXPECT_FALSE(result.HasDamagedFile()) << result.damagedFile << " line " << result.damagedLines.firstLine
                                                  << ": " << result.damagedLines.firstText;
        }
    }
    win::SetProgramFolder("");
}

// A small DSC folder on disk, in the program folder of a temporary tree.
class DescriptorFolder : public ::testing::Test {
protected:
    void SetUp() override { win::SetProgramFolder(home.Path()); }
    void TearDown() override
    {
        win::SetProgramFolder("");
        RegisterItemsFileReader(nullptr);
    }

    // Files are written with the case a maker might use; lookups ignore it.
    void WriteKelFolder(const std::string& folder)
    {
        const std::string f = "DESCRIP/" + folder + "/";
        home.Write(f + "par.dsc",
                   "PP1,1,1234,2,2,0,0,1,0,0,2,1,0,0,100\r\n"
                   "PP76,1,,2,2,0,0,0,0,0,2,1,0,0,7\r\n"
                   "; comment, skipped\r\n");
        home.Write(f + "Par.Eng", "P,Position loop\r\nPP76,Reference mode,,Mode\r\n" + LongTextLine() + "\r\n");
        home.Write(f + "VAR.DSC", "GV2,1,,2,0,0,0,1\nGV7,1,,2,0,0,0,0,0,2,1,0,0,100\n");
        home.Write(f + "VAR.ENG", "G,General\nGV7,Load,%,Motor load\n");
        home.Write(f + "COMMAND.ENG", "GC1,0,0,Reset errors,Clears the errors,500\n");
        home.Write(f + "ERROR.ENG", "E1,Encoder errors,3,2\nE1,0,201,513,Signal lost\nE1,0,202,514,Counter\n");
        home.Write(f + "WARNING.ENG", "1,Temperature high\n");
        home.Write(f + "HARD.ENG", "1,2,Power board\n");
        home.Write(f + "TOOLS.DSC", "0,2\n");
        home.Write(f + "ERRORPLCINFO.ENG",
                   "[FILE_TYPE_INFO]\nTipoFichero=PLC Errors Definition File\nVersion=1.0\n"
                   "[ERROR_INFO_0]\nErrorNumber=7\nErrorInfoBaseNumber=100\nErrorInfoLimitNumber=100\n"
                   "Error100=Guard open\n");
        home.Write("DESCRIP/MOTOR.DSC", "S,SM-1,1,2.5,3000\r\nA,AM-1,1,10,5,1500,6000\r\n");
    }

    // A PAR.ENG line longer than any line buffer, whose description ends in
    // text that would read as a PP76 line if the line were cut after 598
    // characters.
    static std::string LongTextLine()
    {
        const std::string head = "PP1,Speed limit,rpm,";
        return head + std::string(598 - head.size(), 'd') + "PP76,Wrong name,x,y";
    }

    testsupport::TempDir home;
};

TEST_F(DescriptorFolder, LoadsEveryListOfADscFolder)
{
    WriteKelFolder("0510");
    NvDriveInfo drive;
    SetUpDrive(drive, FamilyKEL, "V05.10", "0510");
    const DescriptorLoadResult result = drive.LoadDescriptor("ENGLISH");
    ASSERT_TRUE(result.Succeeded()) << result.Describe();

    ASSERT_NE(drive.m_Groups.FindItem("PP1.3"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("PP1")->GetName(), "Speed limit");
    EXPECT_EQ(drive.m_Groups.FindItem("PP1")->GetDescription(), std::string(578, 'd') + "PP76");
    EXPECT_EQ(drive.m_Groups.FindItem("PP76")->GetName(), "Reference mode");
    EXPECT_EQ(drive.m_Groups.FindGroup('P')->GetName(), "Position loop");
    ASSERT_NE(drive.m_Groups.FindVariable("GV7"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindVariable("GV7")->GetUnits(), "%");
    EXPECT_NE(drive.m_Groups.FindVariable("GV2"), nullptr);
    EXPECT_EQ(drive.m_Commands.GetCount(), 1);
    ASSERT_EQ(drive.m_ErrorGroups.GetCount(), 1);
    EXPECT_EQ(drive.m_ErrorGroups.GetAt(0)->GetTextOfCode(514), "Counter");
    EXPECT_EQ(drive.m_WarningTexts.GetText(1), "Temperature high");
    EXPECT_EQ(drive.m_DriveTexts.FindGroup(1)->GetText(2), "Power board");
    EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(drive.m_PlcErrorTexts, (PlcErrorTexts{{100, "Guard open"}}));
    EXPECT_EQ(drive.m_PlcErrorRanges, (PlcErrorRanges{{7, {100, 100}}}));
    EXPECT_EQ(drive.m_Motors.GetCount(0), 1);
    EXPECT_EQ(drive.m_Motors.GetCount(1), 1);
}

TEST_F(DescriptorFolder, LoadsIntoTheRecordItIsCalledOn)
{
    WriteKelFolder("0510");
    g_Drives.SetSize(2);
    ASSERT_TRUE(g_Drives.SetCurrentIndex(0));
    NvDriveInfo& other = *g_Drives.GetAt(1);
    SetUpDrive(other, FamilyKEL, "V05.10", "0510");

    EXPECT_TRUE(other.LoadDescriptor("ENGLISH").Succeeded());
    EXPECT_FALSE(other.m_Groups.IsEmpty());
    EXPECT_TRUE(g_Drives.GetCurrent()->m_Groups.IsEmpty());
    EXPECT_TRUE(g_Drives.GetCurrent()->m_Commands.IsEmpty());
    g_Drives.SetSize(0);
}

TEST_F(DescriptorFolder, ASecondLoadKeepsNothingOfTheFirst)
{
    WriteKelFolder("0510");
    // A motion controller's folder: no tools file, no PLC errors.
    home.Write("DESCRIP/PUX0602/PAR.DSC", "AP1,x,2,1,2,0,0,0,0,0,0,2,1,0,100\n");
    for (const char* file : {"PAR.ENG", "VAR.DSC", "VAR.ENG", "COMMAND.ENG", "ERROR.ENG", "MOTOR.DSC"})
        home.Write(std::string("DESCRIP/PUX0602/") + file, "");

    NvDriveInfo drive;
    SetUpDrive(drive, FamilyKEL, "V05.10", "0510");
    ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    SetUpDrive(drive, FamilyPUX, "V06.02", "PUX0602");
    const DescriptorLoadResult result = drive.LoadDescriptor("ENGLISH");
    ASSERT_TRUE(result.Succeeded()) << result.Describe();

    EXPECT_NE(drive.m_Groups.FindItem("AP1"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("PP1"), nullptr);
    EXPECT_TRUE(drive.m_Commands.IsEmpty());
    EXPECT_EQ(drive.m_ErrorGroups.GetCount(), 0);
    EXPECT_TRUE(drive.m_WarningTexts.IsEmpty());
    EXPECT_EQ(drive.m_DriveTexts.GetCount(), 0);
    EXPECT_EQ(drive.m_Motors.GetCount(0) + drive.m_Motors.GetCount(1), 0);
    EXPECT_TRUE(drive.m_PlcErrorTexts.empty());
    EXPECT_TRUE(drive.m_PlcErrorRanges.empty());
    EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{}));
}

TEST_F(DescriptorFolder, AMissingFolderFailsNamingItsFiles)
{
    NvDriveInfo drive;
    SetUpDrive(drive, FamilyKEL, "V06.02", "0602");
    const DescriptorLoadResult result = drive.LoadDescriptor("ENGLISH");
    EXPECT_EQ(result.status, DescriptorLoadStatus::FilesMissing);
    EXPECT_EQ(result.failedFile, R"(DESCRIP\0602\PAR.DSC)");
    EXPECT_EQ(result.missingFiles.size(), 8u);  // five DSC files, ERROR, WARNING, HARD
}

// Stands in for the items-file reader that the core registers.
class FakeItemsReader : public ItemsFileReader {
public:
    ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                   const std::string& language) override
    {
        seenPaths = paths;
        seenLanguage = language;
        drive.m_Groups.InsertGroup(std::make_unique<CGrupo>('P', "From the items file"));
        return result;
    }

    ItemsReadResult result;
    std::vector<std::string> seenPaths;
    std::string seenLanguage;
};

TEST_F(DescriptorFolder, ItemsRouteGoesThroughTheRegisteredReader)
{
    home.Write("DESCRIP/0900/Descriptor.CFG", "[FILE_TYPE_INFO]\n");
    home.Write("DESCRIP/0900/descriptorex.cfg", "[FILE_TYPE_INFO]\n");
    for (const char* file : {"ERROR.ENG", "WARNING.ENG", "HARD.ENG"})
        home.Write(std::string("DESCRIP/0900/") + file, "");
    NvDriveInfo drive;
    SetUpDrive(drive, FamilyKEL, "V09.00", "0900");

    EXPECT_EQ(drive.LoadDescriptor("ENGLISH").status, DescriptorLoadStatus::NoItemsReader);
    EXPECT_TRUE(drive.m_Groups.IsEmpty());

    FakeItemsReader reader;
    RegisterItemsFileReader(&reader);
    EXPECT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    EXPECT_EQ(reader.seenPaths,
              (std::vector<std::string>{home / "DESCRIP/0900/Descriptor.CFG", home / "DESCRIP/0900/descriptorex.cfg"}));
    EXPECT_EQ(reader.seenLanguage, "ENGLISH");
    ASSERT_NE(drive.m_Groups.FindGroup('P'), nullptr);

    reader.result = {ItemsReadStatus::Failed, 0, "TipoFichero is not a Drive Items Definition File"};
    const DescriptorLoadResult failed = drive.LoadDescriptor("ENGLISH");
    EXPECT_EQ(failed.status, DescriptorLoadStatus::ItemsFileFailed);
    EXPECT_EQ(failed.failedFile, R"(DESCRIP\0900\descriptor.cfg)");
    EXPECT_NE(failed.Describe().find("TipoFichero"), std::string::npos);
}

TEST(SymbolFiles, FirmwareFileChoice)
{
    struct Case {
        const char* name;
        int family;
        bool asynchronous;
        bool ap2;
        SymbolFileChoice expected;
    };
    const Case cases[] = {
        {"ZAL", FamilyZAL, true, true, {"zal.qtl", ""}},
        {"UJ-ZAL", FamilyUJZAL, false, false, {"zal.qtl", ""}},
        {"GRU", FamilyGRU, true, false, {"gru.qtl", ""}},
        {"synchronous", FamilyKEL, false, true, {"s.p", "S.def"}},
        {"asynchronous with AP2", FamilyWUN, true, true, {"as.p", "A.def"}},
        {"asynchronous without AP2", FamilyPUX, true, false, {"a.p", "A.def"}},
        {"unidentified", FamilyNone, false, false, {"s.p", "S.def"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolFileChoice choice = ChooseFirmwareSymbolFile(c.family, c.asynchronous, c.ap2);
        EXPECT_EQ(choice.symbolFile, c.expected.symbolFile);
        EXPECT_EQ(choice.defineFile, c.expected.defineFile);
    }
}

TEST(SymbolFiles, BootFileFromTheFolderNumber)
{
    const std::pair<std::string, std::string> cases[] = {
        {"0602", "kdrv6C.qtl"}, {"1234", "kdrv12C.qtl"}, {"0099", "kdrv0C.qtl"},
        {"0805b", "kdrv8C.qtl"}, {"PUX0602", ""},        {"", ""},
        {"99999999999", "kdrv42949672C.qtl"},
    };
    for (const auto& [folder, file] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(BootSymbolFileName(folder), file);
    }
}

class SymbolFolder : public ::testing::Test {
protected:
    void SetUp() override { win::SetProgramFolder(home.Path()); }
    void TearDown() override { win::SetProgramFolder(""); }
    testsupport::TempDir home;
};

// Each symbol file names itself, so the list shows which file was read.
TEST_F(SymbolFolder, FirmwareListComesFromTheChosenFile)
{
    struct Case {
        const char* name;
        int family;
        std::string mp50;  // "" no MP50
        int driveKind;
        std::string ap2;
        std::vector<std::string> files;
        int result;
        std::string symbol;  // the first symbol read, "" none
    };
    const Case cases[] = {
        {"synchronous", FamilyKEL, "0", 1, "0", {"s.p", "S.def"}, 0, "s.p"},
        {"synchronous, define file", FamilyKEL, "0", 1, "0", {"S.def"}, 0, "S.def"},
        {"asynchronous with AP2", FamilyKEL, "1", 1, "1", {"as.p", "a.p", "A.def"}, 0, "as.p"},
        {"asynchronous with AP2, no as.p", FamilyKEL, "1", 1, "1", {"a.p", "A.def"}, 0, "A.def"},
        {"asynchronous", FamilyKEL, "1", 1, "0", {"as.p", "a.p"}, 0, "a.p"},
        {"spindle without MP50", FamilyWUN, "", 2, "0", {"s.p", "a.p"}, 0, "a.p"},
        {"nothing there", FamilyKEL, "0", 1, "0", {}, -1, ""},
        {"GRU", FamilyGRU, "0", 1, "0", {"gru.qtl", "s.p"}, 0, "gru.qtl"},
        {"ZAL has no fallback", FamilyZAL, "0", 1, "0", {"s.p", "S.def"}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tree;
        win::SetProgramFolder(tree.Path());
        for (const std::string& file : c.files) {
            const bool define = file.size() > 4 && file.substr(file.size() - 4) == ".def";
            tree.Write("Descrip/0602/" + file,
                       define ? " #define " + file + " PSW_VECDATA (1)\n" : "// " + file + " 100\n");
        }
        NvDriveInfo drive;
        SetUpDrive(drive, c.family, "V06.02", "0602");
        drive.m_DriveKind = c.driveKind;
        drive.m_Groups.AddItemLine(false, "0602", "AP2,1,,2,2,0,0,0,0,0,2,1,0,0,1");
        drive.m_Groups.FindItem("AP2")->SetValueText(c.ap2, true, 0);
        if (!c.mp50.empty()) {
            drive.m_Groups.AddItemLine(false, "0602", "MP50,1,,2,2,0,0,0,0,0,2,1,0,0,1");
            drive.m_Groups.FindItem("MP50")->SetValueText(c.mp50, true, 0);
        }
        drive.m_FirmwareSymbols.Add({1, "stale"});

        EXPECT_EQ(drive.LoadMicroAddressLists(false), c.result);
        if (c.symbol.empty()) {
            EXPECT_EQ(drive.m_FirmwareSymbols.GetCount(), 0);
        } else {
            ASSERT_EQ(drive.m_FirmwareSymbols.GetCount(), 1);
            EXPECT_EQ(drive.m_FirmwareSymbols.GetAt(0)->name, c.symbol);
        }
    }
}

TEST_F(SymbolFolder, BootListFromTheFolderNumber)
{
    home.Write("DESCRIP/0602/KDRV6C.QTL", "// boot_entry 4096\n");
    home.Write("DESCRIP/PUX0602/kdrv6C.qtl", "// never 1\n");
    struct Case {
        const char* name;
        std::string folder;
        int result;
        int count;
    };
    const Case cases[] = {
        {"0602", "0602", 0, 1},
        {"a folder starting with a letter", "PUX0602", -1, 0},
        {"a number without its file", "0700", -1, 0},
        {"an unsafe folder", "../0602", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        SetUpDrive(drive, FamilyKEL, "V06.02", c.folder);
        drive.m_BootSymbols.Add({1, "stale"});
        EXPECT_EQ(drive.LoadMicroAddressLists(true), c.result);
        EXPECT_EQ(drive.m_BootSymbols.GetCount(), c.count);
    }
}

}  // namespace
