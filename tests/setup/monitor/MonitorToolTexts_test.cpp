// Every text the monitoring tool windows show is in the shipped files of
// all three languages, read as the program reads them.
#include "setup/monitor/MonitorToolTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MonitorToolTexts, EveryLanguageHoldsEveryText)
{
    monitortest::ShippedTexts texts;
    for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        monitortest::ShippedTexts::Use(language);
        for (const ToolTableTexts& table : MonitorToolTableTexts())
            for (int index : table.indexes) {
                const std::string text = ToolText(table.table, index);
                EXPECT_NE(text, "") << table.table << "," << index;
                EXPECT_EQ(text.find('%'), std::string::npos) << table.table << "," << index;
            }
        const auto library = CurrentLanguageLibrary();
        ASSERT_TRUE(library);
        for (const ToolDialogTips& dialog : MonitorToolDialogTips()) {
            EXPECT_NE(library->GetDialogCaption(dialog.dialog), "") << dialog.dialog;
            for (int control : dialog.controls)
                EXPECT_NE(library->GetDialogText(dialog.dialog, control), "") << dialog.dialog << " " << control;
        }
    }
}

}  // namespace
