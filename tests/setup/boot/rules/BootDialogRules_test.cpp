// The boot dialog's own rules: operation lists per level and the index kept
// over a level change, the panes shown, the pane's follow rule and the
// progress display.
#include "setup/boot/rules/BootDialogRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace boot;

TEST(BootDialogRules, OperationListsPerLevel)
{
    struct Case {
        const char* level;
        std::vector<int> texts;  // empty: "Load soft" alone
        int count;
        bool debugVisible;
    };
    const Case cases[] = {
        {"BASIC", {}, 1, false},
        {"VELTO", {4, 5, 6, 7, 10}, 5, false},
        {"KORED", {4, 5, 6, 7, 10, 8, 9, 11, 12}, 9, true},
        {"kored", {}, 1, false},  // level words are exact
        {"", {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const OperationList list = FillOperations(c.level, 0);
        EXPECT_EQ(list.textIds, c.texts);
        EXPECT_EQ(list.count, c.count);
        EXPECT_EQ(list.debugVisible, c.debugVisible);
    }
    // Index i is operation i + 1 where the level lists operations.
    EXPECT_EQ(OperationOfIndex("KORED", 8), 9);
    EXPECT_EQ(OperationOfIndex("VELTO", 4), 5);
    EXPECT_EQ(OperationOfIndex("BASIC", 0), 0);
}

TEST(BootDialogRules, SelectionKeptWhereTheNewListHasIt)
{
    struct Case {
        const char* to;
        int previous;
        int selected;
    };
    const Case cases[] = {
        {"VELTO", 7, 0},  // KORED 7 -> VELTO: not there
        {"KORED", 3, 3},  // VELTO 3 -> KORED: kept
        {"VELTO", 4, 4},  // the last entry of VELTO
        {"VELTO", 5, 0},
        {"BASIC", 3, 0},
        {"KORED", -1, 0},  // nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + std::to_string(c.previous));
        EXPECT_EQ(FillOperations(c.to, c.previous).selected, c.selected);
    }
}

TEST(BootDialogRules, PanesShown)
{
    struct Case {
        bool checked, visible;
        int flashTest;
        bool engine, device;
    };
    const Case cases[] = {
        {true, true, 0, true, false},
        {true, false, 0, false, false},  // a checked box hidden by the level: no pane, the flag stays
        {false, true, 1, false, true},
        {true, true, 1, true, true},
    };
    for (const Case& c : cases) {
        const PaneLayout layout = LayoutPanes(c.checked, c.visible, c.flashTest);
        EXPECT_EQ(layout.enginePane, c.engine);
        EXPECT_EQ(layout.devicePane, c.device);
    }
}

TEST(BootDialogRules, PaneFollowsOnlyFromItsLastLineOrItsEnd)
{
    const std::string text = "abc\r\ndef\r\nxy";  // last line starts at 10
    struct Case {
        const char* name;
        size_t start, end;
        bool follow;
    };
    const Case cases[] = {
        {"CaretAtLastLineStart", 10, 10, true},
        {"CaretAtTheEnd", 12, 12, true},
        {"CaretInsideTheLastLine", 11, 11, false},
        {"CaretEarlier", 5, 5, false},
        {"SelectionOfTheLastLine", 10, 12, false},
        {"CaretAtTheStart", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaneAppend result = AppendToPane(text, c.start, c.end, "\r\nnew line\r\nlast");
        EXPECT_EQ(result.text, text + "\r\nnew line\r\nlast");
        EXPECT_EQ(result.follow, c.follow);
        if (c.follow) {
            EXPECT_EQ(result.caret, result.text.size() - 4);  // the start of "last"
        }
    }
    // An empty pane follows, and text without a line break keeps the caret at 0.
    const PaneAppend first = AppendToPane("", 0, 0, "one");
    EXPECT_TRUE(first.follow);
    EXPECT_EQ(first.caret, 0u);
    EXPECT_TRUE(AppendToPane(first.text, first.caret, first.caret, " two").follow);
}

TEST(BootDialogRules, ProgressSteps)
{
    struct Case {
        int steps;
        int step;
        int afterAll;  // position after `steps` steps (at least one)
    };
    const Case cases[] = {
        {6, 16, 96},
        {1, 100, 100},
        {3, 33, 99},
        {0, 100, 100},   // an empty file: one step fills the bar
        {-5, 100, 100},
        {200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        ProgressState progress;
        StartProgress(progress, "caption", c.steps);
        EXPECT_EQ(progress.step, c.step);
        EXPECT_EQ(progress.caption, "caption");
        for (int i = 0; i < std::max(c.steps, 1); ++i)
            StepProgress(progress, "step");
        EXPECT_EQ(progress.position, c.afterAll);
        EXPECT_EQ(progress.text, "step");
    }
    ProgressState progress;
    StartProgress(progress, "c", 2);
    for (int i = 0; i < 5; ++i)
        StepProgress(progress, "s");
    EXPECT_EQ(progress.position, 100);  // never beyond the bar's range
    ShowProgressText(progress, "text only");
    EXPECT_EQ(progress.position, 100);
    ClearProgress(progress);
    EXPECT_EQ(progress.position, 0);
    EXPECT_EQ(progress.caption, "");
    EXPECT_EQ(progress.text, "");
}

}  // namespace
