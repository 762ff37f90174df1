// The shipped demo folders (data/DESCRIP) load whole, in every language,
// and their items, texts, commands, errors and motors are found.
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/ParameterKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>
#include <string>
#include <system_error>

namespace {

class DemoDescriptors : public ::testing::Test {
protected:
    void SetUp() override { win::SetProgramFolder(testsupport::SourcePath("data")); }
    void TearDown() override { win::SetProgramFolder(""); }

    // A KEL axis drive as identification leaves it.
    static void MakeKel(NvDriveInfo& drive, const std::string& version)
    {
        drive.m_Family = FamilyKEL;
        drive.m_IsMcFamily = false;
        drive.SetVersionString(version + " AXIS");
        drive.m_VersionFolder = "0602";
    }
    static void MakePux(NvDriveInfo& drive)
    {
        drive.m_Family = FamilyPUX;
        drive.m_IsMcFamily = true;
        drive.m_DriveKind = NvDriveInfo::kKindAxis;
        drive.SetVersionString("V06.02");
        drive.m_VersionFolder = "PUX0602";
    }

    struct Counts {
        int groups = 0;
        int parameters = 0;
        int setParameters = 0;
        int variables = 0;
        int errorEntries = 0;
    };
    static Counts CountItems(const NvDriveInfo& drive)
    {
        Counts counts;
        counts.groups = drive.m_Groups.GetGroupCount();
        for (int g = 0; g < counts.groups; ++g) {
            const CGrupo* group = drive.m_Groups.GetGroupAt(g);
            counts.parameters += group->GetParameterCount(3, 3);
            counts.variables += group->GetVariableCount(3, 3);
            for (int i = 0; i < group->GetParameterCount(3, 3); ++i)
                counts.setParameters += group->GetParameterAt(i)->HasSets() ? 1 : 0;
        }
        for (int e = 0; e < drive.m_ErrorGroups.GetCount(); ++e)
            counts.errorEntries += drive.m_ErrorGroups.GetAt(e)->GetEntryCount();
        return counts;
    }
};

TEST_F(DemoDescriptors, EveryLanguageOfBothFoldersLoads)
{
    struct Case {
        const char* name;
        bool pux;
        std::string language;
    };
    const Case cases[] = {
        {"KEL English", false, "ENGLISH"}, {"KEL Spanish", false, "CASTELLANO"}, {"KEL Basque", false, "EUSKERA"},
        {"PUX English", true, "ENGLISH"},  {"PUX Spanish", true, "CASTELLANO"},  {"PUX Basque", true, "EUSKERA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        if (c.pux)
            MakePux(drive);
        else
            MakeKel(drive, "V06.02");
        const DescriptorLoadResult result = drive.LoadDescriptor(c.language);
        ASSERT_TRUE(result.Succeeded()) << result.Describe();
        const Counts counts = CountItems(drive);
        EXPECT_EQ(counts.groups, c.pux ? 18 : 21);
        EXPECT_EQ(counts.parameters, c.pux ? 158 : 176);
        EXPECT_EQ(counts.setParameters, c.pux ? 25 : 33);
        EXPECT_EQ(counts.variables, c.pux ? 109 : 83);
        EXPECT_EQ(drive.m_Commands.GetCount(), c.pux ? 11 : 12);
        EXPECT_EQ(drive.m_ErrorGroups.GetCount(), c.pux ? 9 : 8);
        EXPECT_EQ(counts.errorEntries, c.pux ? 50 : 71);
        // Every group is named in every language.
        for (int g = 0; g < counts.groups; ++g)
            EXPECT_FALSE(drive.m_Groups.GetGroupAt(g)->GetName().empty()) << drive.m_Groups.GetGroupAt(g)->GetLetter();
    }
}

TEST_F(DemoDescriptors, KelItemsAreFoundWithTheirTexts)
{
    NvDriveInfo drive;
    MakeKel(drive, "V06.02");
    ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());

    // Sets and both kind letters.
    const CParametro* pp112 = drive.m_Groups.FindItem("PP112");
    ASSERT_NE(pp112, nullptr);
    EXPECT_TRUE(pp112->HasSets());
    EXPECT_EQ(drive.m_Groups.FindItem("PP112.4"), pp112);
    EXPECT_EQ(drive.m_Groups.FindItem("PP112.8"), nullptr);
    EXPECT_EQ(pp112->GetName(), "Following error tolerance");
    EXPECT_EQ(drive.m_Groups.GetMnemonicOfSercosIdn("50353"), "PP112.4");
    EXPECT_EQ(drive.m_Groups.FindItem("GV7"), nullptr);
    ASSERT_NE(drive.m_Groups.FindAnyItem("GV7"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindAnyItem("GV7"), drive.m_Groups.FindVariable("GV7"));
    EXPECT_EQ(drive.m_Groups.FindVariable("GV7")->GetName(), "Access code");
    EXPECT_EQ(drive.m_Groups.FindVariable("GP1"), nullptr);
    EXPECT_NE(drive.m_Groups.FindVariable("GV2"), nullptr);

    // Units and range texts: PP76 65 is a linear axis, so Pos reads mm.
    drive.m_Groups.FindItem("PP76")->SetValueText("65", true, 0);
    EXPECT_EQ(pp112->GetUnits(), "Pos");
    EXPECT_EQ(pp112->GetUnitsText("65"), "mm");
    EXPECT_EQ(pp112->GetRangeText("65"), "[0 -> 9999.9999]  mm");
    const CParametro* sp1 = drive.m_Groups.FindItem("SP1");
    ASSERT_NE(sp1, nullptr);
    EXPECT_EQ(sp1->GetRangeText("65"), "[0 -> 600]  " + sp1->GetUnitsText("65"));

    // Listed values with their texts.
    const auto* gp1 = dynamic_cast<const CVParameter*>(drive.m_Groups.FindItem("GP1"));
    ASSERT_NE(gp1, nullptr);
    ASSERT_EQ(gp1->GetEnumCount(), 3);
    EXPECT_EQ(gp1->GetEnumValueText(1), "8000");
    EXPECT_EQ(gp1->GetEnumText(1), "8 ms");
    EXPECT_EQ(drive.m_Groups.FindItem("GP1")->GetUnits(), "\xB5s");

    // The well-known queries.
    EXPECT_EQ(drive.GetJP15Class(), 1);
    EXPECT_FALSE(drive.IsPP76Level2());  // 65: bit 0
    drive.m_Groups.FindItem("MP50")->SetValueText("1", true, 0);
    EXPECT_TRUE(drive.IsAsynchronousMotor());
    drive.m_Groups.FindItem("AP2")->SetValueText("1", true, 0);
    EXPECT_TRUE(drive.IsAP2Set());

    // Commands, errors, warnings, hardware texts and tool windows.
    const CComando* gc1 = drive.m_Commands.FindByMnemonic("GC1");
    ASSERT_NE(gc1, nullptr);
    EXPECT_EQ(gc1->GetName(), "Save parameters");
    EXPECT_EQ(gc1->GetCommandDelay(), 1000);
    EXPECT_NE(drive.m_Commands.FindByMnemonic("GC4"), nullptr);
    EXPECT_NE(drive.m_Commands.FindByMnemonic("DC1"), nullptr);
    const CErrorGroup* e000 = drive.m_ErrorGroups.FindByName("E000");
    ASSERT_NE(e000, nullptr);
    EXPECT_EQ(e000->GetText(), "E050");
    EXPECT_EQ(e000->GetEntryCount(), 14);
    EXPECT_EQ(e000->GetTextOfCode(2), "DC bus undervoltage");
    EXPECT_EQ(drive.m_ErrorGroups.FindByCode(3), e000);
    EXPECT_EQ(drive.m_WarningTexts.GetText(0), "Heat sink temperature high");
    EXPECT_EQ(drive.m_WarningTexts.GetTexts().GetCount(), 16);
    ASSERT_NE(drive.m_DriveTexts.FindGroup(1), nullptr);
    EXPECT_EQ(drive.m_DriveTexts.FindGroup(1)->GetText(1), "4 A power stage");
    EXPECT_EQ(drive.m_DriveTexts.GetCount(), 8);
    EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{1, 1, 1}));

    // V06.02 keeps its own motor file: the shared catalogue is not read.
    EXPECT_EQ(drive.m_Motors.GetCount(0) + drive.m_Motors.GetCount(1), 0);
}

TEST_F(DemoDescriptors, OlderKelSoftwareReadsTheSharedMotors)
{
    NvDriveInfo drive;
    MakeKel(drive, "V05.10");
    ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    EXPECT_EQ(drive.m_Motors.GetCount(CMotorList::kSynchronous), 15);
    EXPECT_EQ(drive.m_Motors.GetCount(CMotorList::kAsynchronous), 5);
    const CMotor* motor = drive.m_Motors.FindMotorOfKind("MQA22.30A.I0.100", CMotorList::kSynchronous);
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->GetTorqueText(), "2.2");
    EXPECT_EQ(motor->GetSpeed2Text(), "3000");
}

TEST_F(DemoDescriptors, PuxItemsAreFoundWithTheirTexts)
{
    NvDriveInfo drive;
    MakePux(drive);
    ASSERT_TRUE(drive.LoadDescriptor("CASTELLANO").Succeeded());
    EXPECT_EQ(drive.m_Groups.FindItem("AP1")->GetName().empty(), false);

    drive.m_Groups.FindItem("PP76")->SetValueText("65", true, 0);
    const CParametro* sp1 = drive.m_Groups.FindItem("SP1");
    ASSERT_NE(sp1, nullptr);
    EXPECT_TRUE(sp1->HasSets());
    EXPECT_EQ(drive.m_Groups.FindItem("SP1.7"), sp1);
    EXPECT_EQ(sp1->GetRangeText("65"), "[0 -> 600]  " + sp1->GetUnitsText("65"));

    // A text parameter with listed strings.
    const auto* qp7 = dynamic_cast<const CSParameter*>(drive.m_Groups.FindItem("QP7"));
    ASSERT_NE(qp7, nullptr);
    ASSERT_EQ(qp7->GetListCount(), 3);
    EXPECT_EQ(qp7->GetListValue(1), "EN");
    EXPECT_FALSE(qp7->GetListText(1).empty());

    EXPECT_NE(drive.m_Groups.FindVariable("HV5"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("HV5"), nullptr);
    EXPECT_NE(drive.m_Groups.FindAnyItem("LV13"), nullptr);

    EXPECT_EQ(drive.m_Commands.FindByMnemonic("GC10")->GetCommandDelay(), 500);
    const CErrorGroup* warnings = drive.m_ErrorGroups.FindByName("WRN");
    ASSERT_NE(warnings, nullptr);
    EXPECT_EQ(warnings->GetValue(), 800);
    EXPECT_EQ(warnings->GetEntryCount(), 7);
    EXPECT_EQ(drive.m_ErrorGroups.FindByCode(801), warnings);

    // Its own motors; no warnings file, hardware texts or tool windows.
    EXPECT_EQ(drive.m_Motors.GetCount(CMotorList::kSynchronous), 8);
    EXPECT_EQ(drive.m_Motors.GetCount(CMotorList::kAsynchronous), 1);
    const CMotor* async = drive.m_Motors.GetMotorOfKindAt(0, CMotorList::kAsynchronous);
    ASSERT_NE(async, nullptr);
    EXPECT_EQ(async->GetPowerText(), "5.5");
    EXPECT_EQ(async->GetSpeed1Text(), "1500");
    EXPECT_TRUE(drive.m_WarningTexts.IsEmpty());
    EXPECT_EQ(drive.m_DriveTexts.GetCount(), 0);
    EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{}));
}

TEST_F(DemoDescriptors, ACopiedProgramFolderLoadsTheSame)
{
    testsupport::TempDir copy;
    std::error_code ec;
    std::filesystem::copy(testsupport::SourcePath("data"), copy.Path(), std::filesystem::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    win::SetProgramFolder(copy.Path());

    NvDriveInfo fromCopy;
    MakeKel(fromCopy, "V06.02");
    ASSERT_TRUE(fromCopy.LoadDescriptor("EUSKERA").Succeeded());
    win::SetProgramFolder(testsupport::SourcePath("data"));
    NvDriveInfo fromSource;
    MakeKel(fromSource, "V06.02");
    ASSERT_TRUE(fromSource.LoadDescriptor("EUSKERA").Succeeded());
    EXPECT_EQ(fromCopy.m_Groups.FindItem("PP112")->GetName(), fromSource.m_Groups.FindItem("PP112")->GetName());
    EXPECT_EQ(CountItems(fromCopy).parameters, CountItems(fromSource).parameters);
}

// Every value of every set of every parameter that a table of an axis drive
// with a synchronous motor holds.
std::vector<std::string> AllTableValues(const NvDriveInfo& drive)
{
    std::vector<std::string> values;
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
        const CGrupo* group = drive.m_Groups.GetGroupAt(g);
        for (int i = 0; i < group->GetParameterCount(3, 3); ++i) {
            const CParametro* parameter = group->GetParameterAt(i);
            if (!parameter->IsForMotorKind(0) || !parameter->IsForDriveKind(NvDriveInfo::kKindAxis))
                continue;
            for (int set = 0; set < parameter->GetNumberOfSets(); ++set)
                values.push_back(parameter->GetMnemonic(group->GetLetter(), set) + "=" +
                                 parameter->GetValueText(false, set));
        }
    }
    return values;
}

TEST_F(DemoDescriptors, PlainTableExportThenImportRestoresEveryValueOfEverySet)
{
    for (bool pux : {false, true}) {
        SCOPED_TRACE(pux ? "PUX0602" : "0602");
        NvDriveInfo source;
        pux ? MakePux(source) : MakeKel(source, "V06.02");
        ASSERT_TRUE(source.LoadDescriptor("ENGLISH").Succeeded());
        // A different value in every set, small enough for a one-byte item,
        // so a line that reaches the wrong item or set shows.
        int seed = 1;
        for (int g = 0; g < source.m_Groups.GetGroupCount(); ++g) {
            const CGrupo* group = source.m_Groups.GetGroupAt(g);
            for (int i = 0; i < group->GetParameterCount(3, 3); ++i) {
                CParametro* parameter = group->GetParameterAt(i);
                for (int set = 0; set < parameter->GetNumberOfSets(); ++set, ++seed)
                    parameter->SetValueText(parameter->IsDataType(1) ? "text " + std::to_string(seed)
                                                                     : std::to_string(seed % 100),
                                            false, set);
            }
        }
        testsupport::TempDir dir;
        win::TextWriter out;
        ASSERT_TRUE(out.Open(dir / "1.PAR"));
        source.m_Groups.WriteParameterTable(out, NvDriveInfo::kKindAxis, 0, false);
        ASSERT_TRUE(out.Close());

        NvDriveInfo target;
        pux ? MakePux(target) : MakeKel(target, "V06.02");
        ASSERT_TRUE(target.LoadDescriptor("ENGLISH").Succeeded());
        ASSERT_NE(AllTableValues(target), AllTableValues(source));
        const std::optional<std::vector<std::string>> lines = win::ReadLines(dir / "1.PAR");
        ASSERT_TRUE(lines.has_value());
        for (const std::string& line : *lines) {
            if (!line.empty()) {
                EXPECT_TRUE(target.m_Groups.SetParameterFromLine(line, 0)) << line;
            }
        }
        EXPECT_EQ(AllTableValues(target), AllTableValues(source));
    }
}

}  // namespace
