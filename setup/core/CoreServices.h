#pragma once
// What the notification reactions, the window slots and the offline set-up
// ask of others, as interfaces that the owners install (not owned; null
// removes them) and tests replace with recorders.
//
// ShellServices belongs to the shell: the core never includes it, so what it
// needs of the main frame and its dialogs goes through here.
//
// DriveDataServices are the core's own reads of drive data and its access
// level. While none is installed the core's own functions serve them (a
// built-in adapter); tests install recorders.
#include <optional>
#include <string>

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // The main frame re-evaluates the enable state of its child controls
    // (the toolbars and bars follow the connection, level and windows).
    virtual void UpdateMainFrameControls() = 0;
    // Opens a new document window of a template (4: the error view).
    virtual void OpenView(int docTemplate) = 0;
    // Disables the main window and opens the access-level dialog modelessly,
    // applying at once: it writes the code to the drive again.
    virtual void ResendAccessCode(const std::string& code) = 0;

    // The device-selection dialog with its family choice, started from the
    // current drive's folder, kind and family (empty, -1, -1 without one).
    // No value after Cancel.
    struct DeviceChoice {
        std::string versionFolder;
        int driveKind = -1;
        int family = -1;
    };
    virtual std::optional<DeviceChoice> SelectDevice(const DeviceChoice& initial) = 0;

    // The version-selection dialog, owned by the main window: the drive
    // kind and the descriptor folder sought; the folder chosen, or no value
    // after Cancel. The core calls it on the user-interface thread.
    virtual std::optional<std::string> SelectVersionFolder(int driveKind, const std::string& sought)
    {
        (void)driveKind;
        (void)sought;
        return std::nullopt;
    }
    // The main frame's command bar runs a drive command; true when it was
    // started.
    virtual bool RunDriveCommand(const std::string& mnemonic)
    {
        (void)mnemonic;
        return false;
    }
};

class DriveDataServices {
public:
    virtual ~DriveDataServices() = default;

    // The communication library's code, 0 when the drive's file arrived in
    // localDir as localName.
    virtual int ReadTab(int drive, const std::string& localDir, const std::string& remoteName,
                        const std::string& localName, bool report) = 0;
    // The parameter text file (empty path: TMP\TMP.TMP) into the drive's
    // values; which 0 value, 1 second value, 2 both. 1 read, 0 not.
    virtual int LoadParameterTextFile(int drive, const std::string& path, int which) = 0;
    virtual void ReadAllParameters(int drive, int which) = 0;
    virtual void ReadParameterStream(int drive) = 0;
    // The library's code, 0 when value holds the text read.
    virtual int ReadVar(int drive, const std::string& name, std::string& value, bool report) = 0;
    // Runs GC1 through the command bar.
    virtual int RunGC1(int drive) = 0;
    // The level and with it the access code in force; notifies the level.
    virtual void SetAccessLevel(int drive, int level) = 0;
    // The level-0 code of the drives outside the motion-controller families.
    virtual std::string Level0AccessCode() = 0;
};
