// The shell's string ids: the field filler, and the shipped language
// libraries holding every id in all three languages with the same fields.
#include "setup/ui/AppStrings.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace {

TEST(AppStrings, FillsFieldsInOrder)
{
    struct Case {
        const char* name;
        std::string format;
        std::initializer_list<std::string_view> values;
        std::string expected;
    };
    const Case cases[] = {
        {"no fields", "Print", {}, "Print"},
        {"one field", "File:\n%s\nNothing.", {"/tmp/a.txt"}, "File:\n/tmp/a.txt\nNothing."},
        {"fields in order", "%s then %s", {"first", "second"}, "first then second"},
        {"field at the end", "at %s", {"end"}, "at end"},
        {"empty value", "[%s]", {""}, "[]"},
        {"'%' in a value is not a field", "[%s] [%s]", {"50%s", "b"}, "[50%s] [b]"},
        {"double '%' is one", "100%% of %s", {"it"}, "100% of it"},
        {"double '%' before s is no field", "%%s %s", {"x"}, "%s x"},
        {"field without a value stays", "%s and %s", {"one"}, "one and %s"},
        {"value without a field dropped", "only %s", {"a", "b"}, "only a"},
        {"%d is a field too, other directives stay", "%d %x %s", {"7", "v"}, "7 %x v"},
        {"lone '%' at the end", "50%", {"v"}, "50%"},
        {"Windows-1252 bytes unchanged", "Par\xE1metros: %s", {"\xF1\xB5"}, "Par\xE1metros: \xF1\xB5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FillTextFields(c.format, c.values), c.expected);
    }
}

TEST(AppStrings, IdsAreDistinctAndTheShellsOwn)
{
    std::set<int> ids;
    const std::set<int> coreIds(std::begin(kCoreStringIds), std::end(kCoreStringIds));
    for (int id : kAppStringIds) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ids.insert(id).second) << "listed twice";
        EXPECT_GE(id, 50140);
        EXPECT_LE(id, 50199);
        EXPECT_EQ(coreIds.count(id), 0u) << "an id of the core";
    }
}

// The shell's texts: its strings with the fields the code fills in, the
// named command strings and its text-table entries.
TEST(AppStrings, ShippedLanguagesHoldEveryTextOfTheShell)
{
    testsupport::TextList list;
    list.strings = {
        {kStringPrintCaption, 0},        {kStringPrintNoWindowSystem, 0}, {kStringPrintFileUnreadable, 1},
        {kStringPrinterNotStarted, 1},   {kStringPrintingFailed, 1},      {kStringPdfFolderNotCreated, 1},
        {kStringPdfNotWritten, 2},       {kStringPdfNotLaidOut, 1},       {kStringPdfSavedNoPrinter, 1},
        {kStringPdfSaved, 1},           {kStringMcFilesToDrive, 0},      {kStringMcFilesFromDrive, 0},
        {kStringTransferFileUnreadable, 1}, {kStringTransferFileNotWritten, 1}, {kStringTransferNotConverted, 1},
        {kStringProgrammerNotStarted, 1},
        {kStringAccessLineBusy, 0},      {kStringAccessBadGV8, 1},        {kStringAccessPasswordRefused, 0},
        {kStringAccessLevelNotRestored, 2},
        {kStringFolderInUse, 1},
    };
    // Every id of the shell has its row above.
    std::set<int> listed;
    for (const auto& string : list.strings)
        listed.insert(string.id);
    for (int id : kAppStringIds)
        EXPECT_EQ(listed.count(id), 1u) << "no row for " << id;
    for (int id : kAppNamedStringIds)
        if (id != 0)
            list.strings.push_back({id});
    for (const TextRef& ref : kAppTextRefs)
        list.texts.push_back({ref});
    testsupport::ExpectTextsInEveryLanguage(list);
}

}  // namespace
