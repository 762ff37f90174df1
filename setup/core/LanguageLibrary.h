#pragma once
// The language library: the texts of the user interface in one language,
// from the folder lang/<spanish|english|basque>: its ltarvik.txt (the shell's
// and the core's texts), then every other *.txt file there in name order
// (one per subsystem: params.txt, grid.txt), read as one library. The
// library in use is the one every window takes its strings, dialog texts and
// menu texts from.
//
// The resource file is Windows-1252 text (LF or CRLF):
//   ; a comment line
//   [STRINGTABLE]
//   50107=The language changes the next time the program starts.
//   [DIALOG 333]
//   CAPTION=Communication
//   1537=Port
// A section line is '[' name ']' (blanks around the name ignored, names
// compared without regard to ASCII case). Every other line is key=text: the
// key is trimmed, the text is everything after the first '=' exactly as
// written (';' and '=' included, blanks kept), with the escapes \n (line
// break), \t (tab) and \\ (backslash); any other backslash stays as it is.
// Lines before the first section, lines without '=' and comment lines
// (first non-blank character ';') are skipped. The first text of a key
// wins, also across the files of a folder (ltarvik.txt first); a section
// named twice, in one file or in several, continues where it left off.
// Lines have no length limit.
//
// STRINGTABLE keys are string ids, decimal 0-65535; other keys there are
// ignored. A dialog's section is "DIALOG <id>", with CAPTION and its control
// ids as keys; a menu's is "MENU <id>" with its entries in file order.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct UnreadLines;

class LanguageLibrary {
public:
    struct Entry {
        std::string key;   // as written, trimmed
        std::string text;  // escapes resolved
    };

    // Reads a resource file (a resolved or program path). False when it
    // cannot be opened; the library is then left empty.
    bool Load(const std::string& path);
    // The same from the bytes of a file.
    void LoadFromText(std::string_view bytes);
    // Adds a file's texts to those already read. Lines that are none of a
    // library (text before the first section, a line without '=', a string
    // key that is no id) go to unread when given. False when the file cannot
    // be opened.
    bool Append(const std::string& path, UnreadLines* unread = nullptr);
    void AppendText(std::string_view bytes, UnreadLines* unread = nullptr);
    // A language's folder (a resolved path): ltarvik.txt (Load), then each
    // of LanguageLibraryParts (Append). False when ltarvik.txt cannot be
    // opened; the library is then empty. A part that cannot be opened
    // (unread null) or holds unread lines is passed to problem with its
    // name; what it holds whole is used all the same.
    using PartProblem = std::function<void(const std::string& name, const UnreadLines* unread)>;
    bool LoadFolder(const std::string& folder, const PartProblem& problem = {});
    void Clear();

    // A string of the string table; empty when the id is missing.
    std::string GetString(int id) const;
    bool HasString(int id) const;
    // The text of a key in a section, or null. Keys are compared without
    // regard to ASCII case.
    const std::string* Find(std::string_view section, std::string_view key) const;
    // A dialog's caption or a control's text: section "DIALOG <dialog>";
    // empty when missing.
    std::string GetDialogText(int dialog, int control) const;
    std::string GetDialogCaption(int dialog) const;
    // The entries of a section in file order (empty when it is missing).
    std::vector<Entry> GetSection(std::string_view section) const;
    bool IsEmpty() const { return sections_.empty(); }
    // Whether the program can start with this library: it holds every
    // string of ids and the start-up menu and toolbar (kStartupMenuId) with
    // entries. A library cut short or made of other bytes does not.
    bool CanStartWith(std::span<const int> ids) const;

private:
    // False for a line that is none of a library.
    bool AddLine(std::string_view line, std::string& section);

    // Section name (upper case) -> entries in file order.
    std::map<std::string, std::vector<Entry>> sections_;
    std::map<int, std::string> strings_;
};

// The program's languages, as the Language setting names them.
inline constexpr const char* kShippedLanguages[] = {"CASTELLANO", "ENGLISH", "EUSKERA"};
// The languages tried, in this order, when the library of the setting
// cannot be used.
inline constexpr const char* kFallbackLanguages[] = {"ENGLISH", "CASTELLANO", "EUSKERA"};
// The menu and toolbar the main window starts with: a library without them
// leaves the window without menus.
inline constexpr int kStartupMenuId = 128;

// The shipped language a Language setting names, compared without regard to
// ASCII case ("english" gives ENGLISH); empty for any other value.
std::string ShippedLanguage(const std::string& language);
// The resource file of a Language setting, as a program path:
// "lang\spanish\ltarvik.txt" for CASTELLANO, "lang\english\..." for ENGLISH,
// "lang\basque\..." for EUSKERA (ShippedLanguage); empty for any other value.
std::string LanguageLibraryPath(const std::string& language);
// Its folder: "lang\\english" for ENGLISH; empty for any other value.
std::string LanguageLibraryFolder(const std::string& language);
// The main file of every language's folder.
inline constexpr const char* kLanguageLibraryMainFile = "ltarvik.txt";
// The other files of a language's folder (a resolved path): the names of
// its files that end in ".txt" (any case), but the main file, in name order
// (without regard to case).
std::vector<std::string> LanguageLibraryParts(const std::string& folder);

// The library in use, from any thread. Before one is installed, and when the
// chosen language has none, it is empty: the program has no resources of
// its own, so every text then reads empty.
std::shared_ptr<const LanguageLibrary> CurrentLanguageLibrary();
// Installs a library (null: an empty one). Readers holding the previous one
// keep it alive until they let go.
void SetCurrentLanguageLibrary(std::shared_ptr<const LanguageLibrary> library);
// A string of the library in use; empty when missing.
std::string LoadResourceString(int id);

// A text with its "%s" and "%d" fields filled by values in order; "%%" is
// one '%'. Values go in as they are: a '%' inside one is not read as a field.
// A field without a value stays as written, a value without a field is
// dropped. Bytes are copied unchanged, so Windows-1252 texts stay so.
std::string FillTextFields(std::string_view format, std::initializer_list<std::string_view> values);
