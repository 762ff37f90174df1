#pragma once
// The oscilloscope's context menus as plain rules: which menu a right click
// opens, the entries of each menu with their texts (of table 22), states and
// checks, the sample-option menu, and what each command of these menus and
// of the zoom buttons asks for. ScopeMenusQt.h shows them; the window runs
// the commands.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace scope {

// Menus (language library resources, except the sample-option menu).
inline constexpr int kMenuGraph = 271;
inline constexpr int kMenuChannel1 = 273;
inline constexpr int kMenuChannel2 = 274;
inline constexpr int kMenuChannel1Modes = 357;
inline constexpr int kMenuChannel2Modes = 358;
inline constexpr int kMenuReference1 = 354;
inline constexpr int kMenuReference2 = 355;
inline constexpr int kMenuSampleOptions = 1;
inline constexpr int kMenuNone = 0;
inline constexpr int kScopeMenus[] = {271, 273, 274, 354, 355, 357, 358};

// Where a menu resource's second popup goes in its first: menu 271 at
// position 0, the channel menus at position 3.
inline constexpr int kGraphSubmenuPosition = 0;
inline constexpr int kChannelSubmenuPosition = 3;
// Channel menu positions greyed while the channel's buffer is empty.
inline constexpr int kChannelBufferPositions[] = {4, 5, 6};

// Software versions above 608 and below 700, or above 800, choose the
// sample mode per channel (menus 357/358); others the channel word.
bool HasSampleModeMenus(int softwareVersion);

enum class ScopePage { Channels, References, Parameters };
enum class ScopeArea { ChannelFrame1, ChannelFrame2, GroupArea, GraphPage, Elsewhere };

struct MenuHit {
    int menu = kMenuNone;
    int channel = -1;  // 0 or 1 for a frame
};
// areas: every area holding the point, innermost first (a frame lies in
// the group area).
MenuHit HitTestMenu(const std::vector<ScopeArea>& areas, ScopePage page, int softwareVersion,
                    bool anyReferenceEnabled);

// The window's state the menus show.
struct MenuContext {
    bool hasTimeAxis = false;
    bool recording = false;  // a multi-trace recording runs
    bool acquisitionIdle = true;
    std::array<bool, 2> channelEnabled{};
    std::array<bool, 2> channelBufferEmpty{true, true};
    std::array<int, 2> channelOffsetFlag{};
    // The channel's variable is longer than 2 bytes and the drive has channel words.
    std::array<bool, 2> channelWordsPossible{};
    std::array<int, 2> channelWord{};
    std::array<int, 2> sampleMode{1, 1};  // 1 automatic, 2 16-bit, 3 32-bit
    std::array<bool, 2> referenceBufferEmpty{true, true};
    std::array<int, 2> referenceOffsetFlag{};
};

struct MenuItemState {
    int command = 0;
    int text = -1;  // table 22 index; -1: the resource's text stays
    bool enabled = true;
    bool checked = false;
};
struct MenuState {
    std::vector<MenuItemState> items;  // by command
    bool submenuEnabled = true;
};
MenuState PrepareMenu(int menu, const MenuContext& context);

// The commands of a menu resource, popup 1 then popup 2 (the submenu).
std::vector<std::vector<int>> MenuResourceCommands(int menu);

// Sample-option menu: the option texts of the current time-division row,
// GP1's value text (nullopt when the drive has none), the family, the row.
struct SampleOptionEntry {
    int command;
    int option;
    std::string text;
    bool checked;
};
std::vector<SampleOptionEntry> SampleOptionMenu(const std::array<std::string, 5>& options,
                                                const std::optional<std::string>& gp1, int family, int timeDivIndex,
                                                int currentOption);

// What a command asks for.
enum class CommandKind {
    None,
    EditTrace,          // index: analogue trace 0-3
    EditAxis,           // index 0 x, 1 y
    EditCursorColor,    // index 0-2
    DetachTrace,        // index 0-1
    SampleOption,       // index 0-4
    ChannelWord,        // channel, index 0-16
    SampleMode,         // channel, index 1-3
    AutoScale,
    CopyToReference,    // channel, index reference 0-1
    ClearReference,     // index 0-1
    ToggleChannelOffset,  // index 0-1
    ToggleReferenceOffset,  // index 0-1
    SaveSettingsAs,
    LoadSettingsFrom,
    Print,
    SaveCapture,
    LoadCapture,
    RecordTraces,
    Zoom,               // index the factor
};
struct CommandAction {
    CommandKind kind = CommandKind::None;
    int channel = -1;
    int index = -1;
};
CommandAction DescribeCommand(int command);
// The zoom buttons 1406-1409 and their factors.
inline constexpr int kZoomButtons[] = {1406, 1407, 1408, 1409};
inline constexpr int kZoomFactors[] = {1, 2, 5, 10};

}  // namespace scope
