#pragma once
// The main frame's boot command (32930): loads new firmware into a drive by
// the boot type. Types 0 and 7 open the boot dialog, 5 and 6 the
// conversion dialog (both modeless windows of the firmware-loading
// subsystem, which the frame creates: BootWindows); types 1-4 and 8 start
// the outside flash programmer after a confirmation and open its help page.
// While a boot window lives the connection status is 2; the command given
// then closes it.
//
// The programmer is the setting FlashProgrammerPath of section USER in
// Config\Tarvik.ini (kProgrammerPathKey), by default C2oooProg\c2prog.exe
// below the program folder; a relative path is taken from the program
// folder. It may name any launcher (a script that starts the programmer
// under a compatibility layer): it is started with no arguments, in its
// own folder, never through a shell.
#include "setup/core/BootToolSettings.h"

#include <string>
#include <vector>

class QWidget;

// What the boot command needs of the main frame.
class BootWindows {
public:
    virtual ~BootWindows() = default;
    // Creates the boot dialog CBootDlg (port number, baud rate, mode flag 0
    // or 1) modeless; true when its window was created (it then entered the
    // boot slot).
    virtual bool CreateBootDialog(int port, int baudRate, int mode) = 0;
    // Creates the conversion dialog NvBootPUXDlg (port number, boot type 5
    // or 6, text); true when its window was created.
    virtual bool CreateBootPuxDialog(int port, int bootType, const std::string& text) = 0;
    // The parent of the boot-type list.
    virtual QWidget* DialogParent() = 0;
};

class BootCommand {
public:
    explicit BootCommand(BootWindows& windows) : windows_(windows) {}

    // Command 32930.
    void OnBoot();

    // The core's setting (setup/core/BootToolSettings.h), which the boot
    // dialogs read too.
    static constexpr const char* kProgrammerPathSection = kBootToolsSection;
    static constexpr const char* kProgrammerPathKey = kFlashProgrammerPathKey;
    static constexpr const char* kDefaultProgrammerPath = kDefaultFlashProgrammerPath;
    static constexpr int kBootTypeCount = 9;
    // The texts of the boot-type list, in type order: the preferences' boot
    // words (pref::kBootWords).
    static const std::vector<std::string>& BootTypeTexts();
    // The programmer to start, as a path of this system.
    static std::string ProgrammerPath();

private:
    void StartProgrammer(int bootType);

    BootWindows& windows_;
};

// Opens the help page of a programmer boot type (1-4 or 8) through the
// desktop when the page is there; 0.
int OpenBootHelpPage(int bootType);
// Chooses between the help pages of two generations of the programmer's
// system; this system always takes the newer (true).
bool IsWindows6OrLater();
