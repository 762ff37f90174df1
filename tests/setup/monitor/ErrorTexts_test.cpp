// Every text the error view and the memory view show is in the shipped
// files of all three languages, read as the program reads them.
#include "setup/monitor/ErrorTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<int> MenuCommands(const LanguageLibrary& library, int menu)
{
    std::vector<int> commands;
    for (const LanguageLibrary::Entry& entry : library.GetSection("MENU " + std::to_string(menu)))
        if (entry.key.starts_with("3"))
            commands.push_back(std::stoi(entry.key));
    std::sort(commands.begin(), commands.end());
    return commands;
}

TEST(ErrorTexts, EveryLanguageHoldsEveryText)
{
    monitortest::ShippedTexts texts;
    for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        monitortest::ShippedTexts::Use(language);
        for (const TextRef& ref : kErrorTextRefs)
            EXPECT_NE(ErrorText(ref), "") << ref.table << "," << ref.index;
        for (int id : kErrorStringIds)
            EXPECT_NE(ErrorString(id), "") << id;
        const auto library = CurrentLanguageLibrary();
        ASSERT_TRUE(library);
        for (const ErrorDialogText& ref : kErrorDialogTexts) {
            const std::string text = ref.control == 0 ? library->GetDialogCaption(ref.dialog)
                                                      : library->GetDialogText(ref.dialog, ref.control);
            EXPECT_NE(text, "") << ref.dialog << " " << ref.control;
        }
        std::vector<int> data(std::begin(kMemoryDataMenuCommands), std::end(kMemoryDataMenuCommands));
        std::vector<int> address(std::begin(kMemoryAddressMenuCommands), std::end(kMemoryAddressMenuCommands));
        std::sort(data.begin(), data.end());
        EXPECT_EQ(MenuCommands(*library, kMemoryDataMenu), data);
        EXPECT_EQ(MenuCommands(*library, kMemoryAddressMenu), address);
        // The summary texts are followed directly by a count.
        EXPECT_EQ(ErrorText(kTextErrorCount).back(), ' ');
        EXPECT_EQ(ErrorText(kTextWarningCount).back(), ' ');
    }
}

}  // namespace
