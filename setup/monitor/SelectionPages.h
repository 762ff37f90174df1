#pragma once
// The selection pages of the watch sheet without their widgets: the drive
// page (drive variables and commands by group, typed names, the axis
// selector), the motion-controller page (the drive's name lists LV33 and
// LV34) and the PLC page (the resources of the logic's option word). Each
// moves lines between its available list and its chosen list; chosen line p
// is the watch entry of the page's kind at position p, so the chosen lists
// never sort.
#include "setup/monitor/ResourceLines.h"
#include "setup/monitor/WatchDrive.h"
#include "setup/monitor/WatchEffects.h"
#include "setup/monitor/WatchList.h"

#include <optional>
#include <string>
#include <vector>

struct ListLine {
    std::string text;
    int data = 0;  // drive page: 0 command, 1 variable, 2 typed name
    bool operator==(const ListLine&) const = default;
};

// Item kinds of the drive page's lines.
inline constexpr int kLineCommand = 0;
inline constexpr int kLineVariable = 1;
inline constexpr int kLineTypedName = 2;

// The name of a drive page line: the text after its axis prefix "(n)".
std::string LineMnemonic(const std::string& text);

class CItemRegulador;
// The item a drive page line names: a variable by its group letter and
// number, a command by its mnemonic, a typed name as any item (parameters
// included) or command. Null when the drive has none.
CItemRegulador* FindLineItem(const WatchDriveFacts& facts, const std::string& mnemonic, int data);
// The access level the item or command a line names needs; none when it
// names neither.
std::optional<int> RequiredLevel(const WatchDriveFacts& facts, const std::string& mnemonic, int data);

class SelectionPage {
public:
    virtual ~SelectionPage() = default;
    SelectionPage(const SelectionPage&) = delete;
    SelectionPage& operator=(const SelectionPage&) = delete;

    const std::vector<ListLine>& Available() const { return m_Available; }
    const std::vector<ListLine>& Chosen() const { return m_Chosen; }
    int ChosenCount() const { return static_cast<int>(m_Chosen.size()); }

    // -1 or a line outside the list selects none.
    void SelectAvailable(int line);
    void SelectChosen(int line);
    int SelectedAvailable() const { return m_SelectedAvailable; }
    int SelectedChosen() const { return m_SelectedChosen; }
    // A list took the focus: the move button adds (available) or removes
    // (chosen); the chosen list's selection goes.
    void FocusAvailable();
    void FocusChosen();
    bool Removing() const { return m_Removing; }

    struct Buttons {
        bool moveEnabled = false;
        int moveIcon = 0;  // 228 adding, 230 removing
        bool clearEnabled = false;
        bool operator==(const Buttons&) const = default;
    };
    Buttons GetButtons() const;
    enum class Key { Enter, Delete };
    // Enter on the available list or Delete on the chosen list runs the move
    // while the move or clear button allows it.
    bool KeyRunsMove(Key key, bool availableFocused, bool chosenFocused) const;

    // The move button: adds the selected available line, or removes the
    // selected chosen line.
    void OnMove();
    // Empties the chosen list and removes the page's entries.
    virtual void OnClear();

protected:
    SelectionPage(WatchList& entries, const WatchDriveFacts& facts, int kind);
    // Adds the selected available line (nothing when none is).
    virtual void AddChosen() = 0;
    virtual void RemoveChosen();
    // Appends a chosen line and its entry; false when the list is full.
    bool AppendChosen(const ListLine& line, int axis);

    WatchList& m_Entries;
    const WatchDriveFacts& m_Facts;
    const int m_Kind;
    std::vector<ListLine> m_Available;
    std::vector<ListLine> m_Chosen;
    int m_SelectedAvailable = -1;
    int m_SelectedChosen = -1;
    bool m_Removing = false;
};

class DrivePageModel : public SelectionPage {
public:
    DrivePageModel(WatchList& entries, const WatchDriveFacts& facts, WatchEffects& effects);
    // A name dialog still open gives the main window back.
    ~DrivePageModel() override;

    // The axis selector: shown on a bus of more than one axis, lines "1" to
    // MaxAxis, the active axis selected.
    bool AxisSelectorVisible() const { return !m_AxisLines.empty(); }
    const std::vector<std::string>& AxisLines() const { return m_AxisLines; }
    int AxisIndex() const { return m_AxisIndex; }
    void SetAxisIndex(int index);
    // The selected axis number; 0 without a selector.
    int GetAxis() const;
    // Selects the line of axis; nothing changes when there is none.
    void SelectAxis(int axis);
    // "(n)" of the selected axis on a bus of several axes, else "".
    std::string AxisPrefix() const;

    // Readable, visible variables for the drive and motor kind and commands,
    // at most the drive's level, group by group; the selected line stays.
    void FillAvailable();

    struct TypeNameButton {
        bool visible = false;  // at access level exactly 2
        bool enabled = false;
        bool operator==(const TypeNameButton&) const = default;
    };
    TypeNameButton GetTypeNameButton() const;
    // Disables the main window and opens the name dialog (text 7 of table 18).
    void OnTypeName();
    // The name dialog closed (request code 106).
    void OnEditBoxResult(bool ok, const std::string& text);
    bool EditBoxOpen() const { return m_EditBoxOpen; }
    // A typed name, with the axis prefix on a bus of several axes.
    void AddTypedItem(const std::string& text);
    // A line as it stands, with its entry on the selected axis.
    bool AddLine(const std::string& text, int data);
    // Drops chosen line p and its entry.
    void RemoveLine(int line);
    // Drops every chosen line whose item or command needs a higher access
    // level than the drive's (RequiredLevel of its name without the axis
    // prefix); lines that name neither stay. The number of lines dropped.
    int PruneByAccessLevel();

protected:
    void AddChosen() override;

private:
    WatchEffects& m_Effects;
    std::vector<std::string> m_AxisLines;
    int m_AxisIndex = -1;
    bool m_EditBoxOpen = false;
};

// Shared by the motion-controller and PLC pages: each chosen line keeps the
// index of the available line it came from.
class ResourcePage : public SelectionPage {
public:
    const std::vector<int>& SourceLines() const { return m_SourceLines; }
    // -1 outside the chosen list.
    int SourceLine(int chosen) const;
    // Chooses available line (a saved entry); false when it is no line that
    // can be chosen or the list is full.
    bool AddSourceLine(int line);
    void OnClear() override;

protected:
    ResourcePage(WatchList& entries, const WatchDriveFacts& facts, int kind) : SelectionPage(entries, facts, kind) {}
    void AddChosen() override;
    void RemoveChosen() override;
    virtual bool CanChoose(int line) const;

    std::vector<int> m_SourceLines;
};

class McPageModel : public ResourcePage {
public:
    McPageModel(WatchList& entries, const WatchDriveFacts& facts, WatchDriveAccess& drive);
    // Reads LV33 and LV34 (failures are the core's boxes, and leave their
    // part of the list empty) and fills the available list.
    void OnSetActive();
    void FillNames(const std::vector<std::string>& nameLists);

protected:
    bool CanChoose(int line) const override;

private:
    WatchDriveAccess& m_Drive;
};

class PlcPageModel : public ResourcePage {
public:
    PlcPageModel(WatchList& entries, const WatchDriveFacts& facts);
    // The lines of the resource kinds of the option word.
    void OnSetActive();
    const PlcKindCounts& Counts() const { return m_Counts; }

private:
    PlcKindCounts m_Counts;
};
