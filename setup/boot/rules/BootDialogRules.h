#pragma once
// The boot dialog's (343) own rules without widgets: the boot levels and
// the operations each allows, the Debug box, which panes show, how a pane
// follows the output, and the progress display.
#include <cstddef>
#include <string>
#include <vector>

namespace boot {

// Control ids of dialog 343.
inline constexpr int kLevelButton = 4;
inline constexpr int kSettingsButton = 1000;
inline constexpr int kModuleTableButton = 1604;
inline constexpr int kOperationList = 1575;
inline constexpr int kDebugBox = 1574;
inline constexpr int kLevelText = 1581;
inline constexpr int kOperationLabel = 1578;
inline constexpr int kModuleTableLabel = 1573;
inline constexpr int kFolderLabel = 1577;
inline constexpr int kFolderText = 1595;
inline constexpr int kProgressCaption = 1011;
inline constexpr int kProgressText = 1010;
inline constexpr int kProgressBar = 1009;
inline constexpr int kEnginePane = 1007;
inline constexpr int kDevicePane = 1008;

// Icons of the buttons (the program's icons by id).
inline constexpr int kIconRun = 184;
inline constexpr int kIconClose = 188;
inline constexpr int kIconLevel = 187;
inline constexpr int kIconSettings = 193;
inline constexpr int kIconChoose = 190;

inline constexpr const char* kLevelBasic = "BASIC";
inline constexpr const char* kLevelVelto = "VELTO";
inline constexpr const char* kLevelKored = "KORED";

// The level index the engine is given: 1 "VELTO", 2 "KORED", 0 otherwise.
int LevelIndex(const std::string& levelWord);

// The operations by list index: operation number and its text of table 28.
struct OperationEntry {
    int operation;
    int text;
};
inline constexpr OperationEntry kOperations[] = {
    {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 10}, {6, 8}, {7, 9}, {8, 11}, {9, 12},
};
inline constexpr int kVeltoOperations = 5;
// The one entry at level "BASIC"; the run takes the operation from the drive.
inline constexpr const char* kLoadSoftEntry = "Load soft";

struct OperationList {
    // Texts of table 28 of the entries; empty at level BASIC, which shows
    // kLoadSoftEntry alone.
    std::vector<int> textIds;
    int count = 0;       // entries in the list
    int selected = 0;
    bool debugVisible = false;
};
// The list for a level word, keeping the index selected before (-1: none,
// taken as 0) when the new list has it, else 0.
OperationList FillOperations(const std::string& levelWord, int previousIndex);

// The operation of a list index at a level: index + 1 at VELTO and KORED;
// 0 at BASIC (the run chooses).
int OperationOfIndex(const std::string& levelWord, int index);

// Which panes show: the engine pane while the Debug box is checked and
// visible, the device pane with the FlashTest setting.
struct PaneLayout {
    bool enginePane = false;
    bool devicePane = false;
};
PaneLayout LayoutPanes(bool debugChecked, bool debugVisible, int flashTest);

// Appending to a pane. The pane follows the output when its selection is
// empty and stands at the start of its last line (where a following pane
// leaves it) or at the end of the text; the caret then goes to the start of
// the new last line. Otherwise the caret stays where the user put it.
struct PaneAppend {
    std::string text;
    bool follow = false;
    size_t caret = 0;  // when following
};
PaneAppend AppendToPane(const std::string& text, size_t selectionStart, size_t selectionEnd,
                        const std::string& added);
// The index where the last line of a text starts (after its last '\n').
size_t LastLineStart(const std::string& text);

// The progress display: a caption, a text and a bar of 0-100.
struct ProgressState {
    std::string caption;
    std::string text;
    int position = 0;
    int step = 1;
};
// The bar's step for a step count: 100 / steps; a count of 0 (or less)
// fills the bar in one step, so a phase over an empty file moves it once.
int ProgressStep(int steps);
void StartProgress(ProgressState& progress, const std::string& caption, int steps);
void StepProgress(ProgressState& progress, const std::string& text);
void ShowProgressText(ProgressState& progress, const std::string& text);
void ClearProgress(ProgressState& progress);

}  // namespace boot
