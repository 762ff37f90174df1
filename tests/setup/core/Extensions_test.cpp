// The extension table (lines, the file, active extensions, file-dialog
// filters) and the markers of a drive's motor file.
#include "setup/core/Extensions.h"

#include "platform/win/paths.h"
#include "setup/core/MotorFileMarkers.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CMotor.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

using Flags = std::array<int32_t, 7>;

NvExtensionData Entry(const std::string& extension, const std::string& description, Flags flags = {})
{
    NvExtensionData entry;
    entry.m_Extension = extension;
    entry.m_Description = description;
    entry.m_Flags = flags;
    return entry;
}

std::string Nul(std::string text)
{
    for (char& c : text) {
        if (c == '|')
            c = '\0';
    }
    return text;
}

class Extensions : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
    }
    void TearDown() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }
    void SetLanguage(const std::string& language)
    {
        CMMISettings mmi;
        mmi.Language = language;
        NvTarvikInfo::SetMmiSettings(mmi);
    }
    TempDir dir;
};

}  // namespace

TEST(ExtensionLine, Fields)
{
    struct Case {
        const char* name;
        const char* line;
        const char* language;
        std::optional<NvExtensionData> expected;
    };
    const char* kPar = "PAR,Parametros,Parameters,Parametroak,1,0,1,0,0,1";
    const Case cases[] = {
        {"English description, six columns to flags 1-5 and 7", kPar, "ENGLISH",
         Entry("PAR", "Parameters", {1, 0, 1, 0, 0, 0, 1})},
        {"Spanish", kPar, "CASTELLANO", Entry("PAR", "Parametros", {1, 0, 1, 0, 0, 0, 1})},
        {"Basque", kPar, "EUSKERA", Entry("PAR", "Parametroak", {1, 0, 1, 0, 0, 0, 1})},
        {"another language reads English", kPar, "castellano", Entry("PAR", "Parameters", {1, 0, 1, 0, 0, 0, 1})},
        {"fields trimmed, flags as %d reads them", "  MOT , Motores ,  Motors  , Motorrak, 2,-3, 7x,x,+4, 5 ",
         "ENGLISH", Entry("MOT", "Motors", {2, -3, 7, 0, 4, 0, 5})},
        {"a seventh number is ignored", "CAM,a,b,c,0,0,0,0,0,1,9", "ENGLISH", Entry("CAM", "b", {0, 0, 0, 0, 0, 0, 1})},
        {"comment", ";PAR,a,b,c,0,0,0,0,0,1", "ENGLISH", std::nullopt},
        {"comment after blanks", " \t; x", "ENGLISH", std::nullopt},
        {"empty line", "   ", "ENGLISH", std::nullopt},
        {"only five integers", "PAR,a,b,c,1,0,1,0,0", "ENGLISH", std::nullopt},
        {"an empty integer", "PAR,a,b,c,1,,1,0,0,1", "ENGLISH", std::nullopt},
        {"empty extension", " ,a,b,c,0,0,0,0,0,1", "ENGLISH", std::nullopt},
        {"empty chosen description", "PAR,a, ,c,0,0,0,0,0,1", "ENGLISH", std::nullopt},
        {"another description may be empty", "PAR,,b,,0,0,0,0,0,1", "ENGLISH", Entry("PAR", "b", {0, 0, 0, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NvExtensionData> entry = ParseExtensionLine(c.line, c.language);
        ASSERT_EQ(entry.has_value(), c.expected.has_value());
        if (!entry)
            continue;
        EXPECT_EQ(entry->m_Extension, c.expected->m_Extension);
        EXPECT_EQ(entry->m_Description, c.expected->m_Description);
        EXPECT_EQ(entry->m_Flags, c.expected->m_Flags);
    }
}

TEST(ExtensionFilter, RequestFlagsSelectEntries)
{
    using Request = ExtensionRequest;
    struct Case {
        const char* name;
        std::vector<NvExtensionData> entries;
        Request request;
        const char* expected;  // '|' stands for NUL
    };
    const Case cases[] = {
        {"empty list", {}, {1, 1, 1, 1, 1, 1}, "|"},
        {"no flags: always listed", {Entry("E", "D")}, {}, "D(*.E)|*.E||"},
        {"only flag 7: always listed", {Entry("E", "D", {0, 0, 0, 0, 0, 0, 1})}, {}, "D(*.E)|*.E||"},
        {"flag 1 needs request 1", {Entry("E", "D", {1})}, {0, 1, 1, 1, 1, 1}, "|"},
        {"flag 1 with request 1", {Entry("E", "D", {1})}, {1}, "D(*.E)|*.E||"},
        {"flag 2 needs request 3", {Entry("E", "D", {0, 1})}, {1, 1, 0, 1, 1, 1}, "|"},
        {"flag 2 with request 3", {Entry("E", "D", {0, 1})}, {0, 0, 1}, "D(*.E)|*.E||"},
        {"flag 3 needs request 2", {Entry("E", "D", {0, 0, 1})}, {1, 0, 1, 1, 1, 1}, "|"},
        {"flag 3 with request 2", {Entry("E", "D", {0, 0, 1})}, {0, 1}, "D(*.E)|*.E||"},
        {"flags 4-6 need requests 4-6", {Entry("A", "a", {0, 0, 0, 1}), Entry("B", "b", {0, 0, 0, 0, 1}),
                                          Entry("C", "c", {0, 0, 0, 0, 0, 1})},
         {0, 0, 0, 1, 0, 1}, "a(*.A)|*.A|c(*.C)|*.C||"},
        {"negative flags count as set", {Entry("E", "D", {-1})}, {}, "|"},
        {"list order kept", {Entry("PAR", "Parameters"), Entry("MOT", "Motors")}, {},
         "Parameters(*.PAR)|*.PAR|Motors(*.MOT)|*.MOT||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvExtensionsList list;
        for (const NvExtensionData& entry : c.entries)
            list.Add(entry);
        EXPECT_EQ(list.BuildFilterText(c.request), Nul(c.expected));
        char out[500];
        ASSERT_TRUE(list.BuildFilter(out, sizeof out, c.request));
        EXPECT_EQ(std::string(out, Nul(c.expected).size()), Nul(c.expected));
    }
}

TEST(ExtensionFilter, NeverWritesPastTheBuffer)
{
    NvExtensionsList list;
    EXPECT_EQ(list.Add(Entry("PAR", "P")), 0);     // "P(*.PAR)|*.PAR|" is 15 bytes
    EXPECT_EQ(list.Add(Entry("M", "LONG")), 1);    // "LONG(*.M)|*.M|" is 14 bytes
    EXPECT_EQ(list.Add(Entry("C", "")), 2);        // "(*.C)|*.C|" is 10 bytes
    struct Case {
        const char* name;
        size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"one byte: the final NUL only", 1, "|"},
        {"one short of the first entry", 15, "|"},
        {"first entry and the final NUL", 16, "P(*.PAR)|*.PAR||"},
        {"an entry that does not fit ends the list, though a later one would fit", 26, "P(*.PAR)|*.PAR||"},
        {"two entries exactly", 30, "P(*.PAR)|*.PAR|LONG(*.M)|*.M||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(c.size + 8, '#');
        ASSERT_TRUE(list.BuildFilter(buffer.data(), c.size, {}));
        const std::string expected = Nul(c.expected);
        EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
        for (size_t n = c.size; n < buffer.size(); ++n)
            EXPECT_EQ(buffer[n], '#') << "byte " << n;
    }
    char none = '#';
    EXPECT_FALSE(list.BuildFilter(&none, 0, {}));
    EXPECT_EQ(none, '#');
    EXPECT_FALSE(list.BuildFilter(nullptr, 10, {}));
}

TEST_F(Extensions, LoadFileAndActiveExtensions)
{
    SetLanguage("ENGLISH");
    EXPECT_EQ(NvTarvikInfo::LoadExtensions(), 0);
    EXPECT_EQ(g_Extensions.GetCount(), 0);

    dir.Write("DESCRIP/extensiones.txt",
              "; extensions\r\n"
              "PAR,Par\xe1metros,Parameters,Parametroak,1,0,1,0,0,1\r\n"
              "\r\n"
              "VAR,Variables,Variables,Aldagaiak,0,0,0,0,0,0\r\n"
              "BAD,a,b,c,1,2,3,4,5\n"
              "MOT,Motores,Motors,Motorrak,0,0,0,0,1,1");
    ASSERT_EQ(NvTarvikInfo::LoadExtensions(), 1);
    ASSERT_EQ(g_Extensions.GetCount(), 3);
    EXPECT_EQ(g_Extensions.GetAt(1)->m_Description, "Variables");
    EXPECT_EQ(g_Extensions.GetAt(3), nullptr);
    EXPECT_EQ(g_Extensions.GetAt(-1), nullptr);

    std::vector<std::string> active = {"stale"};
    NvTarvikInfo::GetActiveExtensions(active);
    EXPECT_EQ(active, (std::vector<std::string>{"PAR", "MOT"}));

    // Reading again replaces the table rather than doubling it.
    SetLanguage("CASTELLANO");
    ASSERT_EQ(NvTarvikInfo::LoadExtensions(), 1);
    ASSERT_EQ(g_Extensions.GetCount(), 3);
    EXPECT_EQ(g_Extensions.GetAt(0)->m_Description, "Par\xe1metros");
}

TEST_F(Extensions, StartUpReadsTheShippedTable)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    ASSERT_EQ(NvTarvikInfo::LoadSettings(), 1);
    std::vector<std::string> active;
    NvTarvikInfo::GetActiveExtensions(active);
    for (const char* extension : {"PAR", "MOT", "MCC", "BEX", "CAM", "CFG", "PCD", "PSW", "CAN"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(std::count(active.begin(), active.end(), extension), 1);
    }
    // Variable lists are written item by item, never uploaded whole.
    EXPECT_EQ(std::count(active.begin(), active.end(), "VAR"), 0);
    bool hasVar = false;
    for (int n = 0; n < g_Extensions.GetCount(); ++n)
        hasVar = hasVar || g_Extensions.GetAt(n)->m_Extension == "VAR";
    EXPECT_TRUE(hasVar);
    // The filter for a drive with every option fits the main frame's buffer.
    char out[500];
    ASSERT_TRUE(g_Extensions.BuildFilter(out, sizeof out, {1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(g_Extensions.BuildFilterText({1, 1, 1, 1, 1, 1}).size() < sizeof out, true);
}

TEST(MotorFileMarkers, Lines)
{
    using Kind = MotorFileMarker::Kind;
    struct Case {
        const char* name;
        const char* line;
        Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {"motor", "#MOT_QX40B more text", Kind::Motor, "QX40B"},
        {"motor after blanks", "  \t#MOT_QX40B x", Kind::Motor, "QX40B"},
        {"motor without a blank is ignored", "#MOT_QX40B", Kind::None, ""},
        {"empty code is ignored", "#MOT_ x", Kind::None, ""},
        {"blank before the '_' is passed over", "; #MOT_Q7 x", Kind::Motor, "Q7"},
        {"version: five characters", "#VER_A1B2C3D", Kind::Version, "A1B2C"},
        {"short version", "#VER_A1", Kind::Version, "A1"},
        {"both markers: a motor", "#MOT_M1 #VER_X", Kind::Motor, "M1"},
        {"other line", "MOT_QX40B x", Kind::None, ""},
        {"empty", "", Kind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MotorFileMarker marker = ParseMotorFileMarker(c.line);
        EXPECT_EQ(marker.kind, c.kind);
        EXPECT_EQ(marker.text, c.text);
    }
}

TEST_F(Extensions, MotorFileFillsTheCatalogue)
{
    CMotorList motors;
    motors.AddMotor("OLD", CMotorList::kAsynchronous);
    motors.SetFileName("OLDVR");
    EXPECT_FALSE(ReadMotorFileMarkers(dir / "TMP/TMP.TMP", CMotorList::kAsynchronous, motors));
    EXPECT_EQ(motors.GetCount(CMotorList::kAsynchronous), 1);
    EXPECT_EQ(motors.GetFileName(), "OLDVR");

    dir.Write("TMP/TMP.TMP", "header\r\n#VER_0612ab\r\n#MOT_A1 1,2\r\n#MOT_NOBLANK\r\n  #MOT_A2 x\r\n");
    ASSERT_TRUE(ReadMotorFileMarkers(dir / "TMP/TMP.TMP", CMotorList::kAsynchronous, motors));
    EXPECT_EQ(motors.GetFileName(), "0612a");
    ASSERT_EQ(motors.GetCount(CMotorList::kAsynchronous), 2);
    EXPECT_EQ(motors.GetMotorAt(0, true)->GetCode(), "A1");
    EXPECT_EQ(motors.GetMotorAt(1, true)->GetCode(), "A2");
    EXPECT_EQ(motors.GetCount(CMotorList::kSynchronous), 0);

    // A file without a version line leaves the file name text empty.
    dir.Write("TMP/TMP.TMP", "#MOT_S1 x\n");
    ASSERT_TRUE(ReadMotorFileMarkers(dir / "TMP/TMP.TMP", CMotorList::kSynchronous, motors));
    EXPECT_EQ(motors.GetFileName(), "");
    EXPECT_EQ(motors.GetCount(CMotorList::kAsynchronous), 0);
    EXPECT_EQ(motors.GetCount(CMotorList::kSynchronous), 1);
}

TEST_F(Extensions, ReadMotorFileNeverReadsALeftoverCopy)
{
    // Drive 0 has no link: the upload fails, and a TMP.TMP from an earlier
    // transfer is neither read nor left behind to be read later.
    g_Drives.SetSize(1);
    g_Drives.GetAt(0)->m_Motors.AddMotor("KEEP", CMotorList::kSynchronous);
    dir.Write("TMP/TMP.TMP", "#MOT_STALE x\n");
    EXPECT_EQ(NvTarvikInfo::ReadMotorFile(0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "TMP/TMP.TMP"));
    EXPECT_EQ(NvTarvikInfo::ReadMotorFile(1), 0);
    EXPECT_EQ(NvTarvikInfo::ReadMotorFile(-1), 0);
    ASSERT_EQ(g_Drives.GetAt(0)->m_Motors.GetCount(CMotorList::kSynchronous), 1);
    EXPECT_EQ(g_Drives.GetAt(0)->m_Motors.GetMotorAt(0, false)->GetCode(), "KEEP");
}

TEST(ExtensionsAgainstSimulator, ReadMotorFileUploadsTheDrivesMotorFile)
{
    coretest::SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    sim.home.Write("TMP/TMP.TMP", "#MOT_STALE x\n");
    sim.Drive().m_Motors.AddMotor("OLD", CMotorList::kSynchronous);
    EXPECT_EQ(NvTarvikInfo::ReadMotorFile(0), 1);
    CMotorList& motors = sim.Drive().m_Motors;
    EXPECT_EQ(motors.GetFileName(), "A0602");
    ASSERT_EQ(motors.GetCount(CMotorList::kSynchronous), 1);
    EXPECT_EQ(motors.GetMotorAt(0, false)->GetCode(), "MQA22.30A.I0.100");
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST(ExtensionsAgainstSimulator, DriveWithoutAMotorFileKeepsTheCatalogue)
{
    // The PUX holds no *.MOT: the upload is reported and nothing changes.
    coretest::SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("pux", coretest::Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    sim.home.Write("TMP/TMP.TMP", "#MOT_STALE x\n");
    sim.Drive().m_Motors.AddMotor("KEEP", CMotorList::kSynchronous);
    EXPECT_EQ(NvTarvikInfo::ReadMotorFile(0), 0);
    EXPECT_FALSE(std::filesystem::exists(sim.home / "TMP/TMP.TMP"));
    ASSERT_EQ(sim.Drive().m_Motors.GetCount(CMotorList::kSynchronous), 1);
    EXPECT_EQ(sim.Drive().m_Motors.GetMotorAt(0, false)->GetCode(), "KEEP");
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_NE(sim.host.Boxes()[0].text.find("<*.MOT><TMP.TMP>"), std::string::npos);
}
