// The shell's string ids: the field filler, and the shipped language
// libraries holding every id in all three languages with the same fields.
#include "setup/ui/AppStrings.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "tests/support/TempDir.h"

#include "platform/win/textfile.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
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

// The "%s" fields of a text, or nothing when it holds a '%' that is neither
// a field nor "%%" (a directive the filler would leave in the box).
std::optional<int> CountFields(const std::string& text)
{
    int fields = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 == text.size())
            return std::nullopt;
        if (text[i + 1] == 's')
            ++fields;
        else if (text[i + 1] != '%')
            return std::nullopt;
        ++i;
    }
    return fields;
}

TEST(AppStrings, ShippedLanguagesHoldEveryIdWithTheSameFields)
{
    // The values the code fills in for each id.
    const std::map<int, int> kFilled = {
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
    const char* const languages[] = {"english", "spanish", "basque"};
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(testsupport::SourcePath(std::string("data/lang/") + language + "/ltarvik.txt")));
        for (int id : kAppStringIds) {
            SCOPED_TRACE(id);
            const std::string text = library.GetString(id);
            EXPECT_NE(text, "");
            const std::optional<int> fields = CountFields(text);
            ASSERT_TRUE(fields.has_value()) << "a '%' that is no field: " << text;
            const auto filled = kFilled.find(id);
            ASSERT_NE(filled, kFilled.end()) << "no row for the id";
            EXPECT_EQ(*fields, filled->second) << text;
        }
    }
}

TEST(AppStrings, ShippedLanguagesHoldEveryNamedIdAndTextOfTheShell)
{
    const struct {
        const char* library;
        const char* table;
    } languages[] = {{"english", "ENGLISH"}, {"spanish", "CASTELLANO"}, {"basque", "EUSKERA"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.library);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(testsupport::SourcePath(std::string("data/lang/") + language.library + "/ltarvik.txt")));
        for (int id : kAppNamedStringIds) {
            if (id == 0)
                continue;
            SCOPED_TRACE(id);
            EXPECT_NE(library.GetString(id), "");
        }
        const auto bytes =
            win::ReadFileBytes(testsupport::SourcePath(std::string("data/IDIOMA/") + language.table + ".LEN"));
        ASSERT_TRUE(bytes.has_value());
        std::set<std::pair<int, int>> present;
        size_t start = 0;
        while (start < bytes->size()) {
            size_t end = bytes->find('\n', start);
            if (end == std::string::npos)
                end = bytes->size();
            const std::string line = bytes->substr(start, end - start);
            start = end + 1;
            int table = 0;
            int index = 0;
            int used = 0;
            if (line.empty() || line[0] == ';' || std::sscanf(line.c_str(), "%d,%d,%n", &table, &index, &used) < 2 ||
                used == 0)
                continue;
            std::string text = line.substr(static_cast<size_t>(used));
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (!text.empty())
                present.insert({table, index});
        }
        for (const TextRef& ref : kAppTextRefs) {
            SCOPED_TRACE(std::to_string(ref.table) + "," + std::to_string(ref.index));
            EXPECT_EQ(present.count({ref.table, ref.index}), 1u) << "missing or empty";
        }
    }
}

}  // namespace
