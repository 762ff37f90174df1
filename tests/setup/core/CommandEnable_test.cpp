#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::vector<int> kEveryClass = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11, 102, 103,
                                      105, 106, 107, 108, 111, 201, 202, 203, 204, 206, 207, 150, -5};

// Drive 0 is current; drive 1 is the one asked about unless a row says so.
class CommandEnable : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        g_Drives.SetSize(2);
        g_Drives.SetCurrentIndex(0);
        Load(*g_Drives.GetAt(0));
        Load(*g_Drives.GetAt(1));
    }
    void TearDown() override { NvTarvikInfo::ResetProcessState(); }

    // Everything on: items and commands loaded, level 3, every capability and
    // tool, read mode 2, family KEL.
    static void Load(NvDriveInfo& drive)
    {
        ASSERT_TRUE(drive.m_Groups.AddItemLine(false, "0602", "GV35,1,32847,2,1,3,0,1"));
        ASSERT_TRUE(drive.m_Commands.AddLine("GC1,0,3,Save parameters,,1000"));
        drive.m_AccessLevel = 3;
        drive.m_HasScope = drive.m_HasMcOption = drive.m_HasHardSoft = drive.m_HasActiveErrors = true;
        drive.m_HasErrorMask = drive.m_HasGenerator = drive.m_HasMemView = true;
        drive.m_ToolFlags = {1, 2, 1};
        drive.m_ParamReadMode = NvDriveInfo::kReadStream;
        drive.m_Family = FamilyKEL;
    }
    static NvDriveInfo& Asked() { return *g_Drives.GetAt(1); }
    static NvDriveInfo& Current() { return *g_Drives.GetAt(0); }
};

TEST_F(CommandEnable, EachClassByItsRule)
{
    using Change = std::function<void()>;
    const Change none = [] {};
    struct Case {
        const char* name;
        int commandClass;
        int status;
        Change change;
        int expected;
    };
    const Case cases[] = {
        {"parameter view offline", CC_DOC_0, kDisconnected, none, 1},
        {"parameter view connected", CC_DOC_0, kConnected, none, 1},
        {"parameter view without items", CC_DOC_0, kConnected, [] { Asked().ClearItems(); }, 0},
        {"parameter view while connecting", CC_DOC_0, kConnecting, none, 0},
        {"variable view offline", CC_DOC_1, kDisconnected, none, 0},
        {"variable view connected", CC_DOC_1, kConnected, none, 1},
        {"variable view without items", CC_DOC_1, kConnected, [] { Asked().ClearItems(); }, 0},
        {"oscilloscope offline", CC_DOC_2, kDisconnected, none, 1},
        {"oscilloscope without scope", CC_DOC_2, kConnected, [] { Asked().m_HasScope = false; }, 0},
        {"oscilloscope without items", CC_DOC_2, kConnected, [] { Asked().ClearItems(); }, 0},
        {"debugger connected", CC_DOC_3, kConnected, none, 1},
        {"debugger without option", CC_DOC_3, kConnected, [] { Asked().m_HasMcOption = false; }, 0},
        {"debugger offline", CC_DOC_3, kDisconnected, none, 0},
        {"error view: active errors alone", CC_DOC_4, kConnected, [] { Asked().m_HasErrorMask = false; }, 1},
        {"error view: mask alone", CC_DOC_4, kConnected, [] { Asked().m_HasActiveErrors = false; }, 1},
        {"error view: neither page", CC_DOC_4, kConnected,
         [] { Asked().m_HasErrorMask = Asked().m_HasActiveErrors = false; }, 0},
        {"error view offline", CC_DOC_4, kDisconnected, none, 0},
        {"memory view connected", CC_DOC_5, kConnected, [] { Asked().ClearItems(); }, 1},
        {"memory view without it", CC_DOC_5, kConnected, [] { Asked().m_HasMemView = false; }, 0},
        {"table editor, KEL current", CC_DOC_6, kDisconnected, none, 0},
        {"table editor, BEX current", CC_DOC_6, kDisconnected, [] { Current().m_Family = FamilyBEX; }, 1},
        {"table editor, BEXi current", CC_DOC_6, kConnected, [] { Current().m_Family = FamilyBEXi; }, 1},
        {"table editor, HOP current", CC_DOC_6, kConnected, [] { Current().m_Family = FamilyHOP; }, 1},
        {"table editor, WUN current, asked drive PUX", CC_DOC_6, kConnected,
         [] { Current().m_Family = FamilyWUN; Asked().m_Family = FamilyPUX; }, 1},
        {"table editor, asked BEX but current PUX", CC_DOC_6, kConnected,
         [] { Current().m_Family = FamilyPUX; Asked().m_Family = FamilyBEX; }, 0},
        {"table editor while connecting", CC_DOC_6, kConnecting, [] { Current().m_Family = FamilyBEX; }, 0},
        {"axis configuration offline", CC_DOC_7, kDisconnected, none, 1},
        {"axis adjustment without items", CC_DOC_8, kDisconnected, [] { Asked().ClearItems(); }, 0},
        {"cam editor KEL while connecting", CC_DOC_9, kConnecting, none, 1},
        {"cam editor WUN", CC_DOC_9, kDisconnected, [] { Current().m_Family = FamilyWUN; }, 1},
        {"cam editor PUX", CC_DOC_9, kConnected, [] { Current().m_Family = FamilyPUX; }, 0},
        {"cam editor without items", CC_DOC_9, kConnected, [] { Asked().ClearItems(); }, 1},
        {"parameter wizard offline", CC_DOC_10, kDisconnected, none, 1},
        {"configuration wizard connecting", CC_DOC_11, kConnecting, none, 0},
        {"generator at level 1", CC_GENERATOR, kConnected, [] { Asked().m_AccessLevel = 1; }, 1},
        {"generator at level 0", CC_GENERATOR, kConnected, [] { Asked().m_AccessLevel = 0; }, 0},
        {"generator without it", CC_GENERATOR, kConnected, [] { Asked().m_HasGenerator = false; }, 0},
        {"generator without items", CC_GENERATOR, kConnected, [] { Asked().ClearItems(); }, 0},
        {"generator offline", CC_GENERATOR, kDisconnected, none, 0},
        {"analogue outputs at level 0", CC_DAOUTPUT, kConnected, [] { Asked().m_AccessLevel = 0; }, 0},
        {"analogue outputs at level 1", CC_DAOUTPUT, kConnected, [] { Asked().m_AccessLevel = 1; }, 1},
        {"direct access at level 2", CC_DIRECTACCESS, kConnected, [] { Asked().m_AccessLevel = 2; }, 1},
        {"direct access at level 1", CC_DIRECTACCESS, kConnected, [] { Asked().m_AccessLevel = 1; }, 0},
        {"direct access offline", CC_DIRECTACCESS, kDisconnected, none, 0},
        {"watch sheet connected", CC_WATCH, kConnected, none, 1},
        {"watch sheet offline", CC_WATCH, kDisconnected, none, 0},
        {"digital i/o without tool", CC_DIGITALIO, kConnected, [] { Asked().m_ToolFlags[0] = 0; }, 0},
        {"digital i/o with tool", CC_DIGITALIO, kConnected, none, 1},
        {"operation status without tool", CC_OPSTATUS, kConnected, [] { Asked().m_ToolFlags[2] = 0; }, 0},
        {"operation status offline", CC_OPSTATUS, kDisconnected, none, 0},
        {"command bar connected", CC_COMMANDBAR, kConnected, none, 1},
        {"command bar without commands", CC_COMMANDBAR, kConnected, [] { Asked().m_Commands.RemoveAll(); }, 0},
        {"status bar without tool", CC_STATUSBAR, kConnected, [] { Asked().m_ToolFlags[1] = 0; }, 0},
        {"status bar with tool", CC_STATUSBAR, kConnected, none, 1},
        {"hardware dialog connected", CC_HARDSOFT, kConnected, none, 1},
        {"hardware dialog without it", CC_HARDSOFT, kConnected, [] { Asked().m_HasHardSoft = false; }, 0},
        {"file transfer, read mode 1", CC_FILETRANSFER, kConnected,
         [] { Asked().m_ParamReadMode = NvDriveInfo::kReadTable; }, 1},
        {"file transfer, read mode 0", CC_FILETRANSFER, kConnected,
         [] { Asked().m_ParamReadMode = NvDriveInfo::kReadOneByOne; }, 0},
        {"file transfer offline", CC_FILETRANSFER, kDisconnected, none, 0},
        {"boot command offline", CC_DISCONNECTED, kDisconnected, none, 1},
        {"boot command connected", CC_DISCONNECTED, kConnected, none, 0},
        {"offline selection offline", CC_OFFLINE, kDisconnected, none, 1},
        {"offline selection connecting", CC_OFFLINE, kConnecting, none, 0},
        {"online files connected", CC_ONLINE, kConnected, [] { Asked().ClearItems(); }, 1},
        {"online files offline", CC_ONLINE, kDisconnected, none, 0},
        {"default rule connecting", 150, kConnecting, none, 1},
        {"default rule offline", 150, kDisconnected, none, 1},
        {"default rule without items", 150, kConnected, [] { Asked().ClearItems(); }, 0},
        {"default rule, a negative class", -5, kConnected, none, 1},
        {"default rule in boot mode", 150, kBootInProgress, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_ConnStatus = c.status;
        c.change();
        EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, c.commandClass), c.expected);
    }
}

TEST_F(CommandEnable, BootModeLeavesOnlyTheCamEditorOfItsFamilies)
{
    g_ConnStatus = kBootInProgress;
    for (int family : {FamilyKEL, FamilyWUN, FamilyHOP, FamilyPUX, FamilyGRU}) {
        Current().m_Family = family;
        const bool camFamily = family == FamilyKEL || family == FamilyWUN || family == FamilyHOP;
        for (int commandClass : kEveryClass) {
            SCOPED_TRACE("family " + std::to_string(family) + " class " + std::to_string(commandClass));
            EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, commandClass), commandClass == CC_DOC_9 && camFamily);
        }
    }
}

TEST_F(CommandEnable, ADriveIndexOutsideTheArrayOnlyKeepsTheStatusClasses)
{
    for (int status : {kDisconnected, kConnected}) {
        g_ConnStatus = status;
        for (int drive : {-1, 2, 1000}) {
            for (int commandClass : kEveryClass) {
                SCOPED_TRACE("status " + std::to_string(status) + " drive " + std::to_string(drive) + " class " +
                             std::to_string(commandClass));
                int expected = 0;
                if (commandClass == CC_DISCONNECTED || commandClass == CC_OFFLINE)
                    expected = status == kDisconnected;
                if (commandClass == CC_ONLINE)
                    expected = status == kConnected;
                EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(drive, commandClass), expected);
            }
        }
    }
}

TEST_F(CommandEnable, NoCurrentDriveDisablesTheFamilyClasses)
{
    Current().m_Family = FamilyBEX;
    g_Drives.SetCurrentIndex(-1);
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, CC_DOC_6), 0);
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, CC_DOC_9), 0);
}

TEST_F(CommandEnable, ItemsCountAsNotLoadedWhileAReloadRuns)
{
    g_ConnStatus = kConnected;
    g_Reloading = 1;
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, CC_DOC_0), 0);
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, CC_COMMANDBAR), 0);
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, 150), 0);
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, CC_DOC_5), 1) << "needs no items";
    g_Reloading = 0;
    EXPECT_EQ(NvTarvikInfo::IsCommandEnabled(1, CC_DOC_0), 1);
}

}  // namespace
