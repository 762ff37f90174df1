// The compiled-file check on real files, the comparison of compiled
// programs, and the source text as the view shows it.
#include "setup/motion/debugger/CompiledFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

void Age(const std::string& path, std::chrono::seconds by)
{
    fs::last_write_time(path, fs::last_write_time(path) - by);
}

TEST(CompiledFileCheck, MissingNewerAndCurrent)
{
    TempDir dir;
    const std::string source = dir.Write("prog.mc", "MOVE 1\n");
    EXPECT_EQ(CheckCompiledFile(source), kCompiledMissing);

    const std::string compiled = dir.Write("prog.mcc", "0A0B\n");
    Age(compiled, std::chrono::seconds(60));
    EXPECT_EQ(CheckCompiledFile(source), kSourceNewer);

    Age(source, std::chrono::seconds(120));
    EXPECT_EQ(CheckCompiledFile(source), kCompiledCurrent);

    // Written at the same moment counts as current.
    fs::last_write_time(source, fs::last_write_time(compiled));
    EXPECT_EQ(CheckCompiledFile(source), kCompiledCurrent);

    EXPECT_EQ(CheckCompiledFile(dir / "other.mc"), kCompiledMissing);
}

TEST(CompiledFileCheck, CompiledFileInAnotherCaseIsFound)
{
    TempDir dir;
    const std::string source = dir.Write("AXIS.MC", "x\n");
    const std::string compiled = dir.Write("AXIS.MCC", "00\n");
    Age(source, std::chrono::seconds(60));
    EXPECT_EQ(CompiledPathOf(source), compiled);
    EXPECT_EQ(CheckCompiledFile(source), kCompiledCurrent);
}

TEST(CompiledFileCheck, AFolderNamedLikeTheCompiledFileIsMissing)
{
    TempDir dir;
    const std::string source = dir.Write("p.mc", "x\n");
    dir.MakeFolder("p.mcc");
    EXPECT_EQ(CheckCompiledFile(source), kCompiledMissing);
}

struct CompareCase {
    const char* name;
    const char* local;
    const char* uploaded;
    bool same;
};

class CompiledComparison : public testing::TestWithParam<CompareCase> {};

TEST_P(CompiledComparison, OnHexDigits)
{
    EXPECT_EQ(SameCompiledProgram(GetParam().local, GetParam().uploaded), GetParam().same);
}

const CompareCase kCompareCases[] = {
    {"Identical", "0123456789ABCDEF", "0123456789ABCDEF", true},
    {"BlanksAndLineEnds", "01 23\r\n45\t67\n", "01234567", true},
    {"SeparatorsAndOtherLetters", ":01,23;GZ-45", "012345", true},
    {"CaseFolded", "0a1b2c", "0A1B2C", true},
    {"OneDigitDiffers", "0123456789", "0123456788", false},
    {"OneLetterDiffers", "00AB", "00AC", false},
    {"LowerLetterDiffers", "00ab", "00ac", false},
    {"Longer", "0011", "00110", false},
    {"BothEmpty", "", " \r\n", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompiledComparison, testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexDigitsOnly, KeepsDigitsAndFoldsLetters)
{
    EXPECT_EQ(HexDigitsOnly("12 ab:CD\r\nxyz-F0"), "12ABCDF0");
}

struct SourceCase {
    const char* name;
    std::string bytes;
    std::string text;
    int lines;
};

class SourceText : public testing::TestWithParam<SourceCase> {};

TEST_P(SourceText, OneLineFeedAfterEachLine)
{
    const std::string text = SourceTextOf(GetParam().bytes);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(LineCountOf(text), GetParam().lines);
}

const SourceCase kSourceCases[] = {
    {"Empty", "", "", 0},
    {"LastLineWithoutEnd", "a\nb", "a\nb\n", 2},
    {"CrLf", "a\r\nb\r\n", "a\nb\n", 2},
    {"EmptyLinesKept", "\n\nx\n", "\n\nx\n", 3},
    {"Windows1252", "ca\xf1" "a\n", "ca\xc3\xb1" "a\n", 1},
    {"Utf8KeptAsIs", "ca\xc3\xb1" "a\n", "ca\xc3\xb1" "a\n", 1},
    {"CutUtf8IsWindows1252", "x\xc3", "x\xc3\x83\n", 1},
    {"LongLineStaysOne", std::string(5000, 'M') + "\n", std::string(5000, 'M') + "\n", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SourceText, testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Check, RefusesOverlongSurrogatesAndStrayBytes)
{
    EXPECT_TRUE(IsValidUtf8("plain \xe2\x82\xac \xf0\x9f\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\x80"));              // stray continuation
    EXPECT_FALSE(IsValidUtf8("\xe2\x82"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));  // past U+10FFFF
}

TEST(ReadWholeFile, MissingFileHasNoValue)
{
    TempDir dir;
    EXPECT_FALSE(ReadWholeFile(dir / "none").has_value());
    EXPECT_EQ(ReadWholeFile(dir.Write("f", std::string("a\0b", 3))), std::string("a\0b", 3));
}

}  // namespace
