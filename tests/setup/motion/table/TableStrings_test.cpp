// The editor's strings, toolbar and form texts are in the shipped files of
// all three languages.
#include "setup/motion/table/TableStrings.h"

#include "setup/core/LanguageLibrary.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TableStrings, ShippedLanguagesHoldTheEditorTexts)
{
    for (const char* language : {"english", "spanish", "basque"}) {
        SCOPED_TRACE(language);
        LanguageLibrary library;
        ASSERT_TRUE(library.LoadFolder(testsupport::SourcePath(std::string("data/lang/") + language)));
        for (int id : kTableStringIds)
            EXPECT_NE(library.GetString(id), "") << id;
        for (int id : kTableCommandIds) {
            const std::string text = library.GetString(id);
            const size_t tip = text.find('\n');
            ASSERT_NE(tip, std::string::npos) << id;
            EXPECT_GT(tip, 0u) << id;
            EXPECT_LT(tip + 1, text.size()) << id;
        }
        // The fields the code fills are there, once each.
        const std::string notSent = library.GetString(kStringBlocksNotSent);
        EXPECT_NE(notSent.find("%s"), std::string::npos);
        const std::string notSaved = library.GetString(kStringTableFileNotSaved);
        EXPECT_NE(notSaved.find("%s"), notSaved.rfind("%s"));

        std::vector<int> toolbar;
        for (const LanguageLibrary::Entry& entry : library.GetSection("TOOLBAR " + std::to_string(kTableToolbarId)))
            if (entry.key.rfind("SEPARATOR", 0) != 0)
                toolbar.push_back(std::stoi(entry.key));
        EXPECT_EQ(toolbar, std::vector<int>(std::begin(kTableToolbarCommands), std::end(kTableToolbarCommands)));

        EXPECT_NE(library.GetDialogCaption(kTableFormId), "");
        for (int id : kTableFormTexts)
            EXPECT_NE(library.GetDialogText(kTableFormId, id), "") << id;
    }
}

}  // namespace
