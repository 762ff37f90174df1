#pragma once
// Menus and toolbars of the language library. A menu resource is a section
// "MENU <id>" whose entries, in file order, are popups and their items:
//
//   [MENU 128]
//   POPUP 1=&Connection
//   32781=&Connect
//   SEPARATOR 1=
//   57665=E&xit
//   POPUP 2=&View
//   ...
//
// A key "POPUP <n>" starts a popup with its text; a command id as key adds
// that command with its menu text; "SEPARATOR <n>" adds a separator (the
// numbers only keep the keys distinct). A toolbar resource is a section
// "TOOLBAR <id>" of command ids and separators, in button order; a button's
// tip and status prompt are the command's string ("prompt\ntip"). A resource
// the windows name by a symbol instead of a number is found by that name
// ("[TOOLBAR IDR_CAMEDITOR]"). MenuBuilder.h turns them into actions.
#include <string>
#include <vector>

class LanguageLibrary;

struct MenuEntry {
    int command = 0;  // 0: a separator
    std::string text;
};

struct MenuPopup {
    std::string text;
    std::vector<MenuEntry> entries;
};

// Empty when the library has no such menu. Items before the first popup
// and keys that are neither are skipped.
std::vector<MenuPopup> LoadMenuResource(const LanguageLibrary& library, int id);
std::vector<MenuPopup> LoadMenuResource(const LanguageLibrary& library, const std::string& name);
// Command ids, 0 for a separator; empty when there is no such toolbar.
std::vector<int> LoadToolbarResource(const LanguageLibrary& library, int id);
std::vector<int> LoadToolbarResource(const LanguageLibrary& library, const std::string& name);

// The two parts of a command's string: the status prompt and the tip (the
// prompt again when the string has no tip part).
struct CommandPrompt {
    std::string prompt;
    std::string tip;
};
CommandPrompt SplitCommandString(const std::string& text);
