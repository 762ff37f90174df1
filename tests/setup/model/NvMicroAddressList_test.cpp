#include "setup/model/NvMicroAddressList.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

struct Symbol {
    std::string name;
    int32_t address;
    bool operator==(const Symbol&) const = default;
};

std::vector<Symbol> SymbolsOf(const NvMicroAddressList& list)
{
    std::vector<Symbol> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back({list.GetAt(i)->name, list.GetAt(i)->address});
    return out;
}

void PrintTo(const Symbol& s, std::ostream* os)
{
    *os << s.name << "@" << s.address;
}

struct LineCase {
    const char* name;
    std::string line;
    bool added;
    Symbol symbol;
};

TEST(SymbolLines, ReadAsTheScanFormatWould)
{
    const std::string longest(kMaxSymbolNameChars, 'n');
    const LineCase cases[] = {
        {"plain", "// speed 4660", true, {"speed", 4660}},
        {"no slashes", "speed 4660", false, {}},
        {"blank before the slashes", " // speed 4660", false, {}},
        {"no blank after the slashes", "//pos -12", true, {"pos", -12}},
        {"tabs and runs of blanks", "//  \ttab\t 77", true, {"tab", 77}},
        {"plus sign", "// plus +7", true, {"plus", 7}},
        {"name only", "// lonely", false, {}},
        {"address not a number", "// name abc", false, {}},
        {"sign without digits", "// name -", false, {}},
        {"text after the address", "// mixed 12abc", true, {"mixed", 12}},
        {"saturated address", "// big 99999999999", true, {"big", 2147483647}},
        {"slashes only", "//", false, {}},
        {"ends at a NUL byte", std::string("// nu\0l 5", 9), false, {}},
        {"the longest name", "// " + longest + " 1", true, {longest, 1}},
        {"a name over the limit skips the line", "// " + longest + "n 1", false, {}},
        {"8-bit name", "// \xB5s 3", true, {"\xB5s", 3}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        NvMicroAddressList list;
        EXPECT_EQ(list.AddSymbolLine(c.line), c.added);
        EXPECT_EQ(SymbolsOf(list), c.added ? std::vector<Symbol>{c.symbol} : std::vector<Symbol>{});
    }
}

TEST(DefineLines, ReadAsTheScanFormatWould)
{
    // Bases: data 0x100, program 0x1000.
    const LineCase cases[] = {
        {"data vector", " #define a PSW_VECDATA (1A)", true, {"a", 0x100 + 2 * 0x1A}},
        {"second data vector kind", "#define b PSL_VECDATA (2)", true, {"b", 0x104}},
        {"program vector", "#define c PSW_VECPROG (3)", true, {"c", 0x1000 + 12}},
        {"blanks everywhere", "\t #define   g   PSL_VECDATA   (  0x10 )", true, {"g", 0x120}},
        {"no closing parenthesis", "#define h PSL_VECDATA (1", true, {"h", 0x102}},
        {"no blank before the name", "#definei PSL_VECDATA (1)", true, {"i", 0x102}},
        {"index missing", "#define d PSW_VECDATA", false, {}},
        {"index not hexadecimal", "#define d PSW_VECDATA (zz)", false, {}},
        {"parenthesis glued to the value", "#define e PSW_VECDATA(3)", false, {}},
        {"other value word", "#define f OTHER (5)", false, {}},
        {"value word in lower case", "#define f psw_vecdata (5)", false, {}},
        {"not a define", "#include <x>", false, {}},
        {"name only", "#define lonely", false, {}},
        {"the longest name", "#define " + std::string(63, 'm') + " PSW_VECDATA (1)", true, {std::string(63, 'm'), 0x102}},
        {"a name over the limit", "#define " + std::string(64, 'm') + " PSW_VECDATA (1)", false, {}},
        {"a value word over the limit", "#define v " + std::string(32, 'X') + " (1)", false, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        NvMicroAddressList list;
        NvMicroAddressList::DefineBases bases{0x100, 0x1000};
        EXPECT_EQ(list.AddDefineLine(c.line, bases), c.added);
        EXPECT_EQ(SymbolsOf(list), c.added ? std::vector<Symbol>{c.symbol} : std::vector<Symbol>{});
        EXPECT_EQ(bases.data, 0x100u);
        EXPECT_EQ(bases.program, 0x1000u);
    }
}

TEST(DefineLines, BaseLines)
{
    struct Case { const char* name; std::string line; uint32_t data; uint32_t program; };
    const Case cases[] = {
        {"data base", "#define DATABASE_166 E000", 0xE000, 0},
        {"program base with prefix", "#define PROGBASE_166 0x10000", 7, 0x10000},
        {"index ignored", "#define DATABASE_166 C0 (5)", 0xC0, 0},
        {"value not hexadecimal keeps the base", "#define DATABASE_166 zz", 7, 0},
        {"name is case-sensitive", "#define database_166 E000", 7, 0},
        {"vector value wins over the base name", "#define DATABASE_166 PSW_VECDATA (1)", 7, 0},
        {"the longest value word", "#define DATABASE_166 " + std::string(27, '0') + "C000", 0xC000, 0},
        {"a value word over the limit leaves the base", "#define DATABASE_166 " + std::string(28, '0') + "C000", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvMicroAddressList list;
        NvMicroAddressList::DefineBases bases{7, 0};
        list.AddDefineLine(c.line, bases);
        EXPECT_EQ(bases.data, c.data);
        EXPECT_EQ(bases.program, c.program);
    }
}

TEST(SymbolFiles, LoadKeepsFileOrderAndReplacesTheList)
{
    TempDir dir;
    std::string path = dir.Write("kdrv6C.qtl",
                                 "// speed 4660\r\n"
                                 "speed 4660\r\n"
                                 "// torque 18\r\n"
                                 "// speed 20\n"
                                 "// last 1");
    NvMicroAddressList list;
    list.Add({99, "stale"});
    ASSERT_EQ(list.LoadSymbolFile(path), 0);
    EXPECT_EQ(SymbolsOf(list), (std::vector<Symbol>{{"speed", 4660}, {"torque", 18}, {"speed", 20}, {"last", 1}}));

    std::vector<std::string> names = {"old"};
    EXPECT_EQ(list.GetNames(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "torque", "speed", "last"}));
    EXPECT_EQ(list.GetAddress(1), 18);
    EXPECT_EQ(list.GetAddress(-1), 0);
    EXPECT_EQ(list.GetAddress(4), 0);
    EXPECT_EQ(list.GetAt(4), nullptr);

    ASSERT_EQ(list.LoadSymbolFile(dir.Write("other.p", "// only 5\r\n")), 0);
    EXPECT_EQ(SymbolsOf(list), (std::vector<Symbol>{{"only", 5}}));

    EXPECT_EQ(list.LoadSymbolFile(dir / "missing.p"), -1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.LoadSymbolFile(dir.Path()), -1);  // a folder is no file
}

TEST(DefineFiles, BasesInForceWhenEachSymbolLineIsRead)
{
    const std::string symbols =
        " #define a PSW_VECDATA (1A)\r\n"
        " #define b PSL_VECDATA (2)\r\n"
        " #define c PSW_VECPROG (3)\r\n";
    const std::string bases =
        " #define DATABASE_166 E000\r\n"
        " #define PROGBASE_166 10000\r\n";
    struct Case { const char* name; std::string file; std::vector<Symbol> symbols; };
    const Case cases[] = {
        {"bases first", bases + symbols, {{"a", 57396}, {"b", 57348}, {"c", 65548}}},
        {"bases last", symbols + bases, {{"a", 52}, {"b", 4}, {"c", 12}}},
        {"bases in between", " #define a PSW_VECDATA (1A)\r\n" + bases + " #define c PSW_VECPROG (3)\r\n",
         {{"a", 52}, {"c", 65548}}},
        {"address wraps at 32 bits", "#define DATABASE_166 FFFFFFFF\n#define w PSL_VECDATA (1)\n", {{"w", 1}}},
        {"no matching line", "/* nothing */\r\n\r\n", {}},
    };
    TempDir dir;
    NvMicroAddressList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each load starts from bases 0 and an empty list.
        ASSERT_EQ(list.LoadDefineFile(dir.Write("S.def", c.file)), 0);
        EXPECT_EQ(SymbolsOf(list), c.symbols);
    }
    EXPECT_EQ(list.LoadDefineFile(dir / "A.def"), -1);
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
