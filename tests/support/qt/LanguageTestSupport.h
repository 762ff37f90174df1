#pragma once
// What every window test does in the three shipped languages: the language
// in use switched at will, and the look of a window in each of them: no cut
// text anywhere, and the English screenshot for review.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// The Language settings of the shipped languages.
inline constexpr const char* kLanguages[] = {"ENGLISH", "CASTELLANO", "EUSKERA"};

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
