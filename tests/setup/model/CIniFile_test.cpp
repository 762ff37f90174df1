#include "setup/model/CIniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

using testsupport::TempDir;

namespace {

using testsupport::RunUnprivileged;

std::string Sections(const CIniFile& ini)
{
    std::string out;
    for (const CIniLine* s = ini.GetFirstSection(); s; s = ini.GetNextSection(s))
        out += std::string(ini.GetLineText(s)) + "|";
    return out;
}

// Loads bytes through a real file, as the program does.
void LoadBytes(const TempDir& dir, CIniFile& ini, std::string_view bytes)
{
    ASSERT_EQ(ini.Load(dir.Write("in.ini", bytes)), 1);
}

std::string SaveAndRead(const TempDir& dir, const CIniFile& ini)
{
    std::string error;
    EXPECT_TRUE(ini.Save(dir / "out.ini", &error)) << error;
    return dir.Read("out.ini");
}

const std::string kLongValue = [] {
    std::string v;
    for (int i = 0; i < 40; ++i)
        v += "help text " + std::to_string(i) + ", [rpm] = ";
    return v;
}();

struct RoundTripCase {
    const char* name;
    std::string input;
    std::string saved;
};

TEST(CIniFileRoundTrip, KeepsEveryLineByteForByte)
{
    const std::string crlf =
        "; header comment\r\n"
        "\r\n"
        "[ITEM_1]\r\n"
        "Name=Speed ;shown\r\n"
        "  odd line without equals\r\n"
        "HelpText_Eng=" + kLongValue + "\r\n"
        "\t\r\n"
        "[ITEM_2] ; trailing\r\n"
        "Text=caf\xe9 \x80\r\n";
    std::string lf = crlf;
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.replace(at, 2, "\n");
    ASSERT_GT(kLongValue.size() + 13, 300u);

    const RoundTripCase cases[] = {
        {"crlf unchanged", crlf, crlf},
        {"lf comes back as crlf", lf, crlf},
        {"mixed line ends", "a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},
        {"last line without line end", "[A]\r\nK=1", "[A]\r\nK=1\r\n"},
        {"cr alone inside a line stays", "K=a\rb\r\n", "K=a\rb\r\n"},
        {"only one cr goes with the lf", "K=1\r\r\n", "K=1\r\r\n"},
        {"final cr without lf", "K=1\r", "K=1\r\n"},
        {"blank lines only", "\n\n", "\r\n\r\n"},
        {"empty file", "", ""},
        {"nul bytes kept", std::string("A=\0b\n", 5), std::string("A=\0b\r\n", 6)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        CIniFile ini;
        LoadBytes(dir, ini, c.input);
        EXPECT_EQ(SaveAndRead(dir, ini), c.saved) << c.name;
        EXPECT_EQ(ini.ToBytes(), c.saved) << c.name;
    }
}

TEST(CIniFileRoundTrip, LongLineStaysOneLineWithItsWholeValue)
{
    TempDir dir;
    CIniFile ini;
    LoadBytes(dir, ini, "[ITEM_1]\nHelpText_Eng=" + kLongValue + ";c\nAfter=7\n");
    EXPECT_EQ(ini.GetString("ITEM_1", "HelpText_Eng", "-"), kLongValue);
    EXPECT_EQ(ini.GetInt("ITEM_1", "After", 0), 7) << "the section goes on after the long line";

    ini.SetString("ITEM_1", "HelpText_Eng", kLongValue + kLongValue);
    CIniFile reread;
    LoadBytes(dir, reread, SaveAndRead(dir, ini));
    EXPECT_EQ(reread.GetString("ITEM_1", "HelpText_Eng", "-"), kLongValue + kLongValue);
    EXPECT_EQ(reread.ToBytes(), "[ITEM_1]\r\nHelpText_Eng=" + kLongValue + kLongValue + ";c\r\nAfter=7\r\n");
}

const char kLookupFile[] =
    "[Table] ;main\r\n"
    "Hidden=1\r\n"
    "[Table]\r\n"
    "Rows=12 ;count\r\n"
    "Name =blank before equals\r\n"
    "a line without equals\r\n"
    "Title=[x]\r\n"
    "Units=Speed [rpm]\r\n"
    "Empty=\r\n"
    "Width=abc\r\n"
    "Neg= -42xyz\r\n"
    "Big=99999999999\r\n"
    "Rows=13\r\n"
    "After=last\r\n"
    "[table]\r\n"
    "Dup=second\r\n"
    "Rows=99\r\n"
    "[Other]\r\n"
    "rows=5\r\n";

struct StringCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;  // "-" is the default passed
};

TEST(CIniFileLookup, FindsValuesByTheFileRules)
{
    TempDir dir;
    CIniFile ini;
    LoadBytes(dir, ini, kLookupFile);
    const StringCase cases[] = {
        {"any case, value up to ';'", "table", "ROWS", "12 "},
        {"blank before '=' is part of the key", "Table", "Name", "-"},
        {"key with its blank", "Table", "name ", "blank before equals"},
        {"brackets after '=' make a key line", "Table", "Title", "[x]"},
        {"brackets in a value", "Table", "Units", "Speed [rpm]"},
        {"section goes on after bracketed values", "Table", "After", "last"},
        {"empty value is not the default", "Table", "Empty", ""},
        {"[Table] ;main is not section Table", "Table", "Hidden", "-"},
        {"only the first section of a name", "TABLE", "Dup", "-"},
        {"other section", "OTHER", "Rows", "5"},
        {"missing key", "Table", "Nothing", "-"},
        {"missing section", "Nowhere", "Rows", "-"},
        {"line without '=' is no key", "Table", "a line without equals", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "-"), c.expected) << c.name;
}

struct IntCase {
    const char* name;
    const char* key;
    int32_t expected;  // 7 is the default passed
};

TEST(CIniFileLookup, ReadsIntegersAsAtoi)
{
    TempDir dir;
    CIniFile ini;
    LoadBytes(dir, ini, kLookupFile);
    const IntCase cases[] = {
        {"number before a comment", "Rows", 12},
        {"not a number gives 0", "Width", 0},
        {"empty value gives 0", "Empty", 0},
        {"leading blanks and sign, stops at text", "Neg", -42},
        {"too big saturates", "Big", INT32_MAX},
        {"missing gives the default", "Nothing", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetInt("Table", c.key, 7), c.expected) << c.name;
}

TEST(CIniFileLookup, EnumeratesSectionsAndReadsThroughSectionLines)
{
    TempDir dir;
    CIniFile ini;
    LoadBytes(dir, ini, kLookupFile);
    EXPECT_EQ(Sections(ini), "[Table] ;main|[Table]|[table]|[Other]|");

    const CIniLine* first = nullptr;
    ASSERT_TRUE(ini.FindSectionLine("TABLE", first));
    EXPECT_EQ(ini.GetLineText(first), "[Table]");
    EXPECT_EQ(first->kind, CIniLine::Kind::Section);
    const CIniLine* second = ini.GetNextSection(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ini.GetStringIn(second, "dup", "-"), "second");
    EXPECT_EQ(ini.GetIntIn(second, "ROWS", 0), 99);
    EXPECT_TRUE(ini.HasKeyIn(second, "Dup"));
    EXPECT_FALSE(ini.HasKeyIn(first, "Dup"));
    EXPECT_TRUE(ini.HasKeyIn(ini.GetFirstSection(), "Hidden"));

    const CIniLine* none = first;
    EXPECT_FALSE(ini.FindSectionLine("Nowhere", none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ini.GetNextSection(nullptr), nullptr);
    EXPECT_EQ(ini.GetLineText(nullptr), "");
    EXPECT_EQ(ini.GetStringIn(nullptr, "Rows", "-"), "-");
    EXPECT_EQ(ini.GetIntIn(nullptr, "Rows", 3), 3);
    EXPECT_FALSE(ini.HasKeyIn(nullptr, "Rows"));
}

struct Set {
    const char* section;
    const char* key;
    const char* value;
};

struct SetCase {
    const char* name;
    std::string input;
    std::vector<Set> sets;
    std::string saved;
};

TEST(CIniFileSet, PlacesLinesAndKeepsTheRest)
{
    const SetCase cases[] = {
        {"existing key keeps its spelling and comment, blank line stays",
         "[Table]\r\nRows=12 ;count\r\n\r\n", {{"table", "ROWS", "20"}}, "[Table]\r\nRows=20;count\r\n\r\n"},
        {"new keys go right under the section line, latest first",
         "[A]\nX=1\n[B]\nY=2\n", {{"a", "New1", "v"}, {"A", "New2", "w"}},
         "[A]\r\nNew2=w\r\nNew1=v\r\nX=1\r\n[B]\r\nY=2\r\n"},
        {"section as last line, then a new section",
         "[A]\r\nX=1\r\n[Last]", {{"Last", "K", "1"}, {"New", "Q", "2"}},
         "[A]\r\nX=1\r\n[Last]\r\nK=1\r\n[New]\r\nQ=2\r\n"},
        {"a section line with a comment is not the section",
         "[Table] ;main\r\n", {{"Table", "K", "1"}}, "[Table] ;main\r\n[Table]\r\nK=1\r\n"},
        {"only the first section of a name changes",
         "[S]\r\nK=1\r\n[S]\r\nK=2\r\n", {{"S", "K", "3"}}, "[S]\r\nK=3\r\n[S]\r\nK=2\r\n"},
        {"empty file", "", {{"S", "K", "V"}, {"S", "K", "W"}}, "[S]\r\nK=W\r\n"},
        {"line ends in a value never add lines",
         "[A]\r\nX=1\r\n[B]\r\nY=2\r\n", {{"A", "X", "1\r\n[B]\r\nY=evil"}},
         "[A]\r\nX=1  [B]  Y=evil\r\n[B]\r\nY=2\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        CIniFile ini;
        LoadBytes(dir, ini, c.input);
        for (const auto& s : c.sets)
            ini.SetString(s.section, s.key, s.value);
        EXPECT_EQ(SaveAndRead(dir, ini), c.saved) << c.name;
    }
}

TEST(CIniFileSet, ValuesReadBackInMemoryAndFromTheSavedFile)
{
    TempDir dir;
    CIniFile ini;
    LoadBytes(dir, ini, "[Table]\r\nRows=12 ;count\r\n[Last]");
    ini.SetInt("Table", "Rows", -20);
    ini.SetInt("Last", "Count", INT32_MIN);
    ini.SetString("New", "Title", "[x] ok");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ini.GetInt("Table", "Rows", 0), -20) << pass;
        EXPECT_EQ(ini.GetInt("Last", "count", 0), INT32_MIN) << pass;
        EXPECT_EQ(ini.GetString("new", "TITLE", "-"), "[x] ok") << pass;
        EXPECT_EQ(Sections(ini), "[Table]|[Last]|[New]|") << pass;
        LoadBytes(dir, ini, SaveAndRead(dir, ini));
    }
}


const char kOld[] = "[USER]\r\nLanguage=ENGLISH ;kept\r\n";
const char kChanged[] = "[USER]\r\nLanguage=SPANISH;kept\r\n";

TEST(CIniFileSave, FailureKeepsLinesInMemory)
{
    TempDir dir;
    CIniFile ini;
    LoadBytes(dir, ini, kOld);
    ini.SetString("USER", "Language", "SPANISH");
    std::string error;
    EXPECT_FALSE(ini.Save(dir / "missing/folder.ini", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(ini.GetString("USER", "Language", "-"), "SPANISH");
    EXPECT_EQ(SaveAndRead(dir, ini), kChanged) << "the lines are still there to save elsewhere";
}

TEST(CIniFileSave, ReadOnlyFolderKeepsOldFileAndLines)
{
    TempDir dir;
    auto folder = dir.MakeFolder("ro");
    auto path = dir.Write("ro/user.ini", kOld);
    CIniFile ini;
    ASSERT_EQ(ini.Load(path), 1);
    ini.SetString("USER", "Language", "SPANISH");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);

    bool refusedAndKept = RunUnprivileged([&] {
        return !ini.Save(path) && ini.GetString("USER", "Language", "-") == "SPANISH" && ini.ToBytes() == kChanged;
    });
    EXPECT_TRUE(refusedAndKept);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(dir.Read("ro/user.ini"), kOld);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left";
    EXPECT_TRUE(ini.Save(path));
    EXPECT_EQ(dir.Read("ro/user.ini"), kChanged);
}

TEST(CIniFileLoad, UnreadablePathLeavesAnEmptyFile)
{
    TempDir dir;
    const std::string paths[] = {dir / "none.ini", dir.MakeFolder("folder.ini"), ""};
    for (const auto& path : paths) {
        CIniFile ini;
        LoadBytes(dir, ini, "[A]\r\nK=1\r\n");
        EXPECT_EQ(ini.Load(path), 0) << path;
        EXPECT_EQ(ini.ToBytes(), "") << path;
        EXPECT_EQ(ini.GetFirstSection(), nullptr) << path;
        EXPECT_EQ(ini.GetString("A", "K", "def"), "def") << path;
        EXPECT_EQ(ini.GetInt("A", "K", 5), 5) << path;
    }
}

struct BadInputCase {
    const char* name;
    std::string bytes;
    const char* sections;
};

TEST(CIniFileLoad, OddInputLoadsAndRoundTrips)
{
    const BadInputCase cases[] = {
        {"binary with nuls, no line end", std::string("\0\x01[A]\0=\xff\0", 9), ""},
        {"nul starts no section", std::string("\0[A]\n", 5), ""},
        {"cr only line ends", "[A]\rK=1\r[B]\r", "[A]\rK=1\r[B]|"},
        {"brackets and signs", "[]\n[[]]\n]=[\n=;[x]\n;[y]\n[;]\n", "[]|[[]]|"},
        {"lines without '='", "[A]\nno equals\n\n  \n", "[A]|"},
        {"blanks before a section", " \t[A] x\n", " \t[A] x|"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        CIniFile ini;
        LoadBytes(dir, ini, c.bytes);
        EXPECT_EQ(Sections(ini), c.sections) << c.name;
        EXPECT_EQ(ini.GetString("A", "K", "-"), "-") << c.name;
        std::string saved = SaveAndRead(dir, ini);
        CIniFile again;
        LoadBytes(dir, again, saved);
        EXPECT_EQ(again.ToBytes(), saved) << c.name;
        again.SetString("A", "K", "v");
        EXPECT_EQ(again.GetString("A", "K", "-"), "v") << c.name;
    }
}

}  // namespace
