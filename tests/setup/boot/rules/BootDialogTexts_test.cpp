// Every text the firmware-loading dialogs and their run show is held by the
// shipped files of all three languages, read as the program reads them.
#include "setup/boot/rules/BootDialogTexts.h"

#include "platform/win/paths.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace {

int Fields(const std::string& text)
{
    int count = 0;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        ++count;
    return count;
}

TEST(BootDialogTexts, EveryLanguageHoldsEveryText)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    NvTarvikInfo::ResetProcessState();
    std::set<std::string> titles;
    for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        CMMISettings settings = NvTarvikInfo::GetMmiSettings();
        settings.Language = language;
        NvTarvikInfo::SetMmiSettings(settings);
        g_Texts.RemoveAll();
        ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
        for (int index : boot::kTextRefs) {
            const std::string text = NvTarvikInfo::GetText(index, boot::kBootTextTable);
            EXPECT_NE(text, "") << "28," << index;
            EXPECT_EQ(Fields(text), 0) << "28," << index;  // the run puts numbers after them, not into them
        }
        for (int id : boot::kStringRefs) {
            const std::string text = LoadResourceString(id);
            EXPECT_NE(text, "") << id;
            const bool field = std::find(std::begin(boot::kStringsWithField), std::end(boot::kStringsWithField), id) !=
                               std::end(boot::kStringsWithField);
            EXPECT_EQ(Fields(text), field ? 1 : 0) << id;
            if (field) {
                EXPECT_NE(text.find("%s"), std::string::npos) << id;
            }
        }
        for (const boot::DialogTextRef& ref : boot::kDialogTextRefs)
            EXPECT_NE(CurrentLanguageLibrary()->GetDialogText(ref.dialog, ref.control), "")
                << ref.dialog << " " << ref.control;
        titles.insert(LoadResourceString(boot::kStringBootTitle));
    }
    // Each language has its own.
    EXPECT_EQ(titles.size(), 3u);
    NvTarvikInfo::ResetProcessState();
    win::SetProgramFolder("");
}

}  // namespace
