// The grid family's strings, menu and text-table entries are in the shipped
// files of all three languages.
#include "setup/ui/ShellResources.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridStrings.h"
#include "setup/grid/NvGridPar.h"
#include "platform/win/textfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GridStrings, ShippedLanguagesHoldTheGridTexts)
{
    const struct {
        const char* library;
        const char* table;
    } languages[] = {{"english", "ENGLISH"}, {"spanish", "CASTELLANO"}, {"basque", "EUSKERA"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.library);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(testsupport::SourcePath(std::string("data/lang/") + language.library + "/ltarvik.txt")));
        for (int id : kGridStringIds)
            EXPECT_NE(library.GetString(id), "") << id;
        const std::vector<MenuPopup> menu = LoadMenuResource(library, kGridParMenuId);
        ASSERT_EQ(menu.size(), 1u);
        ASSERT_EQ(menu.front().entries.size(), 1u);
        EXPECT_EQ(menu.front().entries.front().command, kGridParSetsCommand);
        EXPECT_NE(menu.front().entries.front().text, "");
        const auto bytes =
            win::ReadFileBytes(testsupport::SourcePath(std::string("data/IDIOMA/") + language.table + ".LEN"));
        ASSERT_TRUE(bytes.has_value());
        for (const TextRef& ref : kGridTextRefs) {
            // A line "table,index,text" with a text.
            const std::string key = std::to_string(ref.table) + "," + std::to_string(ref.index) + ",";
            const size_t at = bytes->rfind("\n" + key);
            ASSERT_NE(at, std::string::npos) << key;
            const size_t text = at + 1 + key.size();
            EXPECT_NE(bytes->find_first_not_of("\r\n", text), bytes->find_first_of("\r\n", text)) << key;
        }
    }
}

}  // namespace
