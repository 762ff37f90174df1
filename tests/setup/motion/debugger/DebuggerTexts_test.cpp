// The motion-program tools' texts are in the shipped files of all three
// languages: groups 27 and 37 of the text tables, the commands' prompts and
// tips, menu 341, the two toolbars, the indicators and the dialogs.
#include "setup/motion/debugger/CamFiles.h"
#include "setup/motion/debugger/DebuggerSession.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/motion/debugger/McFiles.h"

#include "platform/win/numbers.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/ui/ShellResources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// "table,index,text" lines of a text-table file, as the program reads them.
std::map<std::pair<int, int>, std::string> TextTable(const std::string& path)
{
    std::map<std::pair<int, int>, std::string> texts;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find(';') != std::string::npos)
            continue;
        const size_t a = line.find(',');
        const size_t b = a == std::string::npos ? a : line.find(',', a + 1);
        if (b == std::string::npos)
            continue;
        const auto table = win::ParseInt(line.substr(0, a));
        const auto index = win::ParseInt(line.substr(a + 1, b - a - 1));
        if (table && index)
            texts[{*table, *index}] = line.substr(b + 1);
    }
    return texts;
}

bool HasPromptAndTip(const std::string& text)
{
    const size_t tip = text.find('\n');
    return tip != std::string::npos && tip > 0 && tip + 1 < text.size();
}

const int kCamCommands[] = {32966, 32967, 32968, 32969, 32970, 32971, 32972, 32973, 32974, 32975};

TEST(MotionProgramTexts, ShippedLanguagesHoldThem)
{
    const std::pair<const char*, const char*> languages[] = {
        {"english", "ENGLISH"}, {"spanish", "CASTELLANO"}, {"basque", "EUSKERA"}};
    for (const auto& [folder, table] : languages) {
        SCOPED_TRACE(folder);
        const auto texts = TextTable(testsupport::SourcePath(std::string("data/IDIOMA/") + table + ".LEN"));
        for (int id : kDebuggerTextIds)
            EXPECT_NE(texts.count({kDebuggerTextGroup, id}), 0u) << "27," << id;
        for (int id : kCamEditorTextIds)
            EXPECT_NE(texts.count({kCamEditorTextGroup, id}), 0u) << "37," << id;

        LanguageLibrary library;
        ASSERT_TRUE(library.LoadFolder(testsupport::SourcePath(std::string("data/lang/") + folder)));
        for (int command : kDebuggerCommands)
            EXPECT_TRUE(HasPromptAndTip(library.GetString(command))) << command;
        for (int command : kCamCommands)
            EXPECT_TRUE(HasPromptAndTip(library.GetString(command))) << command;
        for (int indicator : kDebuggerIndicators)
            EXPECT_NE(library.GetString(indicator), "") << indicator;

        // Every command of the menu and the toolbars is a command of the
        // window, and the menu offers every run command.
        std::set<int> inMenu;
        for (const MenuPopup& popup : LoadMenuResource(library, kDebuggerMenuId))
            for (const MenuEntry& entry : popup.entries)
                if (entry.command != 0) {
                    inMenu.insert(entry.command);
                    EXPECT_NE(entry.text, "") << entry.command;
                }
        const std::set<int> debugger(std::begin(kDebuggerCommands), std::end(kDebuggerCommands));
        EXPECT_EQ(inMenu, debugger);
        for (int command : LoadToolbarResource(library, kDebuggerTemplateId))
            EXPECT_TRUE(command == 0 || debugger.count(command)) << command;
        std::set<int> camToolbar;
        for (int command : LoadToolbarResource(library, kCamEditorToolbar))
            if (command != 0)
                camToolbar.insert(command);
        EXPECT_EQ(camToolbar, std::set<int>(std::begin(kCamCommands), std::end(kCamCommands)));

        for (int dialog : {kMcFilesDialogId, kCamFilesDialogId, kCamEditorFormId})
            EXPECT_NE(library.GetDialogCaption(dialog), "") << dialog;
        EXPECT_NE(library.GetDialogText(kMcFilesDialogId, kIdBaseNameLabel), "");
        for (int control : {kIdCamFileLabel, kIdCamAddRow, kIdCamDeleteRow})
            EXPECT_NE(library.GetDialogText(kCamFilesDialogId, control), "") << control;
    }
}

}  // namespace
