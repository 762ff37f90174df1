#include "setup/params/ParameterViewRules.h"

#include "setup/model/DriveFamily.h"

ValueColumnTitles ValueTitlesFor(bool connected, int readMode)
{
    if (!connected)
        return {8, -1};
    return readMode == 2 ? ValueColumnTitles{7, 9, 31, 32} : ValueColumnTitles{26, 27, 33, 34};
}

ConnectionControls ControlsForConnection(const ConnectionInput& input)
{
    ConnectionControls controls;
    const bool connected = input.status == 1;
    controls.sendReadVisible = input.readMode == 1;
    controls.gc4Visible = input.hasGC4;
    controls.driveButtonsEnabled = connected;
    controls.fileButtonsVisible = !connected;
    controls.initVisible = input.family != FamilyZAL && input.family != FamilyGRU && input.family != FamilyUJZAL;
    controls.initEnabled = connected && input.accessLevel > 0;
    controls.titles = ValueTitlesFor(connected, input.readMode);
    return controls;
}

bool IsLockedMotorParameter(const std::string& mnemonic, const std::string& mp1Text)
{
    if (mnemonic == "MP1")
        return true;
    if (mnemonic.size() < 3 || mnemonic.compare(0, 2, "MP") != 0)
        return false;
    int number = 0;
    for (size_t i = 2; i < mnemonic.size(); ++i) {
        if (mnemonic[i] < '0' || mnemonic[i] > '9' || number > 1000)
            return false;
        number = number * 10 + (mnemonic[i] - '0');
    }
    if (mnemonic[2] == '0' || !((number >= 2 && number <= 20) || number == 24))
        return false;
    return !mp1Text.empty() && mp1Text[0] != '0';
}

ValueRow EvaluateValueRow(const ValueRowInput& input)
{
    ValueRow row;
    if (!input.hasRow) {
        row.keepEditors = true;
        return row;
    }
    bool show = false;
    if (input.itemLevel <= input.viewLevel) {
        if (IsLockedMotorParameter(input.mnemonic, input.mp1Text) && (input.readMode != 2 || input.mnemonic == "MP1")) {
            row.motorVisible = input.mnemonic == "MP1";
            row.setHint = false;
            return row;
        }
        show = true;
    }
    if (input.writable) {
        row.listVisible = show && input.enumerated;
        row.editVisible = show && !input.enumerated;
    } else {
        row.editVisible = show;
        row.editReadOnly = true;
    }
    row.hintVisible = show;
    row.applyVisible = show;
    return row;
}

int RunStoreFollowUp(const StoreFollowUpInput& input, const StoreFollowUpActions& actions)
{
    if (!input.pending)
        return 0;
    std::string command;
    if (input.readMode == 2) {
        if (actions.readFromDrive)
            actions.readFromDrive();
        command = input.hasGC4 ? "GC4" : input.hasGC11 ? "GC11" : "GV11";
    } else {
        if (!actions.askStore || !actions.askStore())
            return 0;
        command = input.hasGC11 ? "GC11" : "GV11";
    }
    return actions.runCommand && actions.runCommand(command) ? 1 : 0;
}

MotorDialogKind ChooseMotorDialog(int versionNumber, bool connected)
{
    // The connected column; offline is the other dialog in every band.
    const MotorDialogKind kind = IsPerSetMotorVersion(versionNumber) ? MotorDialogKind::PerSet : MotorDialogKind::Single;
    if (connected)
        return kind;
    return kind == MotorDialogKind::Single ? MotorDialogKind::PerSet : MotorDialogKind::Single;
}

Announcement AnnouncementFor(int affectsParameters)
{
    if (affectsParameters == 3)
        return {35002, 0};
    return {35011, affectsParameters};
}
