// Cam profiles and their two files: interpolation, the profile check, the
// project and cam-file formats read back as written, refused files, and a
// write that fails keeping the old file.
#include "platform/camedit/CamProfile.h"

#include "platform/win/textfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace camedit;

CamProfile Ramp(Interpolation kind = Interpolation::Linear)
{
    return {kind, {{0, 0}, {90, 10}, {180, 10}, {360, -2.5}}};
}

TEST(CamProfile, SlaveBetweenAndOutsideThePoints)
{
    const CamProfile linear = Ramp();
    EXPECT_DOUBLE_EQ(SlaveAt(linear, 45), 5);
    EXPECT_DOUBLE_EQ(SlaveAt(linear, 135), 10);
    EXPECT_DOUBLE_EQ(SlaveAt(linear, -10), 0);
    EXPECT_DOUBLE_EQ(SlaveAt(linear, 400), -2.5);
    const CamProfile smooth = Ramp(Interpolation::Smooth);
    EXPECT_DOUBLE_EQ(SlaveAt(smooth, 45), 5);
    EXPECT_NEAR(SlaveAt(smooth, 22.5), 10 * (1 - std::cos(3.14159265358979 / 4)) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(SlaveAt(CamProfile{}, 5), 0);
}

TEST(CamProfile, Check)
{
    EXPECT_EQ(CheckProfile(Ramp()), ProfileFault::None);
    EXPECT_EQ(CheckProfile({Interpolation::Linear, {{0, 0}}}), ProfileFault::TooFewPoints);
    EXPECT_EQ(CheckProfile({Interpolation::Linear, {{0, 0}, {0, 1}}}), ProfileFault::MastersNotRising);
    EXPECT_EQ(CheckProfile({Interpolation::Linear, {{0, 0}, {NAN, 1}}}), ProfileFault::NotFinite);
    CamProfile big;
    for (size_t i = 0; i <= kMaxPoints; ++i)
        big.points.push_back({static_cast<double>(i), 0});
    EXPECT_EQ(CheckProfile(big), ProfileFault::TooManyPoints);
}

TEST(CamProject, ReadsBackAsWritten)
{
    for (const CamProfile& profile : {Ramp(), Ramp(Interpolation::Smooth), CamProfile{},
                                      CamProfile{Interpolation::Linear, {{0.1, 1e-7}, {1e6, -0.3333333333333333}}}}) {
        const std::string text = WriteProject(profile);
        EXPECT_EQ(ReadProject(text), profile) << text;
    }
    EXPECT_EQ(WriteProject(Ramp()), "CPJ 1\r\nINTERPOLATION LINEAR\r\nPOINT 0 0\r\nPOINT 90 10\r\nPOINT 180 10\r\nPOINT 360 -2.5\r\n");
}

struct BadFile {
    const char* name;
    const char* text;
    int line;
};

class RefusedProjects : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedProjects, NamedByLine)
{
    ReadError error;
    EXPECT_FALSE(ReadProject(GetParam().text, &error).has_value());
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_FALSE(error.what.empty());
}

const BadFile kBadProjects[] = {
    {"Empty", "", 0},
    {"NoHeader", "POINT 1 2\n", 1},
    {"OtherVersion", "CPJ 2\n", 1},
    {"UnknownInterpolation", "CPJ 1\nINTERPOLATION CUBIC\n", 2},
    {"TwoInterpolations", "CPJ 1\nINTERPOLATION LINEAR\nINTERPOLATION SMOOTH\n", 3},
    {"PointNotANumber", "CPJ 1\n; note\n\nPOINT 1 x\n", 4},
    {"PointInfinite", "CPJ 1\nPOINT inf 1\n", 2},
    {"PointShort", "CPJ 1\nPOINT 1\n", 2},
    {"UnknownLine", "CPJ 1\nSPEED 4\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedProjects, testing::ValuesIn(kBadProjects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CamProject, CommentsBlankLinesAndLineEndsAreTaken)
{
    const auto profile = ReadProject("; made by hand\r\nCPJ 1\r\n\r\n  POINT 1 2\nPOINT 3 4");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->points, (std::vector<CamPoint>{{1, 2}, {3, 4}}));
}

TEST(CamFile, ReadsBackAsWritten)
{
    const std::vector<CamEntry> cams = {{1024, Ramp()}, {7, Ramp(Interpolation::Smooth)}, {0, CamProfile{}}};
    const std::string text = WriteCamFile(cams);
    EXPECT_EQ(ReadCamFile(text), cams);
    EXPECT_EQ(ReadCamFile(WriteCamFile({})), std::vector<CamEntry>{});
    EXPECT_EQ(text.rfind("CAMFILE 1\r\nCAMS 3\r\nCAM 1 VALUE 1024 INTERPOLATION LINEAR POINTS 4\r\n0 0\r\n", 0), 0u);
}

class RefusedCamFiles : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedCamFiles, NamedByLine)
{
    ReadError error;
    EXPECT_FALSE(ReadCamFile(GetParam().text, &error).has_value());
    EXPECT_EQ(error.line, GetParam().line);
}

const BadFile kBadCamFiles[] = {
    {"Empty", "", 0},
    {"NoCount", "CAMFILE 1\nCAM 1\n", 2},
    {"TooManyCams", "CAMFILE 1\nCAMS 257\n", 2},
    {"FewerCams", "CAMFILE 1\nCAMS 1\n", 0},
    {"WrongIndex", "CAMFILE 1\nCAMS 1\nCAM 2 VALUE 1 INTERPOLATION LINEAR POINTS 0\n", 3},
    {"NegativeValue", "CAMFILE 1\nCAMS 1\nCAM 1 VALUE -1 INTERPOLATION LINEAR POINTS 0\n", 3},
    {"FewerPoints", "CAMFILE 1\nCAMS 1\nCAM 1 VALUE 1 INTERPOLATION LINEAR POINTS 2\n0 0\n", 0},
    {"BadPoint", "CAMFILE 1\nCAMS 1\nCAM 1 VALUE 1 INTERPOLATION LINEAR POINTS 1\n0 nan\n", 4},
    {"TrailingLines", "CAMFILE 1\nCAMS 0\nCAM 1\n", 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedCamFiles, testing::ValuesIn(kBadCamFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CamFileSave, ReplacesOnlyWhenWritten)
{
    testsupport::TempDir dir;
    const std::string path = dir.Write("p.cpj", "OLD");
    ASSERT_TRUE(win::SaveFileSafely(path, "NEW"));
    EXPECT_EQ(dir.Read("p.cpj"), "NEW");
    std::string reason;
    EXPECT_FALSE(win::SaveFileSafely(dir / "missing/p.cpj", "X", &reason));
    EXPECT_FALSE(reason.empty());
    // A folder in the way of the name: the old content is not touched, no
    // temporary is left.
    dir.MakeFolder("q.cpj");
    EXPECT_FALSE(win::SaveFileSafely(dir / "q.cpj", "X", &reason));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("q.cpj."), std::string::npos) << entry.path();
}

TEST(CamProject, LinesOfBlankCharactersAreSkipped)
{
    // Form feeds, vertical tabs and lone carriage returns are blanks too.
    const std::optional<CamProfile> profile =
        ReadProject("CPJ 1\n\f\n\v \r\r\nINTERPOLATION LINEAR\nPOINT 0 0\nPOINT 1 2\n");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->points.size(), 2u);
    // A file of blanks alone is no cam file: refused, not read past its end.
    EXPECT_FALSE(ReadCamFile("\f\n").has_value());
}

}  // namespace
