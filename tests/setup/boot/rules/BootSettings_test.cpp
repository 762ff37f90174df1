// Sections BOOT and BOOTPUX of the settings file, and the argument vectors
// of the outside programs.
#include "setup/boot/rules/BootCommands.h"
#include "setup/boot/rules/BootSettings.h"

#include "platform/win/paths.h"
#include "platform/win/profile.h"
#include "setup/core/BootToolSettings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace boot;

TEST(BootSections, BootSectionReadAndWritten)
{
    testsupport::TempDir dir;
    const std::string file = dir.Write("Tarvik.ini", "[USER]\r\nLanguage=ENGLISH\r\n");
    // Missing keys give the defaults.
    EXPECT_EQ(ReadBootSettings(file), BootSettings{});

    dir.Write("Tarvik.ini",
              "; kept\r\n[USER]\r\nLanguage=ENGLISH\r\n[BOOT]\r\nPort=4\r\nBaudRate=115200\r\nSaveTab=0\r\n"
              "WriteTab=x\r\nWriteMot=0\r\nVersionFolder=/srv/firmware/V0805 axis/\r\nFlashTest=1\r\nChkTest=1\r\n");
    BootSettings read = ReadBootSettings(file);
    EXPECT_EQ(read.port, 4);
    EXPECT_EQ(read.baudRate, 115200);
    EXPECT_EQ(read.saveTab, 0);
    EXPECT_EQ(read.writeTab, 1);  // not a number: the default
    EXPECT_EQ(read.writeMot, 0);
    EXPECT_EQ(read.versionFolder, "/srv/firmware/V0805 axis/");
    EXPECT_EQ(read.flashTest, 1);
    EXPECT_EQ(read.chkTest, 1);

    read.port = 7;
    read.saveTab = 1;
    read.versionFolder = std::string(300, 'f') + "/";  // a long folder is kept whole
    read.flashTest = 0;
    read.chkTest = 0;
    ASSERT_TRUE(WriteBootSettings(read, file));
    const BootSettings again = ReadBootSettings(file);
    EXPECT_EQ(again.port, 7);
    EXPECT_EQ(again.saveTab, 1);
    EXPECT_EQ(again.writeTab, 1);
    EXPECT_EQ(again.versionFolder, read.versionFolder);
    // FlashTest and ChkTest are the file's own, never written.
    EXPECT_EQ(again.flashTest, 1);
    EXPECT_EQ(again.chkTest, 1);
    const std::string text = dir.Read("Tarvik.ini");
    EXPECT_NE(text.find("; kept\r\n[USER]\r\nLanguage=ENGLISH\r\n"), std::string::npos);
    EXPECT_NE(text.find("WriteTab=1\r\n"), std::string::npos);

    // A folder that the file cannot hold is refused and the file stays whole.
    BootSettings broken = again;
    broken.versionFolder = "/a\nPort=9";
    EXPECT_FALSE(WriteBootSettings(broken, file));
    EXPECT_EQ(ReadBootSettings(file).port, 7);
}

TEST(BootSections, BootPuxKeysPerBootType)
{
    struct Case {
        const char* name;
        const char* section;
        int bootType;
        std::string fileToLoad;
    };
    const std::string both = "[BOOTPUX]\r\nMotorTable=/m/table.txt\r\nFileToLoad=/any.out\r\n"
                             "FileToLoad_PUXi=/puxi.out\r\nFileToLoad_BEXi=/bexi.out\r\n";
    const std::string common = "[BOOTPUX]\r\nMotorTable=/m/table.txt\r\nFileToLoad=/any.out\r\n";
    const Case cases[] = {
        {"PuxiKey", both.c_str(), kBootTypePuxi, "/puxi.out"},
        {"BexiKey", both.c_str(), kBootTypeBexi, "/bexi.out"},
        {"BexiKeyMissing", common.c_str(), kBootTypeBexi, ""},
        {"PuxiKeyMissing", common.c_str(), kBootTypePuxi, ""},
        {"NoOwnKey", common.c_str(), 0, "/any.out"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Write("Tarvik.ini", c.section);
        const BootPuxSettings read = ReadBootPuxSettings(file, c.bootType);
        EXPECT_EQ(read.fileToLoad, c.fileToLoad);
        EXPECT_EQ(read.motorTable, "/m/table.txt");
    }

    // Written: MotorTable, FileToLoad and the type's own key only.
    const std::string file = dir.Write("Tarvik.ini", common);
    BootPuxSettings settings;
    settings.motorTable = "/new/table.txt";
    settings.fileToLoad = "/fw/my file & \"quoted\".out";
    ASSERT_TRUE(WriteBootPuxSettings(settings, file, kBootTypeBexi));
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad_BEXi", "-", file), settings.fileToLoad);
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad_PUXi", "-", file), "-");
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad", "-", file), settings.fileToLoad);
    EXPECT_EQ(ReadBootPuxSettings(file, kBootTypeBexi), (BootPuxSettings{"", "/new/table.txt", settings.fileToLoad}));
    EXPECT_EQ(FileToLoadKey(7), nullptr);
}

TEST(BootCommands, ArgumentVectors)
{
    const std::string file = "/home/tech/fw 2/it's \"new\" & $HOME; rm -rf.out";
    EXPECT_EQ(HexConversionCommand("/opt/tools/hex2000", file),
              (std::vector<std::string>{"/opt/tools/hex2000", "-romwidth", "16", "-memwidth", "16", "-i", "-o",
                                        "tmp.hex", file}));
    EXPECT_EQ(ProgrammerCommand("/opt/c2 prog/c2prog"), (std::vector<std::string>{"/opt/c2 prog/c2prog"}));
    EXPECT_EQ(LogicLoaderCommand("/opt/pld loader/load"), (std::vector<std::string>{"/opt/pld loader/load"}));
    EXPECT_EQ(LogicLoaderFolder("/opt/pld loader/load"), "/opt/pld loader/");
}

}  // namespace

namespace {

TEST(BootToolSettings, PathsOfTheOutsidePrograms)
{
    testsupport::TempDir home;
    win::SetProgramFolder(home.Path());
    home.MakeFolder("Config");
    const std::string ini = home / "Config/Tarvik.ini";
    // Missing settings: the defaults below the program folder.
    EXPECT_EQ(FlashProgrammerPath(), home / "C2oooProg/c2prog.exe");
    EXPECT_EQ(HexUtilityPath(), home / "C2oooProg/hex2000.exe");
    EXPECT_EQ(BootToolsFolder(), home / "C2oooProg");
    struct Case {
        const char* setting;
        std::string path;
    };
    const Case cases[] = {
        {"/opt/ti/bin/hex2000", "/opt/ti/bin/hex2000"},
        {"tools\\hex util", home / "tools/hex util"},
        {"", home / "C2oooProg/hex2000.exe"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(win::WritePrivateProfileString(kBootToolsSection, kHexUtilityPathKey, c.setting, ini));
        EXPECT_EQ(HexUtilityPath(), c.path) << c.setting;
    }
    win::SetProgramFolder("");
}

}  // namespace
