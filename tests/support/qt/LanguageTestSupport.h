#pragma once
// What every window test does in the three shipped languages: the language
// in use switched at will, and the look of a window in each of them: no cut
// text anywhere, and the English screenshot for review.
#include "setup/core/TextTables.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The Language settings of the shipped languages.
inline constexpr const char* kLanguages[] = {"ENGLISH", "CASTELLANO", "EUSKERA"};

// The library folders (data/lang/<folder>) and text tables (data/IDIOMA)
// of the shipped languages, in the order of kLanguages.
struct LanguageFiles {
    const char* setting;  // CASTELLANO
    const char* folder;   // spanish
};
inline constexpr LanguageFiles kShippedLanguageFiles[] = {
    {"ENGLISH", "english"}, {"CASTELLANO", "spanish"}, {"EUSKERA", "basque"}};

// The texts a folder's code shows, for ExpectTextsInEveryLanguage.
inline constexpr int kAnyFields = -1;
struct TextList {
    struct String {
        int id;
        int fields = kAnyFields;  // the "%s" and "%d" fields the code fills
    };
    struct Text {
        TextRef ref;
        int fields = kAnyFields;
    };
    struct Dialog {
        int id;
        std::vector<int> controls;  // 0: the caption
    };
    struct Menu {
        int id;
        // The commands of each popup in order (0: a separator).
        std::vector<std::vector<int>> popups;
    };
    std::vector<String> strings;    // of the library's string table
    std::vector<Text> texts;        // of the text tables (IDIOMA\*.LEN)
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;        // exactly these popups and entries
    std::vector<int> toolbars;      // with at least one button
};
// In each shipped language, read from the source tree as the program reads
// it (the library's folder as one, the text tables first text wins): every
// string, table text, dialog text, popup and menu entry of the list there
// and not empty, menus of exactly the listed commands, toolbars with
// buttons. A field count, when given, is that of "%s" and "%d" fields, and
// the text then holds no other '%' but "%%".
void ExpectTextsInEveryLanguage(const TextList& list);

// The language library and text tables of a Language setting (ENGLISH,
// CASTELLANO, EUSKERA) of the program folder in use become the ones in use.
// A text already in the tables is never replaced by a later load, so the
// tables are emptied first.
void UseLanguage(const std::string& language);
// Only the language library of a Language setting, read from the source
// tree's data/lang, for tests that run without a program folder.
void UseLanguageLibrary(const std::string& language);

// A window to look at in each language.
struct WindowInLanguage {
    // Opens (or makes) the window and gives the widget to look at, shown;
    // null fails the check.
    std::function<QWidget*()> open;
    // Runs on the shown window before the look (a tab to show, a list to
    // fill); may be empty.
    std::function<void(QWidget*)> prepare;
    // Runs after the look; the window is the test's to close (or free).
    std::function<void(QWidget*)> close;
};
// In each language: UseLanguage, open, prepare, no cut text
// (FindCutTexts), the English one saved as the screenshot, close. The
// program is back in English afterwards.
void ExpectWholeTextsInEachLanguage(const WindowInLanguage& window, const std::string& screenshot);
// The same for a window the test owns, made anew in each language.
void ExpectWholeTexts(const std::function<std::unique_ptr<QWidget>()>& make, const std::string& screenshot,
                      const std::function<void(QWidget*)>& prepare = {});

}  // namespace testsupport
