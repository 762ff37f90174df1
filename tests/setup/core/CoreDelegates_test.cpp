// The information object's delegates to the descriptor readers: they act on
// the current drive in the Language setting, and the object's start-up
// registers the core's items reader with the model's loader.
#include "platform/win/paths.h"
#include "setup/core/DescriptorFileSet.h"
#include "setup/model/ItemsFile.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

using Files = std::vector<std::string>;

class CoreDelegates : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(testsupport::SourcePath("data"));
        g_Drives.SetSize(2);
        g_Drives.SetCurrentIndex(1);
        SetLanguage("ENGLISH");
        main_ = NvTarvikInfo::GetFullPath("DESCRIP\\GRU100\\descriptor.cfg");
        overlay_ = NvTarvikInfo::GetFullPath("DESCRIP\\GRU100\\descriptorEx.cfg");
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
    NvDriveInfo& Current() { return *g_Drives.GetAt(1); }
    std::string GroupAName() const
    {
        const CGrupo* group = g_Drives.GetAt(1)->m_Groups.FindGroup('A');
        return group ? group->GetName() : "<none>";
    }

    std::string main_;
    std::string overlay_;
};

}  // namespace

TEST_F(CoreDelegates, ItemsFilesGoToTheCurrentDriveInTheLanguage)
{
    ItemsFileResult result;
    ASSERT_EQ(NvTarvikInfo::ReadItemsFile(main_, &result), 1) << result.Describe();
    EXPECT_EQ(GroupAName(), "Application");
    EXPECT_EQ(g_Drives.GetAt(0)->m_Groups.GetGroupCount(), 0);

    SetLanguage("CASTELLANO");
    ASSERT_EQ(NvTarvikInfo::ReadItemsFiles({main_, overlay_}, &result), 1) << result.Describe();
    EXPECT_EQ(GroupAName(), "Aplicaci\xf3n");

    // A failure says which file and is never a success.
    EXPECT_EQ(NvTarvikInfo::ReadItemsFiles({main_, main_ + ".missing"}, &result), 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.badFile, 1);
    EXPECT_EQ(NvTarvikInfo::ReadItemsFile(main_ + ".missing"), 0);

    g_Drives.SetCurrentIndex(-1);
    EXPECT_EQ(NvTarvikInfo::ReadItemsFile(main_, &result), 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(NvTarvikInfo::ReadItemsFiles({main_}), 0);
}

TEST_F(CoreDelegates, DescriptorFileChecksFollowTheCurrentDriveAndLanguage)
{
    TempDir home;
    win::SetProgramFolder(home.Path());
    home.Write("DESCRIP/F/descriptor.cfg", "");
    home.Write("DESCRIP/F/ERROR.ENG", "");
    home.Write("DESCRIP/F/WARNING.ENG", "");
    home.Write("DESCRIP/F/HARD.ENG", "");
    Current().m_Family = FamilyKEL;
    Current().m_SoftwareVersion = "V06.02";

    struct Case {
        const char* name;
        const char* language;
        bool complete;
    };
    const Case cases[] = {
        {"English files present", "ENGLISH", true},
        {"Spanish files missing", "CASTELLANO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguage(c.language);
        Files missing = {"stale"};
        Files expected;
        const bool complete = NvTarvikInfo::CheckDescriptorFiles("F", missing);
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(complete, ::CheckDescriptorFiles(Current(), "F", c.language, expected));
        EXPECT_EQ(missing, expected);
        EXPECT_EQ(missing.empty(), c.complete);
    }

    Files missing;
    EXPECT_FALSE(NvTarvikInfo::FindMissingFiles({"DESCRIP\\F\\error.eng", "DESCRIP\\F\\NONE.ENG"}, missing));
    EXPECT_EQ(missing, (Files{win::ResolvePath("DESCRIP\\F\\NONE.ENG")}));
    EXPECT_TRUE(NvTarvikInfo::FindMissingFiles({"DESCRIP\\F\\error.eng"}, missing));
    EXPECT_TRUE(missing.empty());

    // Without a current drive nothing says what the folder needs.
    g_Drives.SetCurrentIndex(-1);
    EXPECT_FALSE(NvTarvikInfo::CheckDescriptorFiles("F", missing));
    EXPECT_EQ(missing.size(), 1u);
}

TEST_F(CoreDelegates, PlcErrorsFileFillsTheCurrentDrive)
{
    TempDir home;
    const std::string path = home.Write("ERRORPLCINFO.ENG",
                                        "[FILE_TYPE_INFO]\r\nTipoFichero=PLC Errors Definition File\r\nVersion=1.0\r\n"
                                        "[ERROR_INFO_0]\r\nErrorNumber=7\r\nErrorInfoBaseNumber=100\r\n"
                                        "ErrorInfoLimitNumber=101\r\nError100=Door open\r\nError101=Check the switch\r\n");
    ASSERT_EQ(NvTarvikInfo::ReadPlcErrorsFile(path), 1);
    EXPECT_EQ(Current().m_PlcErrorRanges.at(7), (Range_st{100, 101}));
    EXPECT_EQ(Current().m_PlcErrorTexts.at(101), "Check the switch");
    EXPECT_TRUE(g_Drives.GetAt(0)->m_PlcErrorTexts.empty());

    EXPECT_EQ(NvTarvikInfo::ReadPlcErrorsFile(home / "none"), 0);
    EXPECT_EQ(Current().m_PlcErrorTexts.size(), 2u);
    g_Drives.SetCurrentIndex(-1);
    EXPECT_EQ(NvTarvikInfo::ReadPlcErrorsFile(path), 0);
}

TEST_F(CoreDelegates, StartUpRegistersTheCoreItemsReader)
{
    RegisterItemsFileReader(nullptr);
    {
        NvTarvikInfo info;
        EXPECT_NE(dynamic_cast<DefaultItemsFileReader*>(GetItemsFileReader()), nullptr);
    }
    // The reader reads for the loader like the delegate does.
    ItemsFileReader* reader = GetItemsFileReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->ReadItemsFiles(Current(), {main_}, "ENGLISH").status, ItemsReadStatus::Read);
    EXPECT_EQ(GroupAName(), "Application");
}
