// The rules of a boot run: the speed search, what the drive's answers mean,
// the file names, the memory range's addresses, the checks of the loader
// and the image, the operation at level BASIC and the engine's request.
#include "setup/boot/rules/BootRunRules.h"

#include "setup/boot/rules/BootDialogTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace boot;

TEST(BootRunRules, SpeedSearchOrder)
{
    struct Case {
        int link;
        std::vector<int> order;
    };
    const Case cases[] = {
        {57600, {57600, 115200, 256000, 9600, 19200, 38400}},
        {4800, {9600, 19200, 38400, 57600, 115200, 256000}},
        {9600, {9600, 19200, 38400, 57600, 115200, 256000}},
        {256000, {256000, 9600, 19200, 38400, 57600, 115200}},
        {0, {9600, 19200, 38400, 57600, 115200, 256000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeedSearchOrder(c.link), c.order) << c.link;
}

TEST(BootRunRules, DriveTypeAndTableFile)
{
    EXPECT_EQ(DriveTypeOfIdentification("V06.02 AXIS"), 1);
    EXPECT_EQ(DriveTypeOfIdentification("V06.50 SPINDLE"), 2);
    EXPECT_EQ(DriveTypeOfIdentification("V06.50 SPINDLE AXIS"), 1);
    EXPECT_EQ(DriveTypeOfIdentification("V06.50 spindle"), 1);
    EXPECT_EQ(DriveTypeOfIdentification(""), 1);
    EXPECT_STREQ(ParameterTableFile(302), "MX1");
    EXPECT_STREQ(ParameterTableFile(303), "1.PAR");
    EXPECT_STREQ(ParameterTableFile(0), "MX1");
}

TEST(BootRunRules, MotorFileNames)
{
    // Spindle drives: the fixed file below 610 and from 701 to 798.
    struct Version {
        int number;
        bool fixed;
    };
    const Version versions[] = {{609, true}, {610, false}, {650, false}, {700, false}, {701, true},
                                {750, true}, {798, true},  {799, false}};
    for (const Version& v : versions)
        EXPECT_EQ(SpindleTakesFixedMotorFile(v.number), v.fixed) << v.number;

    struct Case {
        const char* gv9;
        const char* pattern;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"ABC.123-X", kAxisCataloguePattern, "MQB_MQA_123.MOT"},
        {"DQ.25-4", kSpindleCataloguePattern, "DQ3_LHT_DQ5_DW2_25.MOT"},
        {"A. 7x-", kAxisCataloguePattern, "MQB_MQA_7.MOT"},  // "%d" skips blanks and stops at a non-digit
        {"A.-3-", kAxisCataloguePattern, std::nullopt},     // the first '-' ends the number before it starts
        {"ABC-123.X", kAxisCataloguePattern, std::nullopt},  // '-' before '.'
        {"ABC.X-1", kAxisCataloguePattern, std::nullopt},   // no number after '.'
        {"ABC.123", kAxisCataloguePattern, std::nullopt},   // no '-'
        {"ABC-123", kAxisCataloguePattern, std::nullopt},   // no '.'
        {"", kAxisCataloguePattern, std::nullopt},
        {"A.99999999999-", kAxisCataloguePattern, "MQB_MQA_2147483647.MOT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogueMotorFile(c.gv9, c.pattern), c.name) << c.gv9;
}

TEST(BootRunRules, ParseAddress)
{
    struct Case {
        const char* text;
        uint32_t address;
    };
    const Case cases[] = {
        {"0x100", 0x100},      {"0X10", 0x10},        {"255", 255},           {"abc", 0},
        {"", 0},               {"0x", 0},             {"0xZZ", 0},            {" 0x10", 0},  // "%lu" reads the 0
        {"0x1fFfF", 0x1FFFF},  {"  42 kB", 42},       {"4294967295", 0xFFFFFFFF},
        {"4294967296", 0xFFFFFFFF}, {"0x123456789", 0xFFFFFFFF}, {"-1", 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAddress(c.text), c.address) << '"' << c.text << '"';
}

TEST(BootRunRules, LoaderAndImageChecks)
{
    struct Loader {
        uint32_t version;
        int hlox2;
        int refusal;
    };
    const Loader loaders[] = {
        {1, 0, 0}, {2, 0, 0}, {5, 0, 0}, {17, 1, 0},
        {1, 1, kStringLoaderNotHlox2}, {5, 1, kStringLoaderNotHlox2},
        {17, 0, kStringLoaderNeedsHlox2},
        {3, 0, kStringUnknownLoader}, {0, 1, kStringUnknownLoader},
    };
    for (const Loader& l : loaders)
        EXPECT_EQ(LoaderRefusal(l.version, l.hlox2), l.refusal) << l.version << " " << l.hlox2;
    EXPECT_EQ(LoaderRefusalText(kStringUnknownLoader, "Unknown", 0x2A), "Unknown. (0x2a)");
    EXPECT_EQ(LoaderRefusalText(kStringLoaderNeedsHlox2, "Needs", 17), "Needs");

    struct Image {
        int type;
        uint32_t loader;
        int refusal;
    };
    const Image images[] = {
        {16, 1, 0}, {16, 5, 0}, {16, 17, kStringImageNeedsLoader}, {17, 17, 0},
        {17, 2, kStringImageNeedsHlox2}, {0, 17, 0}, {0, 1, 0},
    };
    for (const Image& i : images)
        EXPECT_EQ(ImageTypeRefusal(i.type, i.loader), i.refusal) << i.type << " " << i.loader;

    struct Version {
        int image;
        uint32_t loader;
        VersionCheck check;
    };
    const Version versions[] = {
        {0x303, 1, VersionCheck::TooOld},     {0, 1, VersionCheck::TooOld},
        {0x304, 1, VersionCheck::Passed},     {0x4FF, 1, VersionCheck::Passed},
        {0x4FF, 2, VersionCheck::WrongFamily}, {0x500, 2, VersionCheck::Passed},
        {0xA00, 2, VersionCheck::Passed},     {0xA00, 5, VersionCheck::WrongFamily},
        {0xA01, 5, VersionCheck::Passed},     {0x805, 1, VersionCheck::WrongFamily},
    };
    for (const Version& v : versions)
        EXPECT_EQ(CheckImageVersion(v.image, v.loader), v.check) << std::hex << v.image << " " << v.loader;

    // ChkTest relaxes the checks only for an image that carries no version.
    EXPECT_TRUE(VersionChecksApply(1, 0, 0));
    EXPECT_FALSE(VersionChecksApply(1, 1, 0));
    EXPECT_TRUE(VersionChecksApply(1, 1, 0x805));
    EXPECT_FALSE(VersionChecksApply(17, 0, 0x805));
    EXPECT_EQ(TooOldText("Too old: ", "Image: ", 0x2ab), "Too old: 304\nImage: 2AB");
}

TEST(BootRunRules, OperationAtLevelBasic)
{
    struct Case {
        uint32_t loader, type;
        std::optional<int> operation;
    };
    const Case cases[] = {
        {17, 2, 1}, {17, 0, 1},   // HLox2 programs module 1 whatever the type
        {2, 2, 2},  {1, 1, 1},
        {2, 0, std::nullopt},     // the user chooses
        {2, 7, std::nullopt},     // a type byte that means nothing is not an operation
    };
    for (const Case& c : cases)
        EXPECT_EQ(BasicOperation(c.loader, c.type), c.operation) << c.loader << " " << c.type;
    EXPECT_EQ(OperationOfDriveTypeChoice(0), 2);  // "asincrono"
    EXPECT_EQ(OperationOfDriveTypeChoice(1), 1);  // "sincrono"
}

TEST(BootRunRules, SynchronisationFlags)
{
    struct Case {
        int level, operation, ramTest, deviceCheck;
    };
    const Case cases[] = {
        {0, 0, 1, 0}, {0, 1, 1, 1}, {1, 1, 1, 1}, {1, 3, 0, 1}, {1, 4, 0, 1}, {1, 5, 0, 0},
        {2, 6, 1, 1}, {2, 7, 1, 1}, {2, 8, 0, 0}, {2, 9, 1, 1},
    };
    for (const Case& c : cases) {
        const SyncFlags flags = SyncFlagsFor(c.level, c.operation);
        EXPECT_EQ(flags.ramTest, c.ramTest) << c.level << " " << c.operation;
        EXPECT_EQ(flags.deviceCheck, c.deviceCheck) << c.level << " " << c.operation;
    }
}

TEST(BootRunRules, EngineRequest)
{
    BootDeviceInfo_st device;
    device.loaderVersion = 2;
    device.firmwareVersion = 0x0602;
    ImageAnalysis_st analysis;
    analysis.imageVersion = 0x0805;
    struct Case {
        const char* name;
        int operation;
        uint32_t loader;
        int chkTest;
        uint32_t imageVersion, loaderType;
        int programming;
        uint8_t checksumTest;
        uint32_t from, to;
    };
    const Case cases[] = {
        {"Program", 1, 2, 0, 0x805, 2, 1, 0, 0, 0},
        {"ProgramChkTest", 7, 2, 1, 0x805, 2, 1, 1, 0, 0},
        {"Erase", 3, 2, 0, 0x401, 2, 0, 0, 0, 0},
        {"ReadMemory", 5, 2, 0, 0x401, 2, 0, 0, 0x10, 0xFF},
        {"Modules", 8, 2, 0, 0x401, 2, 0, 0, 0, 0},
        {"ChecksumTest", 9, 2, 0, 0x805, 2, 1, 1, 0, 0},
        {"Hlox2", 1, 17, 0, 0x800, 2, 1, 0, 0, 0},
        {"Hlox2ChecksumTest", 9, 17, 0, 0, 2, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.loaderVersion = c.loader;
        const BootProgRequest_st request = MakeRequest(c.operation, device, analysis, 0x10, 0xFF, c.chkTest);
        EXPECT_EQ(request.operation, c.operation);
        EXPECT_EQ(request.imageVersion, c.imageVersion);
        EXPECT_EQ(request.loaderType, c.loaderType);
        EXPECT_EQ(request.driveFirmwareVersion, 0x0602u);
        EXPECT_EQ(request.programming, c.programming);
        EXPECT_EQ(request.checksumTest, c.checksumTest);
        EXPECT_EQ(request.fromAddress, c.from);
        EXPECT_EQ(request.toAddress, c.to);
    }
}

TEST(BootRunRules, Texts)
{
    BootDeviceInfo_st device;
    device.loaderVersion = 2;
    device.firmwareVersion = 0x6a2;
    device.driveType = 2;
    device.ramTestResult = 0x8005;
    device.deviceCodeLow = 0x20;
    device.deviceCodeHigh = 0x1F;
    device.manufacturerCodeLow = 1;
    device.manufacturerCodeHigh = 0xAB;
    EXPECT_EQ(IdentificationSummary(device),
              "Version Purix\t\t2\r\n"
              "Version Soft Drive\t\t6a2 Spindle\r\n\r\n"
              "Ram Test ERROR:\t\tb0 b2 b15 \r\n\r\n"
              "Device Code Low\t\t0x20\r\nDevice Code High\t\t0x1f\r\n"
              "Device Manufacturer Low\t0x1\r\nDevice Manufacturer High\t0xab\r\n");
    device.driveType = 9;
    device.ramTestResult = 0;
    const std::string text = IdentificationSummary(device);
    EXPECT_NE(text.find("6a2 Unknown type\r\n\r\nRam Test\t\t\tOK\r\n\r\n"), std::string::npos);

    EXPECT_EQ(SpeedSearchText("Looking at ", 19200), "Looking at 19200 bps");
    EXPECT_EQ(CountdownText("Starts in ", 7), "Starts in 7 [s]");
    EXPECT_EQ(LanguageIndexOf("CASTELLANO"), 0);
    EXPECT_EQ(LanguageIndexOf("EUSKERA"), 2);
    EXPECT_EQ(LanguageIndexOf("ENGLISH"), 1);
    EXPECT_EQ(LanguageIndexOf("castellano"), 1);
    EXPECT_EQ(FolderOfPath("/a/b/modulos.cfg"), "/a/b/");
    EXPECT_EQ(FolderOfPath("C:\\x\\hlox2.cfg"), "C:\\x\\");
    EXPECT_EQ(FolderOfPath("modulos.cfg"), "");
}

}  // namespace
