// The files a version folder must hold, per family, version and language,
// and which of them are missing.
#include "setup/core/DescriptorFileSet.h"

#include "platform/win/paths.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Files = std::vector<std::string>;

class DescriptorFileSet : public ::testing::Test {
protected:
    void SetUp() override { win::SetProgramFolder(home.Path()); }
    void TearDown() override { win::SetProgramFolder(""); }

    // The record as identification leaves it; one per test at a time.
    const NvDriveInfo& Drive(int family, const std::string& version)
    {
        drive_ = std::make_unique<NvDriveInfo>();
        drive_->m_Family = family;
        drive_->m_IsMcFamily = IsMcDriveFamily(family);
        drive_->m_SoftwareVersion = version;
        return *drive_;
    }

    testsupport::TempDir home;

private:
    std::unique_ptr<NvDriveInfo> drive_;
};

TEST_F(DescriptorFileSet, RequiredFilesPerFamilyVersionAndLanguage)
{
    struct Case {
        const char* name;
        int family;
        const char* version;
        const char* language;
        Files onDisk;  // below DESCRIP/F
        Files required;
        Files missing;  // below DESCRIP/F unless they start with DESCRIP
    };
    const Files kelDsc = {"PAR.DSC", "PAR.CAS", "VAR.DSC", "VAR.CAS", "COMMAND.CAS", "ERROR.CAS", "WARNING.CAS",
                          "HARD.CAS"};
    auto with = [](Files files, const Files& more) {
        files.insert(files.end(), more.begin(), more.end());
        return files;
    };
    const Case cases[] = {
        {"KEL V05.10 DSC folder", FamilyKEL, "V05.10", "CASTELLANO", kelDsc,
         with(kelDsc, {"DESCRIP\\MOTOR.DSC"}), {"DESCRIP/MOTOR.DSC"}},
        {"KEL V06.01 needs no shared motors", FamilyKEL, "V06.01", "CASTELLANO", kelDsc, kelDsc, {}},
        {"PUX items folder", FamilyPUX, "V06.02", "ENGLISH", {"descriptor.cfg", "ERROR.ENG", "MOTOR.DSC"},
         {"descriptor.cfg", "ERROR.ENG", "MOTOR.DSC"}, {}},
        {"GRU: warnings, no hardware texts or motors", FamilyGRU, "V01.00", "ENGLISH",
         {"Descriptor.CFG", "ERROR.ENG"}, {"descriptor.cfg", "ERROR.ENG", "WARNING.ENG"}, {"WARNING.ENG"}},
        {"ZAL like GRU", FamilyZAL, "V01.00", "EUSKERA", {"descriptor.cfg", "error.eus", "warning.eus"},
         {"descriptor.cfg", "ERROR.EUS", "WARNING.EUS"}, {}},
        {"only ERROR missing", FamilyPUXi, "V01.00", "ENGLISH", {"descriptor.cfg", "MOTOR.DSC"},
         {"descriptor.cfg", "ERROR.ENG", "MOTOR.DSC"}, {"ERROR.ENG"}},
        {"no items file: the DSC set is missing", FamilyBEX, "V01.00", "ENGLISH", {"ERROR.ENG", "MOTOR.DSC"},
         {"PAR.DSC", "PAR.ENG", "VAR.DSC", "VAR.ENG", "COMMAND.ENG", "ERROR.ENG", "MOTOR.DSC"},
         {"PAR.DSC", "PAR.ENG", "VAR.DSC", "VAR.ENG", "COMMAND.ENG"}},
        {"short language", FamilyPUX, "V06.02", "EN", {"descriptor.cfg", "ERROR.EN", "MOTOR.DSC"},
         {"descriptor.cfg", "ERROR.EN", "MOTOR.DSC"}, {}},
        {"no family reads as KEL", FamilyNone, "", "ENGLISH", {"descriptor.cfg"},
         {"descriptor.cfg", "ERROR.ENG", "WARNING.ENG", "HARD.ENG", "DESCRIP\\MOTOR.DSC"},
         {"ERROR.ENG", "WARNING.ENG", "HARD.ENG", "DESCRIP/MOTOR.DSC"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = "F" + std::to_string(++run);
        const std::string prefix = "DESCRIP\\" + folder + "\\";
        for (const std::string& file : c.onDisk)
            home.Write("DESCRIP/" + folder + "/" + file, "x");

        Files required;
        for (const std::string& file : c.required)
            required.push_back(file.rfind("DESCRIP", 0) == 0 ? file : prefix + file);
        const NvDriveInfo& drive = Drive(c.family, c.version);
        EXPECT_EQ(RequiredDescriptorFiles(drive, folder, c.language), required);

        Files missing;
        for (const std::string& file : c.missing)
            missing.push_back(file.rfind("DESCRIP", 0) == 0 ? home / file : home / ("DESCRIP/" + folder + "/" + file));
        Files found{"stale entry"};
        EXPECT_EQ(CheckDescriptorFiles(drive, folder, c.language, found), c.missing.empty());
        EXPECT_EQ(found, missing);
    }
}

TEST_F(DescriptorFileSet, AFolderOfARequiredNameIsNoFile)
{
    home.Write("DESCRIP/X/descriptor.cfg", "x");
    home.MakeFolder("DESCRIP/X/ERROR.ENG");
    home.Write("DESCRIP/X/MOTOR.DSC", "x");
    Files missing;
    EXPECT_FALSE(CheckDescriptorFiles(Drive(FamilyPUX, "V06.02"), "X", "ENGLISH", missing));
    EXPECT_EQ(missing, Files{home / "DESCRIP/X/ERROR.ENG"});

    // A folder called descriptor.cfg does not make an items folder either.
    home.MakeFolder("DESCRIP/Y/descriptor.cfg");
    EXPECT_EQ(RequiredDescriptorFiles(Drive(FamilyPUX, "V06.02"), "Y", "ENGLISH").front(), "DESCRIP\\Y\\PAR.DSC");
}

TEST_F(DescriptorFileSet, NamesThatCouldLeaveDescripAreRefused)
{
    home.Write("DESCRIP/X/descriptor.cfg", "x");
    struct Case {
        const char* name;
        std::string folder;
        std::string language;
    };
    const Case cases[] = {
        {"climbing folder", "../X", "ENGLISH"},
        {"folder with a separator", "A\\..\\X", "ENGLISH"},
        {"wildcard folder", "*", "ENGLISH"},
        {"empty folder", "", "ENGLISH"},
        {"wildcard language", "X", "E*"},
        {"language with a separator", "X", "E/."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RequiredDescriptorFiles(Drive(FamilyPUX, "V06.02"), c.folder, c.language).empty());
        Files missing;
        EXPECT_FALSE(CheckDescriptorFiles(Drive(FamilyPUX, "V06.02"), c.folder, c.language, missing));
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0], home.Path() + "/DESCRIP/" + c.folder);
    }
}

TEST_F(DescriptorFileSet, FindMissingFilesKeepsOrderAndStartsAfresh)
{
    home.Write("A/one.txt", "1");
    Files missing{"left from before"};
    EXPECT_TRUE(FindMissingFiles({"a\\ONE.TXT"}, missing));
    EXPECT_TRUE(missing.empty());
    EXPECT_FALSE(FindMissingFiles({"A\\two.txt", "A\\one.txt", "B\\three.txt", ""}, missing));
    EXPECT_EQ(missing, (Files{home / "A/two.txt", home / "B/three.txt", home.Path()}));
}

TEST(ShippedDescriptorFolders, HoldEveryRequiredFileInEveryLanguage)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    struct Case {
        const char* folder;
        int family;
        const char* version;
    };
    const Case cases[] = {
        {"0602", FamilyKEL, "V06.02"},
        {"PUX0602", FamilyPUX, "V06.02"},
        {"GRU100", FamilyGRU, "V01.00"},
    };
    for (const Case& c : cases) {
        for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
            SCOPED_TRACE(std::string(c.folder) + " " + language);
            NvDriveInfo drive;
            drive.m_Family = c.family;
            drive.m_IsMcFamily = IsMcDriveFamily(c.family);
            drive.m_SoftwareVersion = c.version;
            Files missing;
            EXPECT_TRUE(CheckDescriptorFiles(drive, c.folder, language, missing));
            EXPECT_EQ(missing, Files{});
        }
    }
    win::SetProgramFolder("");
}

}  // namespace
