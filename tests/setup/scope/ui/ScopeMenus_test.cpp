#include "setup/scope/ui/ScopeMenus.h"
#include "setup/scope/ui/ScopeMenusQt.h"
#include "setup/scope/ui/ScopeGraphTexts.h"
#include "setup/scope/ui/ScopeGraphWidget.h"
#include "platform/chart/ChartEditDialog.h"

#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace scope;

TEST(ScopeMenus, AChannelFrameOpensTheMenuOfItsPageAndSoftware)
{
    struct Case {
        int version;
        int channel1, channel2;
    };
    const Case cases[] = {{608, 273, 274}, {609, 357, 358}, {699, 357, 358}, {700, 273, 274},
                          {800, 273, 274}, {801, 357, 358}, {0, 273, 274}};
    for (const Case& c : cases) {
        EXPECT_EQ(HitTestMenu({ScopeArea::ChannelFrame1, ScopeArea::GroupArea}, ScopePage::Channels, c.version, false)
                      .menu,
                  c.channel1)
            << c.version;
        const MenuHit hit = HitTestMenu({ScopeArea::ChannelFrame2, ScopeArea::GroupArea}, ScopePage::Channels,
                                        c.version, true);
        EXPECT_EQ(hit.menu, c.channel2) << c.version;
        EXPECT_EQ(hit.channel, 1);
    }

    struct Area {
        std::vector<ScopeArea> areas;
        ScopePage page;
        bool referenceEnabled;
        int menu;
    };
    const Area areas[] = {
        {{ScopeArea::ChannelFrame1, ScopeArea::GroupArea}, ScopePage::References, false, 354},
        {{ScopeArea::ChannelFrame2, ScopeArea::GroupArea}, ScopePage::References, false, 355},
        // On the parameter page a frame opens no channel menu.
        {{ScopeArea::ChannelFrame1, ScopeArea::GroupArea}, ScopePage::Parameters, false, kMenuSampleOptions},
        {{ScopeArea::ChannelFrame1, ScopeArea::GroupArea}, ScopePage::Parameters, true, kMenuNone},
        {{ScopeArea::GroupArea}, ScopePage::Channels, false, kMenuSampleOptions},
        {{ScopeArea::GroupArea}, ScopePage::Channels, true, kMenuNone},
        {{ScopeArea::GraphPage}, ScopePage::Channels, true, kMenuGraph},
        {{ScopeArea::Elsewhere}, ScopePage::Channels, false, kMenuNone},
        {{}, ScopePage::Channels, false, kMenuNone},
    };
    for (const Area& a : areas)
        EXPECT_EQ(HitTestMenu(a.areas, a.page, 609, a.referenceEnabled).menu, a.menu);
}

TEST(ScopeMenus, SampleOptionsFollowGp1AndTheFamily)
{
    const std::array<std::string, 5> hundredMicro = {"16 x 62.5 \xB5s", "8 x 125 \xB5s", "", "", ""};
    const std::array<std::string, 5> full = {"a0", "a1", "a2", "a3", "a4"};
    const auto options = [](const std::vector<SampleOptionEntry>& entries) {
        std::vector<int> list;
        for (const SampleOptionEntry& e : entries)
            list.push_back(e.option);
        return list;
    };
    // "100 µs" with GP1 4000: option 1 only.
    const std::vector<SampleOptionEntry> micro = SampleOptionMenu(hundredMicro, std::string("4000"), 1, 0, 1);
    ASSERT_EQ(micro.size(), 1u);
    EXPECT_EQ(micro[0].command, 32846);
    EXPECT_EQ(micro[0].text, "8 x 125 \xB5s");
    EXPECT_TRUE(micro[0].checked);

    struct Case {
        std::optional<std::string> gp1;
        int family;
        int index;
        bool shortestOffered;
    };
    const Case cases[] = {
        {"4000", 1, 5, false},  {"4000", 1, 6, true},   {"4000", 1, 8, true},  // "50 ms" on family 1: 0-4
        {"4000", 5, 7, false},  {"4000", 5, 8, true},   {"4000", 10, 7, false}, {"4000", 10, 8, true},
        {"4000", 12, 7, false}, {"4000", 12, 8, true},  {"8000", 5, 6, false},  {"8000", 5, 7, true},
        {"8000", 10, 6, false}, {"8000", 12, 6, false}, {"8000", 12, 7, true},  {"8000", 1, 0, true},
        {"20000", 5, 0, true},  {"12345", 10, 0, true}, {" 4000 ", 5, 7, false},
    };
    for (const Case& c : cases) {
        const std::vector<int> expected =
            c.shortestOffered ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{1, 2, 3, 4};
        EXPECT_EQ(options(SampleOptionMenu(full, c.gp1, c.family, c.index, 0)), expected)
            << *c.gp1 << " family " << c.family << " index " << c.index;
    }
    EXPECT_TRUE(SampleOptionMenu(full, std::nullopt, 1, 8, 0).empty());
    // The list ends at the first text of one character or less.
    EXPECT_EQ(options(SampleOptionMenu({"a0", "a1", "x", "a3", "a4"}, std::string("20000"), 1, 8, 0)),
              (std::vector<int>{0, 1}));
}

const MenuItemState* Item(const MenuState& state, int command)
{
    for (const MenuItemState& item : state.items) {
        if (item.command == command)
            return &item;
    }
    return nullptr;
}

TEST(ScopeMenus, PrepareSetsTextsStatesAndChecks)
{
    MenuContext context;
    MenuState graph = PrepareMenu(kMenuGraph, context);
    EXPECT_FALSE(Item(graph, 32817)->enabled);  // no time axis: nothing to print
    EXPECT_EQ(Item(graph, 32934)->text, 28);
    context.hasTimeAxis = true;
    context.recording = true;
    graph = PrepareMenu(kMenuGraph, context);
    EXPECT_TRUE(Item(graph, 32817)->enabled);
    EXPECT_EQ(Item(graph, 32934)->text, 29);

    // Reference 1 without a buffer: hide and offset greyed.
    MenuState reference = PrepareMenu(kMenuReference1, context);
    EXPECT_TRUE(Item(reference, 32951)->enabled);
    EXPECT_FALSE(Item(reference, 32947)->enabled);
    EXPECT_FALSE(Item(reference, 32954)->enabled);
    context.referenceBufferEmpty[1] = false;
    context.referenceOffsetFlag[1] = 1;
    reference = PrepareMenu(kMenuReference2, context);
    EXPECT_TRUE(Item(reference, 32948)->enabled);
    EXPECT_EQ(Item(reference, 32953)->text, 37);

    // Channel words: only for an enabled channel, idle, with words possible.
    context.channelEnabled[0] = true;
    context.channelWordsPossible[0] = true;
    context.channelWord[0] = 5;
    MenuState channel = PrepareMenu(kMenuChannel1, context);
    EXPECT_TRUE(channel.submenuEnabled);
    EXPECT_TRUE(Item(channel, 32896)->checked);
    EXPECT_FALSE(Item(channel, 32895)->checked);
    EXPECT_FALSE(Item(channel, 32835)->enabled);  // detach is always greyed
    EXPECT_FALSE(Item(channel, 32941)->enabled);  // no samples yet
    context.acquisitionIdle = false;
    EXPECT_FALSE(PrepareMenu(kMenuChannel1, context).submenuEnabled);
    context.acquisitionIdle = true;
    context.channelWordsPossible[0] = false;
    EXPECT_FALSE(PrepareMenu(kMenuChannel1, context).submenuEnabled);

    // Sample modes on newer software; channel 2 with samples and its offset removed.
    context.channelEnabled[1] = true;
    context.sampleMode[1] = 3;
    context.channelBufferEmpty[1] = false;
    context.channelOffsetFlag[1] = 1;
    channel = PrepareMenu(kMenuChannel2Modes, context);
    EXPECT_TRUE(channel.submenuEnabled);
    EXPECT_TRUE(Item(channel, 32992)->checked);
    EXPECT_TRUE(Item(channel, 32943)->enabled);
    EXPECT_EQ(Item(channel, 32950)->text, 37);
}

TEST(ScopeMenus, EveryCommandIsDescribed)
{
    struct Case {
        int command;
        CommandKind kind;
        int channel, index;
    };
    const Case cases[] = {
        {32820, CommandKind::EditTrace, -1, 0},      {32821, CommandKind::EditTrace, -1, 1},
        {32951, CommandKind::EditTrace, -1, 2},      {32952, CommandKind::EditTrace, -1, 3},
        {32830, CommandKind::EditAxis, -1, 0},       {32831, CommandKind::EditAxis, -1, 1},
        {32832, CommandKind::EditCursorColor, -1, 0}, {32834, CommandKind::EditCursorColor, -1, 2},
        {32835, CommandKind::DetachTrace, -1, 0},    {32836, CommandKind::DetachTrace, -1, 1},
        {32845, CommandKind::SampleOption, -1, 0},   {32849, CommandKind::SampleOption, -1, 4},
        {32891, CommandKind::ChannelWord, 0, 0},     {32907, CommandKind::ChannelWord, 0, 16},
        {32910, CommandKind::ChannelWord, 1, 0},     {32926, CommandKind::ChannelWord, 1, 16},
        {32987, CommandKind::SampleMode, 0, 1},      {32989, CommandKind::SampleMode, 0, 3},
        {32990, CommandKind::SampleMode, 1, 1},      {32992, CommandKind::SampleMode, 1, 3},
        {32941, CommandKind::CopyToReference, 0, 0}, {32942, CommandKind::CopyToReference, 0, 1},
        {32943, CommandKind::CopyToReference, 1, 0}, {32944, CommandKind::CopyToReference, 1, 1},
        {32947, CommandKind::ClearReference, -1, 0}, {32948, CommandKind::ClearReference, -1, 1},
        {32949, CommandKind::ToggleChannelOffset, -1, 0}, {32950, CommandKind::ToggleChannelOffset, -1, 1},
        {32954, CommandKind::ToggleReferenceOffset, -1, 0}, {32953, CommandKind::ToggleReferenceOffset, -1, 1},
        {32939, CommandKind::AutoScale, -1, -1},     {32850, CommandKind::SaveSettingsAs, -1, -1},
        {32851, CommandKind::LoadSettingsFrom, -1, -1}, {32817, CommandKind::Print, -1, -1},
        {1406, CommandKind::Zoom, -1, 1},            {1407, CommandKind::Zoom, -1, 2},
        {1408, CommandKind::Zoom, -1, 5},            {1409, CommandKind::Zoom, -1, 10},
        {32908, CommandKind::None, -1, -1},          {32909, CommandKind::None, -1, -1},
        {32986, CommandKind::None, -1, -1},          {32993, CommandKind::None, -1, -1},
    };
    for (const Case& c : cases) {
        const CommandAction action = DescribeCommand(c.command);
        EXPECT_EQ(action.kind, c.kind) << c.command;
        EXPECT_EQ(action.channel, c.channel) << c.command;
        EXPECT_EQ(action.index, c.index) << c.command;
    }
    // Every command a menu resource holds is one the window can run.
    for (const int menu : kScopeMenus) {
        for (const std::vector<int>& popup : MenuResourceCommands(menu)) {
            for (const int command : popup) {
                if (command == 0)
                    continue;
                EXPECT_NE(DescribeCommand(command).kind, CommandKind::None) << menu << ": " << command;
            }
        }
    }
}

TEST(ScopeMenusQt, MenusAreBuiltWithTheSubmenuAtItsPosition)
{
    testsupport::TestApplication();
    testsupport::UseLanguageLibrary("ENGLISH");
    MenuContext context;
    context.channelEnabled[0] = true;
    context.sampleMode[0] = 2;
    const auto texts = [](int index) { return "text " + std::to_string(index); };

    QMenu menu;
    ASSERT_TRUE(BuildScopeMenu(menu, kMenuChannel1Modes, context, texts));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("32820"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("text 5"));
    EXPECT_FALSE(actions[1]->isEnabled());  // detach
    EXPECT_TRUE(actions[2]->isSeparator());
    ASSERT_NE(actions[3]->menu(), nullptr);
    EXPECT_TRUE(actions[3]->isEnabled());
    const QList<QAction*> modes = actions[3]->menu()->actions();
    ASSERT_EQ(modes.size(), 3);
    EXPECT_TRUE(modes[1]->isChecked());
    EXPECT_FALSE(modes[0]->isChecked());
    for (int position : kChannelBufferPositions)
        EXPECT_FALSE(actions[position]->isEnabled()) << position;

    ASSERT_TRUE(BuildScopeMenu(menu, kMenuGraph, context, texts));
    ASSERT_NE(menu.actions()[0]->menu(), nullptr);
    EXPECT_EQ(menu.actions()[0]->menu()->title(), QStringLiteral("text 8"));
    EXPECT_EQ(menu.actions()[0]->menu()->actions().size(), 5);
    EXPECT_FALSE(menu.actions()[1]->isEnabled());  // print without a time axis

    EXPECT_FALSE(BuildScopeMenu(menu, 999, context, texts));
    EXPECT_TRUE(menu.isEmpty());

    BuildSampleOptionMenu(menu, SampleOptionMenu({"a0", "a1", "a2", "", ""}, std::string("20000"), 1, 8, 2));
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[2]->objectName(), QStringLiteral("32847"));
    EXPECT_TRUE(menu.actions()[2]->isChecked());
}

TEST(ScopeMenusQt, TextsInEveryLanguage)
{
    testsupport::TextList list;
    for (const int id : kScopeGraphStrings)
        list.strings.push_back({id, 0});
    for (const int menu : kScopeMenus)
        list.menus.push_back({menu, MenuResourceCommands(menu)});
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST(ScopeMenusQt, TheEditDialogShowsItsWholeTextsInEachLanguage)
{
    testsupport::TestApplication();
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguageLibrary(language);
        const chart::EditTexts texts = ScopeEditTexts();
        EXPECT_FALSE(texts.caption.isEmpty());
        EXPECT_EQ(texts.styles.size(), 3);
        chart::ChartEditDialog dialog({1, 2, 0xFF}, texts, nullptr);
        dialog.show();
        testsupport::ProcessEvents();
        EXPECT_EQ(testsupport::FindCutTexts(&dialog), std::vector<std::string>{});
        if (std::string(language) == "ENGLISH") {
            EXPECT_FALSE(testsupport::SaveScreenshot(&dialog, "scope_edit_dialog").empty());
        }
    }
    testsupport::UseLanguageLibrary("ENGLISH");
}

}  // namespace
