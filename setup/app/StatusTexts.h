#pragma once
// The texts of the main status bar's panes, as a pure function of what the
// frame reads from the current drive, so every rule is a row of a table.
#include <optional>
#include <string>

// Pane ids of the main status bar, in no particular order.
enum StatusPaneId : unsigned {
    kPaneConnection = 59143,
    kPaneSoftwareVersion = 59144,
    kPaneAccessLevel = 59145,
    kPaneLogic = 59146,
    kPaneHardware = 59147,
    kPaneMotor = 59148,
    kPaneDeviceId = 59150,
    kPaneTask = 59151,
};

struct StatusInput {
    bool hasDrive = false;
    int connectionStatus = 0;
    std::string taskText;          // g_TaskText
    int node = 0;                  // the active axis
    int accessLevel = 0;
    std::string softwareVersion;   // "V06.02"
    std::string identText;         // the whole GV2 text
    std::string hardwareReference;
    // The item set can be read: a group list exists and no reload runs.
    bool itemsReadable = false;
    std::optional<std::string> mp1;    // MP1's value text (scaled, set 0); none without MP1
    bool isMcFamily = false;
    std::string hv5Text;
    std::optional<std::string> dp142;  // none without DP142
    // The version and hardware texts shown before, kept while booting or
    // connecting.
    std::string previousVersion;
    std::string previousHardware;
};

struct StatusTexts {
    std::string connection;
    std::string deviceId;
    std::string accessLevel;
    std::string softwareVersion;
    std::string motor;
    std::string hardware;
    std::string logic;
};

// Texts of table 2 come from the text tables in use (NvTarvikInfo::GetText).
StatusTexts ComputeStatusTexts(const StatusInput& input);

// The frame's reading of the running program. Never waits for the reload
// lock: while a reload runs the motor and logic panes get their
// placeholders.
StatusInput CurrentStatusInput(const std::string& previousVersion, const std::string& previousHardware);
