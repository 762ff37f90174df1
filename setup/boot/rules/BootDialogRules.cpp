#include "setup/boot/rules/BootDialogRules.h"

#include <algorithm>
#include <iterator>

namespace boot {

int LevelIndex(const std::string& levelWord)
{
    if (levelWord == kLevelVelto)
        return 1;
    if (levelWord == kLevelKored)
        return 2;
    return 0;
}

OperationList FillOperations(const std::string& levelWord, int previousIndex)
{
    OperationList list;
    const int level = LevelIndex(levelWord);
    if (level == 0) {
        list.count = 1;
    } else {
        list.count = level == 1 ? kVeltoOperations : static_cast<int>(std::size(kOperations));
        for (int i = 0; i < list.count; ++i)
            list.textIds.push_back(kOperations[i].text);
    }
    list.debugVisible = level == 2;
    const int remembered = previousIndex < 0 ? 0 : previousIndex;
    list.selected = remembered + 1 > list.count ? 0 : remembered;
    return list;
}

int OperationOfIndex(const std::string& levelWord, int index)
{
    if (LevelIndex(levelWord) == 0)
        return 0;
    return index >= 0 ? index + 1 : 1;
}

PaneLayout LayoutPanes(bool debugChecked, bool debugVisible, int flashTest)
{
    return {debugChecked && debugVisible, flashTest != 0};
}

size_t LastLineStart(const std::string& text)
{
    const size_t newline = text.rfind('\n');
    return newline == std::string::npos ? 0 : newline + 1;
}

PaneAppend AppendToPane(const std::string& text, size_t selectionStart, size_t selectionEnd,
                        const std::string& added)
{
    PaneAppend result;
    result.text = text + added;
    const bool empty = selectionStart == selectionEnd;
    result.follow = empty && (selectionStart == LastLineStart(text) || selectionStart == text.size());
    if (result.follow)
        result.caret = LastLineStart(result.text);
    return result;
}

int ProgressStep(int steps)
{
    return steps > 0 ? 100 / steps : 100;
}

void StartProgress(ProgressState& progress, const std::string& caption, int steps)
{
    progress.step = ProgressStep(steps);
    progress.caption = caption;
}

void StepProgress(ProgressState& progress, const std::string& text)
{
    progress.text = text;
    progress.position = std::min(100, progress.position + progress.step);
}

void ShowProgressText(ProgressState& progress, const std::string& text)
{
    progress.text = text;
}

void ClearProgress(ProgressState& progress)
{
    progress.caption.clear();
    progress.text.clear();
    progress.position = 0;
}

}  // namespace boot
