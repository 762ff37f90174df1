#pragma once
// The parameter view's rules that need no widget: columns and buttons by
// connection, read mode and family; the locked motor parameters and the
// value row; the follow-up after the store command; the motor dialog chosen
// by version and connection.
#include "setup/ui/MotorDialogs.h"
#include <functional>
#include <string>

// Text indices of table 9 for the value column titles and their tips (what
// the column holds and what its highlight means; -1 none).
struct ValueColumnTitles {
    int value = 8;    // column 3
    int second = -1;  // column 4; -1 while not connected (4 columns)
    int valueTip = -1;
    int secondTip = -1;
};
ValueColumnTitles ValueTitlesFor(bool connected, int readMode);

struct ConnectionInput {
    int status = 0;     // connection status
    int readMode = 2;   // the drive's parameter read mode
    bool hasGC4 = false;
    int family = 0;     // DriveFamily
    int accessLevel = 0;
};
struct ConnectionControls {
    bool sendReadVisible = false;  // 1012, 1014: read mode 1 only
    bool gc4Visible = false;       // 1017
    bool driveButtonsEnabled = false;  // 1014, 1012, 1076, 1017: connected
    bool fileButtonsVisible = false;   // 1015, 1016: not connected
    bool initVisible = true;       // 1077: hidden on ZAL, GRU and UJ-ZAL
    bool initEnabled = false;      // 1077: connected with a level above 0
    ValueColumnTitles titles;
};
ConnectionControls ControlsForConnection(const ConnectionInput& input);

// MP1 always; MP2-MP20 and MP24 while the MP1 text is not empty and does not
// begin with 0. mp1Text is the MP1 value text ("MP1" when the drive has none).
bool IsLockedMotorParameter(const std::string& mnemonic, const std::string& mp1Text);

struct ValueRowInput {
    bool hasRow = false;
    int itemLevel = 0;
    int viewLevel = 0;
    std::string mnemonic;  // the row's mnemonic without set
    std::string mp1Text;
    int readMode = 2;
    bool writable = false;
    bool enumerated = false;
};
// What the value row shows. Without a row the value edit and the value
// list keep their state (keepEditors).
struct ValueRow {
    bool keepEditors = false;
    bool editVisible = false;
    bool editReadOnly = false;
    bool listVisible = false;
    bool hintVisible = false;
    bool applyVisible = false;
    bool motorVisible = false;
    bool setHint = true;  // the hint becomes text 15
};
ValueRow EvaluateValueRow(const ValueRowInput& input);

// After a drive command ended (35004).
struct StoreFollowUpInput {
    bool pending = false;  // the store command's flag
    int readMode = 2;
    bool hasGC4 = false;
    bool hasGC11 = false;  // the drive has an item or command GC11
};
struct StoreFollowUpActions {
    std::function<void()> readFromDrive;    // read mode 2, before the command
    std::function<bool()> askStore;         // text 23; true for Yes
    std::function<bool(const std::string&)> runCommand;  // true when started
};
// 1 when a follow-up command was started; 0 otherwise (the caller then reacts
// as to 35006). Clearing the flag and enabling the button are the caller's.
int RunStoreFollowUp(const StoreFollowUpInput& input, const StoreFollowUpActions& actions);

// By the version number ("V06.05" -> 605) and the connection.
MotorDialogKind ChooseMotorDialog(int versionNumber, bool connected);

// 35002 with argument 0 for affects-parameters 3, else 35011 with the value.
struct Announcement {
    unsigned code = 0;
    long argument = 0;
};
Announcement AnnouncementFor(int affectsParameters);
