// The items-file reader: the header, what each record becomes, bounds on
// the numbers that size or wrap, the overlay merge, files that cannot be
// read, and the shipped GRU folder through the descriptor load.
#include "setup/model/ItemsFile.h"

#include "platform/win/paths.h"
#include "setup/model/CIniFile.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/ParameterKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const std::string kHeader =
    "[FILE_TYPE_INFO]\r\n"
    "TipoFichero=Drive Items Definition File\r\n"
    "Version=1.0\r\n"
    "[GENERAL_INFO]\r\n"
    "Device=GRU\r\nSoftVersion=V01.00\r\nItemNumber=9\r\nDescriptorBase=0100\r\nGroupNumber=2\r\n";

const std::string kGroups =
    "[GROUP_1]\r\nLetter=P\r\nNameText_Eng=Position loop\r\nNameText_Cas=Lazo de posici\xF3n\r\n"
    "NameText_Eus=Posizio begizta\r\n"
    "[GROUP_2]\r\nLetter=G\r\nNameText_Eng= General \r\n";

// The main file's text, and the overlay's when there is one, through the reader.
ItemsFileResult ReadTexts(NvDriveInfo& drive, const std::string& mainText, const std::string* overlayText,
                          const std::string& language = "ENGLISH")
{
    CIniFile main;
    main.LoadFromBytes(mainText);
    CIniFile overlay;
    if (overlayText)
        overlay.LoadFromBytes(*overlayText);
    return ReadItemsIni(drive, main, overlayText ? &overlay : nullptr, language);
}

CVParameter* Numeric(const NvDriveInfo& drive, const std::string& mnemonic)
{
    return dynamic_cast<CVParameter*>(drive.m_Groups.FindItem(mnemonic));
}

// A drive that already holds a group and a command, so a test sees whether
// a read emptied it.
void FillDrive(NvDriveInfo& drive)
{
    drive.m_Groups.InsertGroup(std::make_unique<CGrupo>('Q', "Before"));
    drive.m_Commands.AddLine("QC1,0,0,Old,Old command,100");
}

bool DriveUntouched(const NvDriveInfo& drive)
{
    return drive.m_Groups.FindGroup('Q') != nullptr && drive.m_Commands.FindByMnemonic("QC1") != nullptr;
}

TEST(ItemsFileHeader, AcceptsOnlyTheDefinitionFileOfVersionOneOrTwo)
{
    struct Case {
        const char* name;
        std::string file;
        bool ok;
        std::string describe;  // part of the failure text
    };
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const Case cases[] = {
        {"version 1.0", kHeader, true, ""},
        {"version 2.0 with blanks", replace(kHeader, "Version=1.0", "Version= 2.0 "), true, ""},
        {"header line with a comment", replace(kHeader, "[FILE_TYPE_INFO]", "[FILE_TYPE_INFO] ;v2"), true, ""},
        {"version 3.0", replace(kHeader, "Version=1.0", "Version=3.0"), false, "[FILE_TYPE_INFO] Version"},
        {"other file type", replace(kHeader, "Definition File", "Definition"), false, "[FILE_TYPE_INFO] TipoFichero"},
        {"no header section", replace(kHeader, "[FILE_TYPE_INFO]", "[FILE_INFO]"), false, "TipoFichero"},
        {"blank general key", replace(kHeader, "SoftVersion=V01.00", "SoftVersion=  "), false,
         "[GENERAL_INFO] SoftVersion is missing or blank"},
        {"missing general key", replace(kHeader, "GroupNumber=2", "Groups=2"), false,
         "[GENERAL_INFO] GroupNumber"},
        {"empty file", "", false, "TipoFichero"},
        {"binary noise", std::string("\x00\xFF[\x01]=\n\n", 9), false, "TipoFichero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        FillDrive(drive);
        const ItemsFileResult result = ReadTexts(drive, c.file + kGroups, nullptr);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_NE(result.Describe().find(c.describe), std::string::npos) << result.Describe();
        // A header that fails still empties the drive's lists first.
        EXPECT_EQ(drive.m_Groups.FindGroup('Q'), nullptr);
        EXPECT_EQ(drive.m_Commands.FindByMnemonic("QC1"), nullptr);
        EXPECT_EQ(drive.m_Groups.FindGroup('P') != nullptr, c.ok);
    }
}

class ItemsFileRecords : public ::testing::Test {
protected:
    ItemsFileResult Read(const std::string& items, const std::string& language = "ENGLISH")
    {
        return ReadTexts(drive, kHeader + kGroups + items, nullptr, language);
    }

    NvDriveInfo drive;
};

TEST_F(ItemsFileRecords, EachRecordBecomesWhatItsKindLetterSays)
{
    const ItemsFileResult result = Read(
        "[ITEM_5]\r\nMnemonic= PP159 \r\nDataType=0\r\nNDec=2\r\nLength=F4\r\nIDModbus= 8000 \r\n"
        "Name=Gain\r\nHelpText_Eng=Position gain\r\n"
        "[ITEM_6]\r\nMnemonic=GC1\r\nCommandDelay=500\r\nName=Save\r\nHelpText_Eng=Stores the parameters\r\n"
        "IDModbus=9001\r\nVis=1\r\n"
        "[ITEM_7]\r\nMnemonic=PP7\r\nCommandDelay=5\r\nName=Homing\r\n"
        "[ITEM_8]\r\nMnemonic=PV7\r\nSeGuardaEnPar=1\r\nName=Saved variable\r\n"
        "[ITEM_9]\r\nMnemonic=XX3\r\nName=Ignored\r\nHelpText_Eng=A register\r\nIDModbus=16000\r\nLength=F4\r\n"
        "[ITEM_10]\r\nMnemonic=GV11\r\nCommandDelay=4000\r\nName=Restart\r\n");
    ASSERT_TRUE(result.ok) << result.Describe();
    EXPECT_TRUE(result.dropped.empty());

    // No Vis key: visible.
    const CVParameter* gain = Numeric(drive, "PP159");
    ASSERT_NE(gain, nullptr);
    EXPECT_TRUE(gain->IsVisible());
    EXPECT_EQ(gain->GetDataType(), 0);
    EXPECT_EQ(gain->GetScale(), -100);
    EXPECT_EQ(gain->GetIDModbus(), "8000");
    EXPECT_EQ(gain->GetName(), "Gain");
    EXPECT_EQ(gain->GetDescription(), "Position gain");

    const CComando* save = drive.m_Commands.FindByMnemonic("GC1");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetDescription(), "[GC1] Stores the parameters");
    EXPECT_EQ(save->GetCommandDelay(), 500);
    EXPECT_TRUE(save->IsListed());
    EXPECT_EQ(drive.m_Groups.FindAnyItem("GC1"), nullptr);

    // A delay makes a P or V record a command as well.
    EXPECT_NE(drive.m_Groups.FindItem("PP7"), nullptr);
    EXPECT_NE(drive.m_Commands.FindByMnemonic("PP7"), nullptr);
    EXPECT_NE(drive.m_Groups.FindVariable("GV11"), nullptr);
    EXPECT_NE(drive.m_Commands.FindByMnemonic("GV11"), nullptr);

    // A variable saved in the table keeps its letter beside PP7.
    const CParametro* saved = drive.m_Groups.FindItem("PV7");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetKindLetter(), 'V');
    EXPECT_EQ(saved->GetName(), "Saved variable");
    EXPECT_EQ(drive.m_Groups.FindItem("PP7")->GetName(), "Homing");

    // Another kind letter: a hidden drive-level variable named by its mnemonic.
    const CVariable* reg = drive.m_Variables.Find('X', 3);
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(reg->IsVisible());
    EXPECT_EQ(reg->GetName(), "XX3");
    EXPECT_EQ(reg->GetDescription(), "A register");
    EXPECT_EQ(reg->GetIDModbus(), "16000");
    EXPECT_EQ(drive.m_Variables.FindNextByName("XX3", false, 0), reg);
}

TEST_F(ItemsFileRecords, LimitsReadDecimalOrHexadecimal)
{
    struct Case {
        const char* mnemonic;
        const char* maxValue;
        uint32_t maximum;
    };
    const Case cases[] = {
        {"PP10", "0x1F", 31},
        {"PP11", "31", 31},
        {"PP12", "abc", 0},
        {"PP13", "0X7fff", 0x7FFF},
        {"PP14", "0xFFFFFFFF", 0xFFFFFFFF},
        {"PP15", " 25 ;comment", 25},
        {"PP16", "99999999999999999999", 0xFFFFFFFF},  // held to a 32-bit word, not wrapped
        {"PP17", "-5", static_cast<uint32_t>(-5)},
    };
    std::string items;
    for (const Case& c : cases)
        items += std::string("[ITEM_") + c.mnemonic + "]\r\nMnemonic=" + c.mnemonic + "\r\nLength=F4\r\nMaxValue=" +
                 c.maxValue + "\r\n";
    ASSERT_TRUE(Read(items).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        const CVParameter* item = Numeric(drive, c.mnemonic);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetMaximum(), c.maximum);
    }
}

TEST_F(ItemsFileRecords, ListedValuesBitNamesAndGroupNamesInTheLanguage)
{
    const std::string items =
        "[ITEM_1]\r\nMnemonic=PP8\r\nEnumValidValues_Number=2\r\nEnumValidValue_0=0\r\nEnumValidValue_1=1\r\n"
        "EnumValidValueText_Eng_0=Off\r\nEnumValidValueText_Eng_1=On\r\n"
        "EnumValidValueText_Cas_0=Apagado\r\nEnumValidValueText_Cas_1=Encendido\r\n"
        "[ITEM_2]\r\nMnemonic=PP55\r\nDataType=2\r\nLength=F2\r\nBit0_Eng=Limit\r\nBit3_Eng=Reversed\r\n"
        "Bit1_Cas=Otro\r\n";
    struct Case {
        const char* language;
        const char* groupName;
        const char* valueText;
        std::vector<std::string> bitNames;
    };
    const Case cases[] = {
        {"ENGLISH", "Position loop", "On", {"Limit", "", "", "Reversed"}},
        {"CASTELLANO", "Lazo de posici\xF3n", "Encendido", {"", "Otro"}},
        {"EUSKERA", "Posizio begizta", "", {}},
        {"FRANCAIS", "Position loop", "On", {"Limit", "", "", "Reversed"}},  // English keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(Read(items, c.language).ok);
        EXPECT_EQ(drive.m_Groups.FindGroup('P')->GetName(), c.groupName);
        EXPECT_EQ(drive.m_Groups.FindGroup('G')->GetName(), c.language == std::string("ENGLISH") ||
                                                                    c.language == std::string("FRANCAIS")
                                                                ? "General"
                                                                : "");
        const CVParameter* listed = Numeric(drive, "PP8");
        ASSERT_NE(listed, nullptr);
        ASSERT_EQ(listed->GetEnumCount(), 2);
        EXPECT_EQ(listed->GetEnumText(1), c.valueText);
        const auto* bits = dynamic_cast<const CBParameter*>(drive.m_Groups.FindItem("PP55"));
        ASSERT_NE(bits, nullptr);
        ASSERT_EQ(bits->GetBitNameCount(), static_cast<int>(c.bitNames.size()));
        for (size_t bit = 0; bit < c.bitNames.size(); ++bit) {
            std::string name;
            bits->GetBitName(static_cast<int>(bit), &name);
            EXPECT_EQ(name, c.bitNames[bit]) << "bit " << bit;
        }
    }
}

TEST_F(ItemsFileRecords, BadNumbersFailTheReadAtTheirSection)
{
    struct Case {
        const char* name;
        std::string item;
        std::string describe;
    };
    const Case cases[] = {
        {"negative count", "EnumValidValues_Number=-1", "[ITEM_2] EnumValidValues_Number is -1"},
        {"huge count", "EnumValidValues_Number=2000000000", "[ITEM_2] EnumValidValues_Number 2000000000 is above"},
        {"count past int", "EnumValidValues_Number=99999999999", "[ITEM_2] EnumValidValues_Number 2147483647"},
        {"delay past 16 bits", "CommandDelay=70000", "[ITEM_2] CommandDelay 70000 is not 0-65535"},
        {"negative delay", "CommandDelay=-5", "[ITEM_2] CommandDelay -5"},
        {"length past 16 bits", "Length=F65538", "[ITEM_2] Length F65538"},
        {"negative length", "Length=V-2", "[ITEM_2] Length V-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemsFileResult result =
            Read("[ITEM_1]\r\nMnemonic=PP1\r\n[ITEM_2]\r\nMnemonic=PP2\r\n" + c.item + "\r\n[ITEM_3]\r\nMnemonic=PP3\r\n");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.section, "ITEM_2");
        EXPECT_NE(result.Describe().find(c.describe), std::string::npos) << result.Describe();
        // What came before stays; nothing after is read.
        EXPECT_NE(drive.m_Groups.FindItem("PP1"), nullptr);
        EXPECT_EQ(drive.m_Groups.FindItem("PP2"), nullptr);
        EXPECT_EQ(drive.m_Groups.FindItem("PP3"), nullptr);
    }
}

TEST_F(ItemsFileRecords, RecordsNothingTakesAreDroppedWithANote)
{
    const ItemsFileResult result = Read(
        "[ITEM_1]\r\nMnemonic=SP1\r\n"                         // no group S
        "[ITEM_2]\r\nMnemonic=PP70000\r\n"                     // number past 65535
        "[ITEM_3]\r\nMnemonic=PP4\r\nDataType=9\r\n"           // no such data type
        "[ITEM_4]\r\nName=No mnemonic\r\n"
        "[ITEM_5]\r\nMnemonic=SP2\r\nCommandDelay=100\r\n"     // the command stays
        "[GROUP_9]\r\nLetter=S\r\n"
        "[ITEM_6]\r\nMnemonic=SP1\r\n"                         // now its group exists
        "[OTHER]\r\nMnemonic=PP9\r\n");                        // not an item section
    ASSERT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(result.dropped.size(), 5u);
    EXPECT_EQ(result.dropped.front(), "[ITEM_1] SP1: no group S before it");
    EXPECT_EQ(drive.m_Groups.FindItem("PP70000"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("PP0"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("PP4"), nullptr);
    EXPECT_NE(drive.m_Commands.FindByMnemonic("SP2"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("SP2"), nullptr);
    EXPECT_NE(drive.m_Groups.FindItem("SP1"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindItem("PP9"), nullptr);
}

TEST_F(ItemsFileRecords, AccessLevelsAboveThreeNeverOpenAnItem)
{
    ASSERT_TRUE(Read("[ITEM_1]\r\nMnemonic=PP1\r\nWriteAccessLevel=4\r\nReadAccessLevel=0\r\n"
                     "[ITEM_2]\r\nMnemonic=PP2\r\nWriteAccessLevel=-7\r\nReadAccessLevel=1\r\n"
                     "[ITEM_3]\r\nMnemonic=GC3\r\nWriteAccessLevel=5\r\n")
                    .ok);
    EXPECT_EQ(drive.m_Groups.FindItem("PP1")->GetAccessLevel(), 3);
    EXPECT_TRUE(drive.m_Groups.FindItem("PP1")->IsWritable());
    EXPECT_EQ(drive.m_Groups.FindItem("PP2")->GetAccessLevel(), 1);
    EXPECT_FALSE(drive.m_Groups.FindItem("PP2")->IsWritable());
    EXPECT_EQ(drive.m_Commands.FindByMnemonic("GC3")->GetAccessLevel(), 3);
}

class ItemsFileOverlay : public ::testing::Test {
protected:
    ItemsFileResult Read(const std::string& mainItems, const std::string& overlayText)
    {
        return ReadTexts(drive, kHeader + kGroups + mainItems, &overlayText);
    }

    NvDriveInfo drive;
};

TEST_F(ItemsFileOverlay, OverlaidKeysWinAndEveryOtherKeyComesFromTheMainFile)
{
    const ItemsFileResult result = Read(
        "[ITEM_5]\r\nMnemonic=PP159\r\nName=Gain\r\nNDec=2\r\nMaxValue=100\r\nEje=1\r\nCabezal=0\r\n"
        "HelpText_Eng=Main help\r\nIDModbus=8000\r\n"
        "[ITEM_6]\r\nMnemonic=PP160\r\nEje=0\r\nCabezal=1\r\n"
        "[ITEM_7]\r\nMnemonic=PP161\r\nEje=1\r\nCabezal=0\r\n"
        "[ITEM_8]\r\nMnemonic=PP162\r\nEnumValidValues_Number=2\r\nEnumValidValue_0=2\r\nEnumValidValue_1=3\r\n"
        "EnumValidValueText_Eng_0=Two\r\nEnumValidValueText_Eng_1=Three\r\n",
        // The overlay's header is not checked, its group and its own item are not read.
        "[FILE_TYPE_INFO]\r\nTipoFichero=Something else\r\n"
        "[GROUP_3]\r\nLetter=P\r\nNameText_Eng=Renamed\r\n"
        "[GROUP_4]\r\nLetter=Z\r\n"
        "[item_5]\r\nName=Speed\r\n"
        "[ITEM_6]\r\nMaxValue=7\r\n"
        "[ITEM_7]\r\nCabezal=1\r\n"
        "[ITEM_8]\r\nEnumValidValues_Number=3\r\nEnumValidValue_2=5\r\nEnumValidValueText_Eng_2=Five\r\n"
        "[ITEM_9]\r\nMnemonic=PP9\r\n");
    ASSERT_TRUE(result.ok) << result.Describe();

    const CVParameter* gain = Numeric(drive, "PP159");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetName(), "Speed");
    EXPECT_EQ(gain->GetScale(), -100);
    EXPECT_EQ(gain->GetMaximum(), 100u);
    EXPECT_EQ(gain->GetDescription(), "Main help");
    EXPECT_EQ(gain->GetIDModbus(), "8000");

    // The axis and spindle flags of an overlaid item stay as the main file
    // gives them, unless the overlay names them.
    struct Flags {
        const char* mnemonic;
        bool axis;
        bool spindle;
    };
    const Flags flags[] = {{"PP159", true, false}, {"PP160", false, true}, {"PP161", true, true}};
    for (const Flags& f : flags) {
        SCOPED_TRACE(f.mnemonic);
        const CParametro* item = drive.m_Groups.FindItem(f.mnemonic);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsForDriveKind(NvDriveInfo::kKindAxis), f.axis);
        EXPECT_EQ(item->IsForDriveKind(NvDriveInfo::kKindSpindle), f.spindle);
    }
    EXPECT_EQ(Numeric(drive, "PP160")->GetMaximum(), 7u);

    // Listed values merge one key at a time.
    const CVParameter* listed = Numeric(drive, "PP162");
    ASSERT_EQ(listed->GetEnumCount(), 3);
    EXPECT_EQ(listed->GetEnumValueText(0), "2");
    EXPECT_EQ(listed->GetEnumValueText(2), "5");
    EXPECT_EQ(listed->GetEnumText(1), "Three");
    EXPECT_EQ(listed->GetEnumText(2), "Five");

    EXPECT_EQ(drive.m_Groups.FindItem("PP9"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindGroup('Z'), nullptr);
    EXPECT_EQ(drive.m_Groups.FindGroup('P')->GetName(), "Position loop");
}

TEST_F(ItemsFileOverlay, AnOverlaidBadCountFailsTheItem)
{
    const ItemsFileResult result =
        Read("[ITEM_1]\r\nMnemonic=PP1\r\nEnumValidValues_Number=1\r\n", "[ITEM_1]\r\nEnumValidValues_Number=-3\r\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Describe(), "[ITEM_1] EnumValidValues_Number is -3");
}

class ItemsFileFiles : public ::testing::Test {
protected:
    void SetUp() override { win::SetProgramFolder(home.Path()); }
    void TearDown() override
    {
        RegisterItemsFileReader(nullptr);
        win::SetProgramFolder("");
    }

    testsupport::TempDir home;
    NvDriveInfo drive;
};

TEST_F(ItemsFileFiles, AFileThatCannotBeReadLeavesTheDriveAsItWas)
{
    const std::string main = home.Write("DESCRIP/X/descriptor.cfg", kHeader + kGroups + "[ITEM_1]\r\nMnemonic=PP1\r\n");
    home.MakeFolder("DESCRIP/X/folder.cfg");
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        int badFile;
    };
    const Case cases[] = {
        {"no main file", {home / "DESCRIP/X/none.cfg"}, 0},
        {"no overlay", {main, home / "DESCRIP/X/descriptorEx.cfg"}, 1},
        {"overlay is a folder", {main, home / "DESCRIP/X/folder.cfg"}, 1},
        {"no path", {}, 0},
        {"two overlays", {main, main, main}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillDrive(drive);
        const ItemsFileResult result = ReadItemsFiles(drive, c.paths, "ENGLISH");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.badFile, c.badFile);
        if (static_cast<size_t>(c.badFile) < c.paths.size()) {
            EXPECT_EQ(result.file, c.paths[static_cast<size_t>(c.badFile)]);
        }
        EXPECT_TRUE(DriveUntouched(drive));
        EXPECT_EQ(drive.m_Groups.FindItem("PP1"), nullptr);
    }

    // Program paths resolve without regard to case.
    const ItemsFileResult read = ReadItemsFile(drive, "descrip\\x\\DESCRIPTOR.CFG", "ENGLISH");
    ASSERT_TRUE(read.ok) << read.Describe();
    EXPECT_NE(drive.m_Groups.FindItem("PP1"), nullptr);
    EXPECT_FALSE(DriveUntouched(drive));
}

TEST_F(ItemsFileFiles, TheLoadReportsTheFailingFileAndSection)
{
    home.Write("DESCRIP/GRU900/descriptor.cfg",
               kHeader + kGroups + "[ITEM_1]\r\nMnemonic=PP1\r\n[ITEM_2]\r\nEnumValidValues_Number=-1\r\n");
    home.Write("DESCRIP/GRU900/ERROR.ENG", "");
    home.Write("DESCRIP/GRU900/WARNING.ENG", "");
    drive.m_Family = FamilyGRU;
    drive.SetVersionString("V09.00");
    drive.m_VersionFolder = "GRU900";

    RegisterDefaultItemsFileReader();
    const DescriptorLoadResult failed = drive.LoadDescriptor("ENGLISH");
    EXPECT_EQ(failed.status, DescriptorLoadStatus::ItemsFileFailed);
    EXPECT_EQ(failed.failedFile, "DESCRIP\\GRU900\\descriptor.cfg");
    EXPECT_EQ(failed.detail, "[ITEM_2] EnumValidValues_Number is -1");
    EXPECT_NE(drive.m_Groups.FindItem("PP1"), nullptr);

    home.Write("DESCRIP/GRU900/descriptorEx.cfg", "[ITEM_2]\r\nEnumValidValues_Number=0\r\n");
    EXPECT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
}

// The shipped GRU folder, on the items route with its overlay.
class GruDemoFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::SetProgramFolder(testsupport::SourcePath("data"));
        RegisterDefaultItemsFileReader();
        drive.m_Family = FamilyGRU;
        drive.m_DriveKind = NvDriveInfo::kKindAxis;
        drive.SetVersionString("V01.00");
        drive.m_VersionFolder = VersionFolderFor(FamilyGRU, "100");
    }
    void TearDown() override
    {
        RegisterItemsFileReader(nullptr);
        win::SetProgramFolder("");
    }

    NvDriveInfo drive;
};

TEST_F(GruDemoFolder, LoadsInEveryLanguage)
{
    struct Case {
        const char* language;
        const char* groupName;  // group A
        const char* warning;    // warning 1
    };
    const Case cases[] = {
        {"ENGLISH", "Application", "Motor temperature high"},
        {"CASTELLANO", "Aplicaci\xF3n", "Temperatura del motor alta"},
        {"EUSKERA", "Aplikazioa", "Motorraren tenperatura altua"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const DescriptorLoadResult result = drive.LoadDescriptor(c.language);
        ASSERT_TRUE(result.Succeeded()) << result.Describe();
        EXPECT_EQ(drive.m_Groups.GetGroupCount(), 12);
        int parameters = 0;
        int variables = 0;
        int setParameters = 0;
        for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
            const CGrupo* group = drive.m_Groups.GetGroupAt(g);
            parameters += group->GetParameterCount(3, 3);
            variables += group->GetVariableCount(3, 3);
            for (int i = 0; i < group->GetParameterCount(3, 3); ++i)
                setParameters += group->GetParameterAt(i)->HasSets() ? 1 : 0;
        }
        EXPECT_EQ(parameters, 67);  // RV3 is saved in the parameter table
        EXPECT_EQ(variables, 39);
        EXPECT_EQ(setParameters, 7);
        EXPECT_EQ(drive.m_Variables.GetSize(), 4);
        EXPECT_EQ(drive.m_Commands.GetCount(), 6);
        EXPECT_EQ(drive.m_Groups.FindGroup('A')->GetName(), c.groupName);
        EXPECT_EQ(drive.m_WarningTexts.GetText(1), c.warning);
        EXPECT_EQ(drive.m_ErrorGroups.GetCount(), 5);
    }
}

TEST_F(GruDemoFolder, EveryItemHasItsOwnModbusRegister)
{
    ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    std::set<std::string> identifiers;
    int items = 0;
    auto take = [&](const CItemRegulador& item, const std::string& mnemonic) {
        SCOPED_TRACE(mnemonic);
        EXPECT_FALSE(item.GetIDModbus().empty());
        EXPECT_TRUE(identifiers.insert(item.GetIDModbus()).second);
        ++items;
    };
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
        const CGrupo* group = drive.m_Groups.GetGroupAt(g);
        for (int i = 0; i < group->GetParameterCount(3, 3); ++i)
            take(*group->GetParameterAt(i), group->GetParameterAt(i)->GetMnemonic(group->GetLetter(), -1));
        for (int i = 0; i < group->GetVariableCount(3, 3); ++i)
            take(*group->GetVariableAt(i), std::string(1, group->GetLetter()) + "V" +
                                               std::to_string(group->GetVariableAt(i)->GetNumber()));
    }
    for (int i = 0; i < drive.m_Commands.GetCount(); ++i) {
        const CComando* command = drive.m_Commands.GetAt(i);
        if (command->GetMnemonic() != "GV11")  // the restart variable's own register
            take(*command, command->GetMnemonic());
    }
    for (int i = 0; i < drive.m_Variables.GetSize(); ++i)
        take(*drive.m_Variables.GetAt(i), drive.m_Variables.GetAt(i)->GetName());
    EXPECT_EQ(items, 67 + 39 + 5 + 4);

    // The names the link maps by itself sit where that map puts them.
    EXPECT_EQ(drive.m_Groups.FindAnyItem("GV2")->GetIDModbus(), "60");
    EXPECT_EQ(drive.m_Groups.FindAnyItem("GV9")->GetIDModbus(), "280");
    EXPECT_EQ(drive.m_Groups.FindAnyItem("GP5")->GetIDModbus(), "9601");
}

TEST_F(GruDemoFolder, TheOverlayChangesWhatItNamesAndNothingElse)
{
    ASSERT_TRUE(drive.LoadDescriptor("CASTELLANO").Succeeded());

    const CVParameter* mode = Numeric(drive, "AP1");
    ASSERT_EQ(mode->GetEnumCount(), 4);
    EXPECT_EQ(mode->GetEnumValueText(3), "5");
    EXPECT_EQ(mode->GetEnumText(3), "Posicionamiento por tabla");
    EXPECT_EQ(mode->GetEnumText(0), "Velocidad");

    EXPECT_FALSE(drive.m_Groups.FindItem("DP4")->IsVisible());
    EXPECT_EQ(drive.m_Commands.FindByMnemonic("GC1")->GetCommandDelay(), 800);

    const CParametro* backlash = drive.m_Groups.FindItem("NP4");
    EXPECT_EQ(backlash->GetName(), "Reversal backlash");
    EXPECT_FALSE(backlash->IsForDriveKind(NvDriveInfo::kKindSpindle));

    const CVParameter* orientation = Numeric(drive, "SP60");
    EXPECT_EQ(orientation->GetMaximum(), 2000u);
    EXPECT_FALSE(orientation->IsForDriveKind(NvDriveInfo::kKindAxis));
    EXPECT_TRUE(orientation->IsForDriveKind(NvDriveInfo::kKindSpindle));

    const CVParameter* gain = Numeric(drive, "SP1");
    EXPECT_EQ(gain->GetMaximum(), 8000u);
    EXPECT_TRUE(gain->HasSets());
    EXPECT_EQ(gain->GetName(), "Speed proportional gain");

    EXPECT_EQ(drive.m_Groups.FindItem("SP99"), nullptr);
    EXPECT_EQ(drive.m_Groups.FindGroup('Z'), nullptr);
}

}  // namespace
