#include "setup/scope/ui/ScopeMenus.h"

#include <algorithm>

namespace scope {

namespace {

constexpr int kFamilyZal = 5;
constexpr int kFamilyGru = 10;
constexpr int kFamilyUjZal = 12;

bool SlowFamily(int family)
{
    return family == kFamilyZal || family == kFamilyGru || family == kFamilyUjZal;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool HasSampleModeMenus(int v)
{
    return (v > 608 && v < 700) || v > 800;
}

MenuHit HitTestMenu(const std::vector<ScopeArea>& areas, ScopePage page, int softwareVersion,
                    bool anyReferenceEnabled)
{
    const auto has = [&](ScopeArea area) { return std::find(areas.begin(), areas.end(), area) != areas.end(); };
    for (int channel = 0; channel < 2; ++channel) {
        if (!has(channel == 0 ? ScopeArea::ChannelFrame1 : ScopeArea::ChannelFrame2))
            continue;
        if (page == ScopePage::References)
            return {channel == 0 ? kMenuReference1 : kMenuReference2, channel};
        if (page == ScopePage::Channels) {
            if (HasSampleModeMenus(softwareVersion))
                return {channel == 0 ? kMenuChannel1Modes : kMenuChannel2Modes, channel};
            return {channel == 0 ? kMenuChannel1 : kMenuChannel2, channel};
        }
        // The parameter page: the point falls through.
    }
    if (has(ScopeArea::GroupArea))
        return {anyReferenceEnabled ? kMenuNone : kMenuSampleOptions, -1};
    if (has(ScopeArea::GraphPage))
        return {kMenuGraph, -1};
    return {};
}

std::vector<std::vector<int>> MenuResourceCommands(int menu)
{
    switch (menu) {
    case kMenuGraph:
        return {{32817, 32818, 32819, 32934, 32939, 32850, 32851}, {32830, 32831, 32832, 32833, 32834}};
    case kMenuChannel1:
    case kMenuChannel2:
    case kMenuChannel1Modes:
    case kMenuChannel2Modes: {
        const int c = (menu == kMenuChannel1 || menu == kMenuChannel1Modes) ? 0 : 1;
        std::vector<int> main = c == 0 ? std::vector<int>{32820, 32835, 0, 32941, 32942, 32949}
                                       : std::vector<int>{32821, 32836, 0, 32943, 32944, 32950};
        std::vector<int> sub;
        if (menu == kMenuChannel1 || menu == kMenuChannel2) {
            for (int word = 0; word <= 16; ++word)
                sub.push_back((c == 0 ? 32891 : 32910) + word);
        } else {
            for (int mode = 1; mode <= 3; ++mode)
                sub.push_back((c == 0 ? 32986 : 32989) + mode);
        }
        return {main, sub};
    }
    case kMenuReference1:
        return {{32951, 32947, 32954}};
    case kMenuReference2:
        return {{32952, 32948, 32953}};
    default:
        return {};
    }
}

MenuState PrepareMenu(int menu, const MenuContext& context)
{
    MenuState state;
    auto& items = state.items;
    switch (menu) {
    case kMenuGraph:
        items = {{32817, 9, context.hasTimeAxis, false}, {32818, 10},
                 {32819, 11},                             {32934, context.recording ? 29 : 28},
                 {32939, 30},                             {32850, 12},
                 {32851, 13},                             {32830, 14},
                 {32831, 15},                             {32832, 16},
                 {32833, 17},                             {32834, 18}};
        break;
    case kMenuChannel1:
    case kMenuChannel2:
    case kMenuChannel1Modes:
    case kMenuChannel2Modes: {
        const int c = (menu == kMenuChannel1 || menu == kMenuChannel1Modes) ? 0 : 1;
        const size_t i = static_cast<size_t>(c);
        const bool data = !context.channelBufferEmpty[i];
        items = {{c == 0 ? 32820 : 32821, 5},
                 {c == 0 ? 32835 : 32836, 7, false},
                 {c == 0 ? 32941 : 32943, 34, data},
                 {c == 0 ? 32942 : 32944, 35, data},
                 {c == 0 ? 32949 : 32950, context.channelOffsetFlag[i] == 1 ? 37 : 36, data}};
        const bool idle = context.channelEnabled[i] && context.acquisitionIdle;
        if (menu == kMenuChannel1 || menu == kMenuChannel2) {
            const bool words = idle && context.channelWordsPossible[i];
            state.submenuEnabled = words;
            for (int word = 0; word <= 16; ++word)
                items.push_back({(c == 0 ? 32891 : 32910) + word, -1, words, words && context.channelWord[i] == word});
        } else {
            state.submenuEnabled = idle;
            for (int mode = 1; mode <= 3; ++mode)
                items.push_back({(c == 0 ? 32986 : 32989) + mode, -1, idle, idle && context.sampleMode[i] == mode});
        }
        break;
    }
    case kMenuReference1:
    case kMenuReference2: {
        const size_t r = menu == kMenuReference1 ? 0 : 1;
        const bool data = !context.referenceBufferEmpty[r];
        items = {{r == 0 ? 32951 : 32952, 5},
                 {r == 0 ? 32947 : 32948, r == 0 ? 32 : 33, data},
                 {r == 0 ? 32954 : 32953, context.referenceOffsetFlag[r] == 1 ? 37 : 36, data}};
        break;
    }
    default:
        break;
    }
    return state;
}

std::vector<SampleOptionEntry> SampleOptionMenu(const std::array<std::string, 5>& options,
                                                const std::optional<std::string>& gp1, int family, int timeDivIndex,
                                                int currentOption)
{
    std::vector<SampleOptionEntry> entries;
    if (!gp1)
        return entries;
    const std::string value = Trim(*gp1);
    bool shortest = true;
    if (value == "4000")
        shortest = timeDivIndex >= (SlowFamily(family) ? 8 : 6);
    else if (value == "8000")
        shortest = !SlowFamily(family) || timeDivIndex >= 7;
    for (int option = 0; option < 5; ++option) {
        const std::string& text = options[static_cast<size_t>(option)];
        if (text.size() <= 1)
            break;
        if (option == 0 && !shortest)
            continue;
        entries.push_back({32845 + option, option, text, option == currentOption});
    }
    return entries;
}

CommandAction DescribeCommand(int command)
{
    using K = CommandKind;
    if (command == 32820 || command == 32821)
        return {K::EditTrace, -1, command - 32820};
    if (command == 32951 || command == 32952)
        return {K::EditTrace, -1, command - 32951 + 2};
    if (command == 32830 || command == 32831)
        return {K::EditAxis, -1, command - 32830};
    if (command >= 32832 && command <= 32834)
        return {K::EditCursorColor, -1, command - 32832};
    if (command == 32835 || command == 32836)
        return {K::DetachTrace, -1, command - 32835};
    if (command >= 32845 && command <= 32849)
        return {K::SampleOption, -1, command - 32845};
    if (command >= 32891 && command <= 32907)
        return {K::ChannelWord, 0, command - 32891};
    if (command >= 32910 && command <= 32926)
        return {K::ChannelWord, 1, command - 32910};
    if (command >= 32987 && command <= 32989)
        return {K::SampleMode, 0, command - 32986};
    if (command >= 32990 && command <= 32992)
        return {K::SampleMode, 1, command - 32989};
    if (command >= 32941 && command <= 32944)
        return {K::CopyToReference, (command - 32941) / 2, (command - 32941) % 2};
    if (command == 32947 || command == 32948)
        return {K::ClearReference, -1, command - 32947};
    if (command == 32949 || command == 32950)
        return {K::ToggleChannelOffset, -1, command - 32949};
    if (command == 32954)
        return {K::ToggleReferenceOffset, -1, 0};
    if (command == 32953)
        return {K::ToggleReferenceOffset, -1, 1};
    for (size_t i = 0; i < std::size(kZoomButtons); ++i) {
        if (command == kZoomButtons[i])
            return {K::Zoom, -1, kZoomFactors[i]};
    }
    switch (command) {
    case 32939:
        return {K::AutoScale};
    case 32850:
        return {K::SaveSettingsAs};
    case 32851:
        return {K::LoadSettingsFrom};
    case 32817:
        return {K::Print};
    case 32818:
        return {K::SaveCapture};
    case 32819:
        return {K::LoadCapture};
    case 32934:
        return {K::RecordTraces};
    default:
        return {};
    }
}

}  // namespace scope
