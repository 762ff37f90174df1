// Profiles: the shipped ones hold what the demo drives need; a profile with
// a wrong key is refused with a message that names the key.
#include "sim/drive/DriveModel.h"
#include "sim/drive/DriveProfile.h"
#include "tests/sim/drive/SimTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using drivesim::DriveProfile;

namespace {

TEST(DriveProfile, TheShippedProfiles)
{
    DriveProfile kel = simtest::Profile("kel-axis");
    EXPECT_EQ(kel.family, FamilyKEL);
    EXPECT_EQ(kel.descriptorFolder, "0602");
    EXPECT_EQ(kel.protocol, drivesim::kProtocolNative);
    EXPECT_EQ(kel.bauds, std::vector<uint32_t>{57600});
    ASSERT_EQ(kel.files.size(), 1u);
    EXPECT_EQ(kel.files[0].name, "1.MOT");

    DriveProfile pux = simtest::Profile("pux");
    EXPECT_EQ(pux.family, FamilyPUX);
    EXPECT_EQ(pux.descriptorFolder, "PUX0602");
    EXPECT_EQ(pux.protocol, drivesim::kProtocolNativeMulti);
    EXPECT_EQ(pux.node, 2);
    EXPECT_EQ(pux.bauds, std::vector<uint32_t>{19200});

    DriveProfile modbus = simtest::Profile("pux-modbus");
    EXPECT_EQ(modbus.protocol, drivesim::kProtocolModbusRtu);
    EXPECT_EQ(modbus.node, 1);
    EXPECT_EQ(drivesim::FramingText(modbus.framing), "8N1");
    EXPECT_EQ(modbus.descriptorFolder, "PUX0602");

    for (const char* name : {"kel-axis", "pux", "pux-modbus"})
        EXPECT_TRUE(simtest::Model(simtest::Profile(name))) << name;
}

TEST(DriveProfile, FaultsAndRunTimesFromTheFile)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("drive.ini",
                                 "[Drive]\nFamily=PUX\nGV2=V06.02\nGP5=0602\n"
                                 "[Link]\nProtocol=3\n"
                                 "[Commands]\nGC1=2500\n"
                                 "[Errors]\nActive=1F4, 8003\n"
                                 "[Faults]\nSilentBauds=9600,19200\nSilentAfterFrames=5\nIgnoreFirstAttempts=-1\n"
                                 "LoseFirstAnswers=2\nCorruptRate=0.25\nCorruptSeed=7\nRefusedNames=GV35, MP1.2\n"
                                 "SlowAnswerMs=40\nDropLinkAfterChunks=3\nFailingCommands=GC4\n");
    std::string error;
    std::optional<DriveProfile> profile = drivesim::LoadDriveProfile(path, &error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->name, "drive");
    EXPECT_EQ(drivesim::FramingText(profile->framing), "7E1") << "Modbus ASCII's default framing";
    EXPECT_EQ(profile->commandTimes.at("GC1"), 2500u);
    EXPECT_EQ(profile->activeErrors, (std::vector<uint16_t>{0x1F4, 0x8003}));
    drivesim::DriveFaults expected;
    expected.silentBauds = {9600, 19200};
    expected.silentAfterFrames = 5;
    expected.ignoreFirstAttempts = -1;
    expected.loseFirstAnswers = 2;
    expected.corruptRate = 0.25;
    expected.corruptSeed = 7;
    expected.refusedNames = {"GV35", "MP1.2"};
    expected.slowAnswerMs = 40;
    expected.dropLinkAfterChunks = 3;
    expected.failingCommands = {"GC4"};
    EXPECT_EQ(profile->faults, expected);
}

struct BadProfile {
    const char* what;
    const char* text;
    const char* named;  // in the message
};

TEST(DriveProfile, WrongValuesAreRefusedByName)
{
    const char* head = "[Drive]\nFamily=KEL\nGV2=V06.02 AXIS\nGP5=0602\n";
    const BadProfile cases[] = {
        {"family", "[Drive]\nFamily=KEX\nGV2=V1\nGP5=0602\n", "Family"},
        {"no identification", "[Drive]\nFamily=KEL\nGP5=0602\n", "GV2"},
        {"folder outside DESCRIP", "[Drive]\nFamily=KEL\nGV2=V1\nGP5=../x\n", "DescriptorFolder"},
        {"drive state", "[Drive]\nFamily=KEL\nGV2=V1\nGP5=0602\nState=4\n", "State"},
        {"start time", "[Drive]\nFamily=KEL\nGV2=V1\nGP5=0602\nStartTime=soon\n", "StartTime"},
        {"protocol", "[Link]\nProtocol=7\n", "Protocol"},
        {"node", "[Link]\nNode=255\n", "Node"},
        {"baud rate", "[Link]\nBauds=9600,fast\n", "Bauds"},
        {"framing", "[Link]\nFraming=9N1\n", "Framing"},
        {"three codes", "[Access]\nCodes=1,2,3\n", "Codes"},
        {"level", "[Access]\nLevel=4\n", "Level"},
        {"missing local file", "[Files]\n1.MOT=nothere.mot\n", "1.MOT"},
        {"domain", "[Domains]\nS17=zz,10\n", "S17"},
        {"run time", "[Commands]\nGC1=soon\n", "GC1"},
        {"error code", "[Errors]\nActive=12345\n", "Active"},
        {"unknown fault", "[Faults]\nSilentSometimes=1\n", "SilentSometimes"},
        {"fault value", "[Faults]\nCorruptRate=2\n", "CorruptRate"},
    };
    testsupport::TempDir dir;
    for (const BadProfile& c : cases) {
        std::string text = std::string(c.text).starts_with("[Drive]") ? c.text : std::string(head) + c.text;
        std::string error;
        EXPECT_FALSE(drivesim::LoadDriveProfile(dir.Write("bad.ini", text), &error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(drivesim::LoadDriveProfile(dir / "none.ini", &error));
    EXPECT_NE(error.find("none.ini"), std::string::npos);
}

struct BadStart {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
};

// Values that the drive's items cannot hold stop the drive from loading.
TEST(DriveProfile, StartValuesMustSuitTheirItems)
{
    const BadStart cases[] = {
        {"out of range", "Values", "PP76", "300"},
        {"no number", "Values", "PP76", "many"},
        {"a set the item lacks", "Values", "PP76.2", "1"},
        {"a file the drive does not keep", "Files", "1.EXE", "x.bin"},
    };
    testsupport::TempDir dir;
    dir.Write("x.bin", "x");
    for (const BadStart& c : cases) {
        DriveProfile profile = simtest::Profile("kel-axis");
        if (std::string(c.section) == "Values")
            profile.values.emplace_back(c.key, c.value);
        else
            profile.files.push_back(drivesim::DriveFile{c.key, c.value});
        drivesim::DriveModel::LoadResult loaded = drivesim::DriveModel::Load(profile);
        EXPECT_FALSE(loaded.model) << c.what;
        EXPECT_NE(loaded.error.find(c.key), std::string::npos) << c.what << ": " << loaded.error;
    }
    // The version folder is there but empty: the error names the files.
    dir.MakeFolder("DESCRIP/0602");
    DriveProfile profile = simtest::Profile("kel-axis");
    profile.dataFolder = dir.Path();
    drivesim::DriveModel::LoadResult loaded = drivesim::DriveModel::Load(profile);
    EXPECT_FALSE(loaded.model);
    EXPECT_NE(loaded.error.find("PAR.DSC"), std::string::npos) << loaded.error;
}

TEST(DriveProfile, FramingTexts)
{
    struct Case {
        const char* text;
        bool valid;
        int dataBits;
        serial::Parity parity;
        int stopBits;
    };
    const Case cases[] = {
        {"8N1", true, 8, serial::Parity::None, 1},
        {"7e1", true, 7, serial::Parity::Even, 1},
        {" 8O2 ", true, 8, serial::Parity::Odd, 2},
        {"8N3", false, 0, serial::Parity::None, 0},
        {"6N1", false, 0, serial::Parity::None, 0},
        {"8X1", false, 0, serial::Parity::None, 0},
        {"8N", false, 0, serial::Parity::None, 0},
    };
    for (const Case& c : cases) {
        std::optional<serial::SerialSettings> settings = drivesim::ParseFraming(c.text);
        ASSERT_EQ(settings.has_value(), c.valid) << c.text;
        if (!settings)
            continue;
        EXPECT_EQ(settings->dataBits, c.dataBits) << c.text;
        EXPECT_EQ(settings->parity, c.parity) << c.text;
        EXPECT_EQ(settings->stopBits, c.stopBits) << c.text;
    }
}

}  // namespace
