#pragma once
// The main frame's commands: their ids, and the rules that enable and check
// them, as one pure function over what the frame knows at the moment (the
// current drive, its window slots, the connection status, the bars). The
// frame re-runs it for every command on the events that can change a state
// (connection, access level, window slots, views, a menu opening).
#include "setup/ui/WindowSlots.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Command ids (menu and toolbar resources of the language library).
enum MainFrameCommand : int {
    ID_PREFERENCES = 32771,
    ID_SIGNAL_GENERATOR = 32773,
    ID_UPLOAD = 32776,
    ID_DOWNLOAD = 32777,
    ID_ANALOG_OUTPUTS = 32778,
    ID_ACCESS_LEVEL = 32779,
    ID_PARAMETER_VIEW = 32780,
    ID_CONNECT = 32781,
    ID_VARIABLE_VIEW = 32783,
    ID_SELECT_DEVICE = 32784,
    ID_ERROR_VIEW = 32788,
    ID_DIRECT_ACCESS = 32795,
    ID_TOGGLE_COMMAND_BAR = 32796,
    ID_HARD_SOFT = 32799,
    ID_WATCH = 32800,
    ID_TOGGLE_DRIVE_STATUS_BAR = 32812,
    ID_DIGITAL_IO = 32813,
    ID_OP_STATUS = 32814,
    ID_PRINT_PARAMETERS = 32815,
    ID_OSCILLOSCOPE = 32816,
    ID_DEBUGGER = 32876,
    ID_MEMORY_VIEW = 32878,
    ID_BOOT = 32930,
    ID_TABLE_EDITOR = 32955,
    ID_CONFIGURATION = 32961,
    ID_CAM_EDITOR = 32976,
    ID_PARAMETER_WIZARD = 32977,
    ID_AXIS_ADJUSTMENT = 32978,
    ID_MC_FILES_DOWNLOAD = 33002,
    ID_MC_FILES_UPLOAD = 33003,
};

// The framework's own commands the menus carry.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;

// The 30 commands of the frame, in id order.
const std::vector<int>& MainFrameCommandIds();

// What the rules look at.
struct CommandContext {
    bool hasDrive = false;        // g_CurrentDrive names a drive
    int connectionStatus = 0;     // ConnectionStatus
    int family = -1;              // DriveFamily of the current drive
    bool isMcFamily = false;
    int commProtocol = 0;         // 0/1 native, 2/3 Modbus
    // NvTarvikInfo::IsCommandEnabled for the current drive.
    std::function<bool(int commandClass)> isEnabled;
    std::array<bool, 12> docLive{};   // document slots holding a live window
    std::array<bool, 12> toolLive{};  // tool slots holding a live window
    bool bootWindowLive = false;
    bool commandBarVisible = false;
    bool driveStatusBarVisible = false;
};

struct CommandState {
    bool enabled = false;
    // No value: the check mark is left as it is.
    std::optional<bool> checked = false;
};

CommandState EvaluateCommand(int id, const CommandContext& context);

// The context of the running program (the core's state and slots); the
// frame adds what only it knows, the bars.
CommandContext CurrentCommandContext(bool commandBarVisible, bool driveStatusBarVisible);

// Which document template the configuration command opens for a family:
// 11 (configuration wizard), 7 (axis configuration), or -1 (none).
int ConfigurationTemplate(int family);

// The menu and toolbar resource of a family (APPN_MODELTYPE), by the
// current drive's family and software version number (V06.02 is 602).
int FamilyResourceId(int notifiedFamily, int currentFamily, int versionNumber);

// Which signal-generator window the command opens.
enum class GeneratorKind { V5, BelowV401, V401 };
GeneratorKind ChooseGenerator(bool isMcFamily, const std::string& softwareVersion);
