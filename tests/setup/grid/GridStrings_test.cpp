// The grid family's strings, menu and text-table entries are in the shipped
// files of all three languages.
#include "setup/grid/GridStrings.h"
#include "setup/grid/NvGridPar.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GridStrings, ShippedLanguagesHoldTheGridTexts)
{
    testsupport::TextList list;
    for (int id : kGridStringIds)
        list.strings.push_back({id, 0});
    for (const TextRef& ref : kGridTextRefs)
        list.texts.push_back({ref});
    list.menus.push_back({kGridParMenuId, {{kGridParSetsCommand}}});
    testsupport::ExpectTextsInEveryLanguage(list);
}

}  // namespace
