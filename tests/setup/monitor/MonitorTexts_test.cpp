// Every text the watch sheet shows is in the shipped files of all three
// languages, read as the program reads them.
#include "setup/monitor/MonitorTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MonitorTexts, EveryLanguageHoldsEveryText)
{
    monitortest::ShippedTexts texts;
    for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        monitortest::ShippedTexts::Use(language);
        for (const TextRef& ref : kMonitorTextRefs)
            EXPECT_NE(MonitorText(ref), "") << ref.table << "," << ref.index;
        for (int id : kMonitorStringIds)
            EXPECT_NE(MonitorString(id), "") << id;
        const auto library = CurrentLanguageLibrary();
        ASSERT_TRUE(library);
        for (const MonitorDialogText& ref : kMonitorDialogTexts) {
            const std::string text = ref.control == 0 ? library->GetDialogCaption(ref.dialog)
                                                      : library->GetDialogText(ref.dialog, ref.control);
            EXPECT_NE(text, "") << ref.dialog << " " << ref.control;
        }
        const std::vector<LanguageLibrary::Entry> menu = library->GetSection("MENU 353");
        std::vector<int> commands;
        for (const LanguageLibrary::Entry& entry : menu)
            if (entry.key.starts_with("3"))
                commands.push_back(std::stoi(entry.key));
        EXPECT_EQ(commands, (std::vector<int>(std::begin(kMonitorMenuCommands), std::end(kMonitorMenuCommands))));
        // The filter is '|'-separated and ends with "||"; the note has one field.
        const std::string filter = MonitorText(kTextFileFilter);
        EXPECT_EQ(filter.substr(filter.size() - 2), "||");
        EXPECT_NE(filter.find("*.dwf"), std::string::npos);
        const std::string note = MonitorText(kTextLinesLeftOut);
        EXPECT_EQ(FillTextFields(note, {"3, 5"}).find("%"), std::string::npos);
        EXPECT_NE(FillTextFields(note, {"3, 5"}).find("3, 5"), std::string::npos);
    }
}

}  // namespace
