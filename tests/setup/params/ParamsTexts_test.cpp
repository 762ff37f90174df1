// Every text the parameter views and the wizard show is held by the shipped
// files of all three languages; the two failure messages keep both their
// fields.
#include "setup/params/ParamsTexts.h"

#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(ParamsTexts, EveryLanguageHoldsEveryTextAndDialogText)
{
    testsupport::TextList list;
    for (const TextRef& ref : kParamsTextRefs)
        list.texts.push_back({ref});
    list.texts.push_back({kTextWorkFileNotWritten, 2});
    list.texts.push_back({kTextParameterFileNotWritten, 2});
    std::map<int, std::vector<int>> controls;
    for (const DialogTextRef& ref : kParamsDialogTexts)
        controls[ref.dialog].push_back(ref.control);
    for (const auto& [dialog, ids] : controls)
        list.dialogs.push_back({dialog, ids});
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST(ParamsTexts, FilterAndTabTitlesAreEachLanguagesOwn)
{
    coretest::SimulatedDrive sim;
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguage(language);
        // The filter is '|'-separated and ends with "||".
        const std::string filter = NvTarvikInfo::GetText(kTextParameterFileFilter);
        ASSERT_GE(filter.size(), 2u);
        EXPECT_EQ(filter.substr(filter.size() - 2), "||");
        // The tab title of the first page is this language's own.
        const std::string inputs = std::string(language) == "ENGLISH" ? "Inputs"
                                   : std::string(language) == "CASTELLANO" ? "Entradas"
                                                                            : "Sarrerak";
        EXPECT_EQ(NvTarvikInfo::GetText(0, 43), inputs);
    }
}

}  // namespace
