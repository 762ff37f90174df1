// The drive's files: the parameter table made from its values and read by
// the program's own parameter-table import, the positioning table file, and
// the files it keeps by name.
#include "platform/win/numbers.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

using drivesim::DriveModel;
using drivesim::Status;

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

TEST(DriveFiles, ListedInTheDrivesOrderAndFoundByPattern)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    using Names = std::vector<std::string>;
    EXPECT_EQ(model->ListFiles("*.*"), (Names{"1.PAR", "1.BEX", "1.MOT"}));
    EXPECT_EQ(model->ListFiles("*.mot"), (Names{"1.MOT"}));
    EXPECT_EQ(model->ListFiles("1.par"), (Names{"1.PAR"}));
    EXPECT_EQ(model->ListFiles("*.MCC"), Names{});
    std::optional<drivesim::DriveFile> motor = model->FindFile("*.MOT");
    ASSERT_TRUE(motor);
    EXPECT_EQ(motor->name, "1.MOT");
    EXPECT_NE(motor->bytes.find("#MOT_MQA22.30A.I0.100 "), std::string::npos);
    EXPECT_FALSE(model->FindFile("*.CAM"));
}

class ParameterTable : public ::testing::TestWithParam<const char*> {};

// 1.PAR, imported line by line with the program's own reader, gives the
// program every value the drive holds, set by set.
TEST_P(ParameterTable, RoundTripsThroughTheProgramsImport)
{
    drivesim::DriveProfile profile = simtest::Profile(GetParam());
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Write("PP76", "194"), Status::Done);
    ASSERT_EQ(model->Write("MP1", "MQA14.40A.I0.100"), Status::Done);
    ASSERT_EQ(model->Write("CP20.3", "777"), Status::Done);

    std::optional<drivesim::DriveFile> file = model->FindFile("1.PAR");
    ASSERT_TRUE(file);
    std::vector<std::string> lines = SplitLines(file->bytes);
    std::unique_ptr<NvDriveInfo> program = simtest::ProgramSideDrive(profile);
    CGroupList& groups = program->m_Groups;
    int emptyLines = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            ++emptyLines;
            continue;
        }
        EXPECT_TRUE(groups.SetParameterFromLine(line, 0)) << line;
    }
    EXPECT_EQ(emptyLines, groups.GetGroupCount()) << "an empty line after each group";

    int compared = 0;
    for (int g = 0; g < groups.GetGroupCount(); ++g) {
        const CGrupo* group = groups.GetGroupAt(g);
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i) {
            for (int set = 0; set < (p->HasSets() ? 8 : 1); ++set) {
                std::string name = p->GetMnemonic(group->GetLetter(), set);
                std::string driveValue;
                ASSERT_EQ(model->Read(name, driveValue), Status::Done) << name;
                std::string programValue = p->GetValueText(false, set);
                if (p->GetDataType() == 0) {
                    // The drive shows GP5 with its four digits, "0602".
                    EXPECT_EQ(win::ParseInt64(programValue), win::ParseInt64(driveValue)) << name;
                } else {
                    EXPECT_EQ(programValue, driveValue) << name;
                }
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 150);
    EXPECT_EQ(groups.FindItem("CP20")->GetValueText(false, 3), "777");
    EXPECT_EQ(groups.FindItem("CP20")->GetValueText(false, 2), "0");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ParameterTable, ::testing::Values("kel-axis", "pux"));

TEST(DriveFiles, AWrittenParameterTableSetsWhatTheDriveTakes)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    std::string table =
        "; a table from the program\r\n"
        "PP76 194\r\n"
        "MP1.2 MQA14.40A.I0.100\r\n"
        "GP5 0700\r\n"  // read-only: skipped
        "AP1 99999\r\n"  // out of range: skipped
        "ZP1 4\r\n"  // no such parameter
        "PP76.3 1\r\n"  // no such set
        "\r\n"
        "CP20.4 321\n";
    EXPECT_EQ(model->StoreFile("1.PAR", table), Status::Done);
    std::string value;
    model->Read("PP76", value);
    EXPECT_EQ(value, "194");
    model->Read("MP1.2", value);
    EXPECT_EQ(value, "MQA14.40A.I0.100");
    model->Read("GP5", value);
    EXPECT_EQ(value, "0602");
    model->Read("AP1", value);
    EXPECT_EQ(value, "3");
    model->Read("CP20.4", value);
    EXPECT_EQ(value, "321");
    EXPECT_EQ(model->ListFiles("*.PAR").size(), 1u);
}

drivesim::BlockWords Block(std::initializer_list<uint16_t> words)
{
    drivesim::BlockWords block{};
    std::copy(words.begin(), words.end(), block.begin());
    return block;
}

TEST(PositionTableFile, TheDrivesLineHoldsBlocksZeroToFifteen)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("pux"));
    ASSERT_TRUE(model);
    // Position 98304 is high word 1, low word 0x8000; velocity 1000; -1.
    model->SetTableBlock(0, Block({0, 1, 1, 0x8000, 0, 1000, 0x0101, 2, 0, 5, 1, 254}));
    model->SetTableBlock(15, Block({0, 2, 0xFFFF, 0xFFFF}));
    model->SetTableBlock(16, Block({0, 3, 0, 7}));  // not in the file
    std::optional<drivesim::DriveFile> file = model->FindFile("*.BEX");
    ASSERT_TRUE(file);
    const std::string& text = file->bytes;
    EXPECT_EQ(text.rfind("PARA[16] 0 0 0 0 0 0 1 98304 1000 16842754 5 65790 0 0 ", 0), 0u) << text;
    EXPECT_NE(text.find(" 2 -1 0 0 0 0 0 0 #\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";

    std::unique_ptr<DriveModel> other = simtest::Model(simtest::Profile("pux"));
    ASSERT_TRUE(other);
    ASSERT_EQ(other->StoreFile("1.BEX", text), Status::Done);
    for (int block = 0; block < 16; ++block)
        EXPECT_EQ(other->GetTableBlock(block), model->GetTableBlock(block)) << block;
    EXPECT_EQ(other->GetTableBlock(16), drivesim::BlockWords{});
}

struct BexCase {
    const char* name;
    const char* text;
    Status status;
    uint16_t block1Word3;  // word 3 of block 1 afterwards (starts at 9)
};

TEST(PositionTableFile, WrittenFilesFillBlocksOrAreRefusedWhole)
{
    const BexCase cases[] = {
        {"two blocks", "x\nPARA[2] 0 0 0 0 0 0 1 2 3 4 5 6 0 0 7 8 9 10 11 12 0 0 #\n", Status::Done, 8},
        {"an incomplete block is ignored", "PARA[2] 0 0 0 0 0 0 1 2 3 4 5 6 0 0 7 8\n", Status::Done, 9},
        {"the count is no number", "PARA[x] 0 0 0 0 0 0 1 2 3 4 5 6 0 0 7 8 9 10 11 12 0 0\n", Status::FileRefused, 9},
        {"a token is no number", "PARA[2] 0 0 0 0 0 0 1 2 3 4 5 6 0 0 7 8 9 1O 11 12 0 0\n", Status::FileRefused, 9},
        {"past 32 bits", "PARA[2] 0 0 0 0 0 0 1 2 3 4 5 6 0 0 7 4294967296 9 10 11 12 0 0\n", Status::FileRefused, 9},
        {"no table line", "PARA 2\n", Status::FileRefused, 9},
        {"data after '#' are none", "PARA[2] 0 0 0 0 0 0 1 2 3 4 5 6 0 0 # 7 8 9 10 11 12 0 0\n", Status::Done, 9},
    };
    for (const BexCase& c : cases) {
        std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("pux"));
        ASSERT_TRUE(model);
        model->SetTableBlock(1, Block({0, 0, 0, 9}));
        EXPECT_EQ(model->StoreFile("1.BEX", c.text), c.status) << c.name;
        EXPECT_EQ(model->GetTableBlock(1)[3], c.block1Word3) << c.name;
    }
}

TEST(PositionTableFile, BlocksPastTheTableAreIgnored)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("pux"));
    ASSERT_TRUE(model);
    std::string text = "PARA[130] 0 0 0 0 0 0";
    for (int block = 0; block < 130; ++block)
        text += " " + win::FormatInt(block) + " 0 0 0 0 0 0 0";
    ASSERT_EQ(model->StoreFile("1.BEX", text + " #\r\n"), Status::Done);
    EXPECT_EQ(model->GetTableBlock(127)[1], 127);
    EXPECT_EQ(model->GetTableBlock(128), drivesim::BlockWords{});
}

struct StoreCase {
    const char* name;
    Status status;
};

TEST(DriveFiles, KeepsFilesOfItsTypesByPlainNames)
{
    const StoreCase cases[] = {
        {"2.MOT", Status::Done},
        {"AXIS_1.cfg", Status::Done},
        {"x.EXE", Status::FileRefused},
        {"*.MOT", Status::FileRefused},
        {"../1.MOT", Status::FileRefused},
        {"1", Status::FileRefused},
        {".MOT", Status::FileRefused},
        {"a b.MOT", Status::FileRefused},
        {"", Status::FileRefused},
        {"1.MOTX", Status::FileRefused},
    };
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    for (const StoreCase& c : cases)
        EXPECT_EQ(model->StoreFile(c.name, "content"), c.status) << c.name;
    EXPECT_EQ(model->StoreFile("3.MOT", std::string(drivesim::kMaxDriveFileBytes + 1, 'x')), Status::FileRefused);

    // A name already kept, in another case, is replaced.
    ASSERT_EQ(model->StoreFile("1.mot", "new motor"), Status::Done);
    EXPECT_EQ(model->ListFiles("1.MOT").size(), 1u);
    EXPECT_EQ(model->FindFile("1.MOT")->bytes, "new motor");
}

TEST(DriveFiles, ADriveWithoutAPositioningTableKeepsNoBex)
{
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.positionTable = false;
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ListFiles("*.BEX").size(), 0u);
    EXPECT_EQ(model->StoreFile("1.BEX", "PARA[0] 0 0 0 0 0 0 #\n"), Status::FileRefused);
}

}  // namespace
