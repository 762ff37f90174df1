#pragma once
// The drive's item groups: each group is one letter with its name, its
// parameter list and its variable list; the group list routes descriptor
// lines, items-file records and language texts to them, finds items by
// mnemonic, and writes and reads the parameter-table text.
//
// A mnemonic is the group letter, the kind letter (P parameter, V variable)
// and the decimal item number, optionally with a point and a set 0-7:
// PP159, GV7, PP159.3. Items keep their own kind letter, so PP7 and a GV7
// saved in the parameter table are two items that never stand for each other.
#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {
class TextWriter;
}
struct ItemRecord;

// The parts of a mnemonic. The number must be wholly decimal digits 0-65535
// (blanks around allowed) and a set suffix wholly digits 0-7; anything else
// is no mnemonic, so "PPx" and PP70000 never alias another item.
struct MnemonicParts {
    char group = 0;
    char kind = 0;
    uint16_t number = 0;
    int set = -1;  // -1 when there is no suffix
};
std::optional<MnemonicParts> ParseMnemonic(std::string_view text);

class CGrupo {
public:
    CGrupo(char letter, std::string name);
    CGrupo(const CGrupo&) = delete;
    CGrupo& operator=(const CGrupo&) = delete;

    char GetLetter() const { return m_Letter; }
    std::string GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

    // A PAR.DSC (kind P) or VAR.DSC (any other kind) line: itemText is the
    // mnemonic without its group letter ("P159"), fields the rest of the
    // line. True when an item was added.
    bool AddItemLine(bool motionControllerLayout, const std::string& versionFolderText, const std::string& itemText,
                     const std::string& fields);
    // An items-file record: kind P, or saved in the parameter table, goes to
    // the parameter list; kind V to the variable list; others add nothing.
    // True when an item was added.
    bool AddItem(const ItemRecord& record);

    // A PAR.<lang> or VAR.<lang> line for this group: itemText is the
    // mnemonic without its group letter, fields the name, units, description
    // and one text per listed value. An unknown item changes nothing.
    void SetItemTexts(const std::string& itemText, const std::string& fields);
    // The same from an items-file record (mnemonic with its group letter);
    // the bit names are not used.
    void SetItemTextsFromFields(const std::string& mnemonic, const std::string& name, const std::string& units,
                                const std::string& description, const std::vector<std::string>& valueTexts,
                                const std::vector<std::string>& bitNames);

    // One parameter-table line for this group: itemText is the mnemonic
    // without its group letter ("P159.2"), value the raw value text. which 0
    // sets the value, 1 the second value, 2 both. True when a parameter took it.
    bool SetParameterFromLine(const std::string& itemText, const std::string& value, int which);

    // The first parameter (or variable) with that kind letter and number.
    CParametro* FindParameter(uint16_t number, char kindLetter = 'P') const;
    CVariable* FindVariable(uint16_t number, char kindLetter = 'V') const;
    // The item a mnemonic of this group names, wherever it lives: a parameter
    // of that letter, else (for a letter other than P) a variable of it.
    CData* FindOwnItem(char kindLetter, uint16_t number) const;
    CParametro* FindParameterByName(const std::string& text, bool afterItem, uint16_t afterNumber) const;
    CVariable* FindVariableByName(const std::string& text, bool afterItem, uint16_t afterNumber) const;
    CParametro* GetParameterAt(int index) const { return m_Parameters.GetAt(index); }
    CVariable* GetVariableAt(int index) const { return m_Variables.GetAt(index); }

    // Motor kind 3 counts every item whatever the level.
    int GetParameterCount(int motorKind, int accessLevel) const;
    int GetVariableCount(int motorKind, int accessLevel) const;
    int GetVariableCountFor(int driveKind, int motorKind, int accessLevel) const;
    // Visible items for the drive and motor kind; the level restricts nothing.
    int CountShownParameters(int driveKind, int motorKind, int accessLevel) const;
    int CountShownVariables(int driveKind, int motorKind, int accessLevel) const;
    bool HasSetParameters() const { return m_Parameters.HasSetParameters(); }

    // Annotated: nothing when no parameter is for the drive and motor kind,
    // else a "[ name ]" line and an empty line before the parameters' lines.
    void WriteParameterTable(win::TextWriter& file, int driveKind, int motorKind, bool annotated) const;

    CParameterList& GetParameters() { return m_Parameters; }
    const CParameterList& GetParameters() const { return m_Parameters; }
    CVariableList& GetVariables() { return m_Variables; }
    const CVariableList& GetVariables() const { return m_Variables; }

private:
    // Calls apply with the item (CParametro& or CVariable&) FindOwnItem finds.
    template <typename Apply>
    bool ApplyToOwnItem(char kindLetter, uint16_t number, Apply&& apply) const;

    char m_Letter = 0;
    std::string m_Name;
    CParameterList m_Parameters;
    CVariableList m_Variables;
};

class CGroupList {
public:
    CGroupList() = default;
    ~CGroupList() { RemoveAll(); }
    CGroupList(const CGroupList&) = delete;
    CGroupList& operator=(const CGroupList&) = delete;
    CGroupList(CGroupList&&) = default;
    CGroupList& operator=(CGroupList&&) = default;

    // A PAR.DSC or VAR.DSC line ("PP159,..."); a group missing for its letter
    // is created with an empty name. True when an item was added; a line that
    // adds nothing leaves no new group behind.
    bool AddItemLine(bool motionControllerLayout, const std::string& versionFolderText, const std::string& line);
    // -1 when no group has the mnemonic's first letter (nothing added), else 0.
    int AddItem(const ItemRecord& record);
    // Takes ownership and keeps the letters in ascending order, compared as
    // signed 8-bit values; an equal letter goes behind. Null is ignored.
    void InsertGroup(std::unique_ptr<CGrupo> group);

    // "letter,name": names an existing group.
    void SetGroupNameLine(const std::string& line);
    // "mnemonic,name,units,description,value texts...".
    void SetItemTexts(const std::string& line);
    void SetItemTextsFromFields(const std::string& mnemonic, const std::string& name, const std::string& units,
                                const std::string& description, const std::vector<std::string>& valueTexts,
                                const std::vector<std::string>& bitNames);
    // "mnemonic[.set] value" (trimmed, as parameter files hold it). which 0:
    // value, 1: second value, 2: both, other: nothing. The mnemonic's kind
    // letter and number must name the parameter; a set suffix must be a set
    // the parameter has (a parameter without sets takes set 0 only). True
    // when a parameter took the value.
    bool SetParameterFromLine(const std::string& line, int which);

    CGrupo* FindGroup(char letter) const;
    CGrupo* GetGroupAt(int index) const;
    int IndexOfGroup(char letter) const;
    int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
    bool IsEmpty() const { return m_Groups.empty(); }

    // The parameter-list item a mnemonic names (P, or V for a variable saved
    // in the parameter table), or null.
    CParametro* FindItem(const std::string& mnemonic) const;
    // The variable-list item a V mnemonic names, or null.
    CVariable* FindVariable(const std::string& mnemonic) const;
    // FindItem, else FindVariable.
    CData* FindAnyItem(const std::string& mnemonic) const;

    bool HasSetParameters() const;
    // Every group's block followed by an empty line.
    void WriteParameterTable(win::TextWriter& file, int driveKind, int motorKind, bool annotated) const;

    // Identifier lookups over every item, groups in order and in each group
    // the parameters before the variables; the first match gives its
    // mnemonic with the item's own kind letter, no match (or an empty text)
    // gives "". Identifiers compare exactly.
    //
    // idn is a SERCOS identification number in decimal (0-65535, blanks
    // around allowed) whose bits 12-14 hold the parameter set; the item is
    // the one whose IDSercos is the number with those bits cleared. A
    // parameter with sets gives the set suffix ("PP112.4"). A text that is
    // no such number gives "".
    std::string GetMnemonicOfSercosIdn(const std::string& idn) const;
    std::string GetMnemonicOfSercosId(const std::string& id) const;
    std::string GetMnemonicOfModbusId(const std::string& id) const;

    void RemoveAll() { m_Groups.clear(); }

private:
    std::vector<std::unique_ptr<CGrupo>> m_Groups;
};
