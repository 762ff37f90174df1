// Every text the parameter views and the wizard show is held by the shipped
// files of all three languages, read as the program reads them; the two
// failure messages keep both their fields.
#include "setup/params/ParamsTexts.h"
#include "setup/ui/DialogSupport.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Fields(const std::string& text)
{
    int count = 0;
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2))
        ++count;
    return count;
}

TEST(ParamsTexts, EveryLanguageHoldsEveryTextAndDialogText)
{
    coretest::SimulatedDrive sim;
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguage(language);
        for (const TextRef& ref : kParamsTextRefs)
            EXPECT_NE(NvTarvikInfo::GetText(ref), "") << ref.table << "," << ref.index;
        for (const DialogTextRef& ref : kParamsDialogTexts)
            EXPECT_FALSE(DialogText(ref.dialog, ref.control).isEmpty()) << ref.dialog << " " << ref.control;
        EXPECT_EQ(Fields(NvTarvikInfo::GetText(kTextWorkFileNotWritten)), 2);
        EXPECT_EQ(Fields(NvTarvikInfo::GetText(kTextParameterFileNotWritten)), 2);
        // The filter is '|'-separated and ends with "||".
        const std::string filter = NvTarvikInfo::GetText(kTextParameterFileFilter);
        EXPECT_EQ(filter.substr(filter.size() - 2), "||");
        // The tab title of the first page is this language's own.
        const std::string inputs = std::string(language) == "ENGLISH" ? "Inputs"
                                   : std::string(language) == "CASTELLANO" ? "Entradas"
                                                                            : "Sarrerak";
        EXPECT_EQ(NvTarvikInfo::GetText(0, 43), inputs);
    }
}

}  // namespace
