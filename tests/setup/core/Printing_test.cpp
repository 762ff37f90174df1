// Printing the current drive's parameter list: the print file, the drive
// header, label lines, and the hand-over to the print service.
#include "platform/win/clock.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/PrintService.h"
#include "setup/model/CGrupo.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

class RecordingPrintService : public PrintService {
public:
    bool PrintTextFile(const std::string& path, const std::string& title) override
    {
        win::TextReader in(path);
        std::string contents;
        std::string line;
        while (in.ReadLine(line))
            contents += line + "\n";
        jobs.push_back({path, title, contents});
        return answer;
    }
    struct Job {
        std::string path;
        std::string title;
        std::string contents;  // as read back, LF line ends
    };
    std::vector<Job> jobs;
    bool answer = true;
};

ItemRecord Parameter(const std::string& mnemonic)
{
    ItemRecord record;
    record.Mnemonic = mnemonic;
    record.Name = mnemonic + " name";
    record.Length = "F2";
    record.MinValue = 0;
    record.MaxValue = 1000;
    record.Asinc = 1;
    record.Sinc = 1;
    record.Eje = 1;
    record.Cabezal = 1;
    record.Vis = 1;
    return record;
}

// 1 January 1970, 00:00:05 UTC.
constexpr const char* kDateLine = "- Thursday, January 1, 1970, 00:00:05 -";

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        NvDriveInfo& drive = *g_Drives.GetAt(0);
        drive.m_DriveKind = NvDriveInfo::kKindAxis;
        drive.m_Groups.InsertGroup(std::make_unique<CGrupo>('A', "Speed"));
        ASSERT_EQ(drive.m_Groups.AddItem(Parameter("AP1")), 0);
        drive.m_Groups.SetParameterFromLine("AP1 25", 0);
        for (const char* line : {"15,10,Drive parameters", "15,1,Drive:", "15,2,Software version",
                                 "15,3,Reference", "15,4,Motor feedback", "15,5,Supply", "15,6,Input",
                                 "15,7,Direct feedback", "15,8,Power stage"})
            NvTarvikInfo::ParseTextLine(line, 6);
    }
    void TearDown() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }

    // The drive's parameter table as the print file holds it, LF line ends.
    std::string ParameterTable()
    {
        win::TextWriter out;
        EXPECT_TRUE(out.Open(dir / "table.txt"));
        g_Drives.GetAt(0)->m_Groups.WriteParameterTable(out, NvDriveInfo::kKindAxis, 0, true);
        EXPECT_TRUE(out.Close());
        std::string table;
        std::string line;
        win::TextReader in(dir / "table.txt");
        while (in.ReadLine(line))
            table += line + "\n";
        return table;
    }

    TempDir dir;
    win::FakeClock clock{0, 5000};
    win::ScopedClock useClock{clock};
    RecordingPrintService service;
};

}  // namespace

TEST_F(Printing, DisconnectedPrintsDateLineAndTableWithoutHeader)
{
    NvTarvikInfo::SetPrintService(&service);
    EXPECT_EQ(NvTarvikInfo::PrintParameters(), PrintResult::Printed);
    ASSERT_EQ(service.jobs.size(), 1u);
    EXPECT_EQ(service.jobs[0].path, win::ResolvePath(dir.Path() + "/TMP/PARS.TXT"));
    EXPECT_EQ(service.jobs[0].title, "Drive parameters");
    const std::string table = ParameterTable();
    ASSERT_NE(table.find("AP1"), std::string::npos) << table;
    EXPECT_EQ(service.jobs[0].contents, std::string(kDateLine) + "\n\n" + table);
    // The file itself is CRLF text.
    EXPECT_EQ(dir.Read("TMP/PARS.TXT").rfind(std::string(kDateLine) + "\r\n\r\n", 0), 0u);
}

TEST_F(Printing, ConnectedPrintsTheDriveHeader)
{
    NvDriveInfo& drive = *g_Drives.GetAt(0);
    drive.m_SoftwareVersion = "V06.02";
    drive.m_Hardware.SetReference("KEL-S0-3-A1");
    // Hardware texts of tables 1-4, 7 and 10, each keyed by the value its
    // line looks up, so a wrong table or value shows as a wrong or empty text.
    drive.m_DriveTexts.AddLine("10,1,Axis");
    for (int table : {1, 2, 3, 4, 7}) {
        const std::string key = std::to_string(drive.m_Hardware.GetValue(table));
        drive.m_DriveTexts.AddLine(std::to_string(table) + "," + key + ",T" + std::to_string(table));
    }
    g_ConnStatus = kConnected;
    NvTarvikInfo::SetPrintService(&service);
    ASSERT_EQ(NvTarvikInfo::PrintParameters(), PrintResult::Printed);
    ASSERT_EQ(service.jobs.size(), 1u);

    const CHardware& hw = drive.m_Hardware;
    const std::string v = std::to_string(hw.GetValue(9));
    std::string direct = "Direct feedback = T4";
    if (hw.GetValue(4) != 0)
        direct += " V" + std::to_string(hw.GetValue(5));
    const std::string header = "- DRIVE PARAMETERS -\n\n"
                               "Drive= Axis V" + v + "\n"
                               "Software version = V06.02\n"
                               "Reference = KEL-S0-3-A1\n"
                               "Motor feedback = T7\n"
                               "Supply = T2\n"
                               "Input = T3\n" +
                               direct + "\n"
                               "Power stage = T1\n"
                               "\n";
    EXPECT_EQ(service.jobs[0].contents, std::string(kDateLine) + "\n\n" + header + ParameterTable());
}

TEST_F(Printing, Outcomes)
{
    struct Case {
        const char* name;
        bool serviceInstalled;
        bool serviceAnswer;
        bool fileWritable;
        PrintResult expected;
        size_t jobs;
    };
    const Case cases[] = {
        {"printed", true, true, true, PrintResult::Printed, 1},
        {"service failed", true, false, true, PrintResult::PrintFailed, 1},
        {"no service: written, not printed", false, true, true, PrintResult::NoPrintService, 0},
        {"file cannot be written: nothing printed", true, true, false, PrintResult::FileNotWritten, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        win::SetProgramFolder(home.Path());
        // A file named TMP leaves no folder for the print file, even for root.
        if (!c.fileWritable)
            home.Write("TMP", "not a folder");
        RecordingPrintService recorder;
        recorder.answer = c.serviceAnswer;
        NvTarvikInfo::SetPrintService(c.serviceInstalled ? &recorder : nullptr);
        EXPECT_EQ(NvTarvikInfo::PrintParameters(), c.expected);
        EXPECT_EQ(recorder.jobs.size(), c.jobs);
        if (c.fileWritable) {
            EXPECT_FALSE(home.Read("TMP/PARS.TXT").empty());
        }
        NvTarvikInfo::SetPrintService(nullptr);
    }
}

TEST_F(Printing, LabelLinesAndDriveTexts)
{
    struct Case {
        const char* name;
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"colon ends the label", "Version:", "Version= 7\r\n"},
        {"text after the colon is dropped", "Drive: kind", "Drive= 7\r\n"},
        {"no colon", "Supply", "Supply = 7\r\n"},
        {"empty label", "", " = 7\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::TextWriter out;
        ASSERT_TRUE(out.Open(dir / "label.txt"));
        NvTarvikInfo::WriteLabelLine(out, c.label, "7");
        ASSERT_TRUE(out.Close());
        EXPECT_EQ(dir.Read("label.txt"), c.expected);
    }

    g_Drives.GetAt(0)->m_DriveTexts.AddLine("10,2,Spindle");
    EXPECT_EQ(NvTarvikInfo::GetDriveText(10, 2), "Spindle");
    EXPECT_EQ(NvTarvikInfo::GetDriveText(10, 3), "");
    EXPECT_EQ(NvTarvikInfo::GetDriveText(11, 2), "");
    g_Drives.SetSize(0);
    EXPECT_EQ(NvTarvikInfo::GetDriveText(10, 2), "");
}
