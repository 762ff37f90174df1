// Menus and toolbars: the resource format, and the shipped families'
// menus and toolbars in all three languages.
#include "setup/ui/ShellResources.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/LanguageLibrary.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

TEST(ShellResources, MenuAndToolbarFormat)
{
    LanguageLibrary library;
    library.LoadFromText("[MENU 7]\r\n"
                         "32781=before any popup is skipped\r\n"
                         "POPUP 1=&File\r\n"
                         "32771=&Preferences...\r\n"
                         "SEPARATOR 1=\r\n"
                         "57665=E&xit\r\n"
                         "POPUP 2=&View\r\n"
                         "NOT A COMMAND=x\r\n"
                         "70000=out of range\r\n"
                         "32796=&Command bar\r\n"
                         "[TOOLBAR 7]\r\n"
                         "32781=\r\n"
                         "SEPARATOR 1=\r\n"
                         "32780=\r\n");
    const auto menu = LoadMenuResource(library, 7);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, "&File");
    ASSERT_EQ(menu[0].entries.size(), 3u);
    EXPECT_EQ(menu[0].entries[0].command, 32771);
    EXPECT_EQ(menu[0].entries[0].text, "&Preferences...");
    EXPECT_EQ(menu[0].entries[1].command, 0);
    EXPECT_EQ(menu[0].entries[2].command, 57665);
    ASSERT_EQ(menu[1].entries.size(), 1u);
    EXPECT_EQ(menu[1].entries[0].command, 32796);
    EXPECT_EQ(LoadToolbarResource(library, 7), (std::vector<int>{32781, 0, 32780}));

    EXPECT_TRUE(LoadMenuResource(library, 8).empty());
    EXPECT_TRUE(LoadToolbarResource(library, 8).empty());

    EXPECT_EQ(SplitCommandString("Connect to the drive\nConnect").prompt, "Connect to the drive");
    EXPECT_EQ(SplitCommandString("Connect to the drive\nConnect").tip, "Connect");
    EXPECT_EQ(SplitCommandString("Only a prompt").tip, "Only a prompt");
}

char Mnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&' && text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

TEST(ShellResources, ShippedMenusAndToolbarsOfEveryFamily)
{
    std::set<int> known(MainFrameCommandIds().begin(), MainFrameCommandIds().end());
    known.insert({ID_APP_ABOUT, ID_APP_EXIT, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ});
    for (const char* language : {"english", "spanish", "basque"}) {
        SCOPED_TRACE(language);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(testsupport::SourcePath(std::string("data/lang/") + language + "/ltarvik.txt")));
        for (int id : {128, 402, 403, 404, 405, 406, 407}) {
            SCOPED_TRACE(id);
            const auto menu = LoadMenuResource(library, id);
            ASSERT_FALSE(menu.empty());
            std::set<char> popupKeys;
            std::set<int> inMenu;
            for (const MenuPopup& popup : menu) {
                SCOPED_TRACE(popup.text);
                EXPECT_TRUE(popupKeys.insert(Mnemonic(popup.text)).second) << "mnemonic used twice in the menu bar";
                std::set<char> keys;
                for (const MenuEntry& entry : popup.entries) {
                    if (entry.command == 0)
                        continue;
                    EXPECT_EQ(known.count(entry.command), 1u) << entry.command;
                    EXPECT_NE(Mnemonic(entry.text), 0) << entry.text;
                    EXPECT_TRUE(keys.insert(Mnemonic(entry.text)).second) << "mnemonic used twice: " << entry.text;
                    inMenu.insert(entry.command);
                    EXPECT_NE(library.GetString(entry.command), "") << "no prompt for " << entry.command;
                }
            }
            const auto buttons = LoadToolbarResource(library, id);
            ASSERT_FALSE(buttons.empty());
            for (int button : buttons) {
                if (button == 0)
                    continue;
                EXPECT_EQ(inMenu.count(button), 1u) << "a button without its menu entry: " << button;
            }
            if (id == 128) {
                for (int command : MainFrameCommandIds())
                    EXPECT_EQ(inMenu.count(command), 1u) << "the start-up menu lacks " << command;
            }
        }
    }
}

}  // namespace
