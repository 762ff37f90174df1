#pragma once
// One boot run of the serial boot dialog, as pressing OK starts it: the
// change log, the memory range of operation 5, the drive's speed and the
// table save over the drive link, the engine with the checks of the loader
// and the image, then the wait, the speed search again, the table and the
// motor file written back, GV11 and the count-down. It runs on the thread
// that calls Run (the presenter's worker) and reaches the user only through
// its host.
#include "setup/boot/presenter/BootDriveLink.h"
#include "setup/boot/presenter/BootEngineDriver.h"
#include "setup/boot/presenter/BootRunHost.h"
#include "setup/boot/rules/BootSettings.h"

#include <cstdint>
#include <string>

namespace boot {

// The GC1 poll after the table write-back: a pause between reads, and a
// bound (60 s) after which the write-back counts as failed.
inline constexpr uint32_t kGc1PollPauseMs = 200;
inline constexpr int kGc1PollMaxReads = 300;
// The result of a GC1 poll that reached its bound.
inline constexpr int kGc1PollTimedOut = -100;
// The waits of the run.
inline constexpr uint32_t kRestartWaitMs = 10000;
inline constexpr uint32_t kStepShowMs = 1000;
// RunBoot's result of an image whose version does not fit the loader.
inline constexpr int kRunWrongFamily = 2;
// RunBoot's result of a run that a stop request ended between its steps.
inline constexpr int kRunStopped = -7;

struct BootRunInput {
    std::string levelWord = "BASIC";
    int operationIndex = 0;     // the list's selection
    int debug = 0;              // the Debug box
    std::string workingFolder;  // ending with its separator
    int hlox2 = 0;
    BootSettings settings;      // engine port and rate, the three options, ChkTest
    int linkPort = 1;
    int linkBaud = 9600;        // where the speed search starts
    int languageIndex = 1;
    uint32_t timeUnitMs = 1000;  // the engine's T
};

struct BootRunOutcome {
    enum class End {
        Early,       // ended before its end: no settings written, progress left as it is
        NoRun,       // the memory range was refused: settings written, nothing run
        Finished,    // reached its end
    };
    End end = End::Early;
    int runResult = 0;      // RunBoot's, when it ran
    BootSettings settings;  // the options as the run leaves them (HLox2 clears them), ChkTest
    // What happened, for the dialog's trace and the tests.
    bool tableSaved = false;        // saved in this run
    bool tableWriteOffered = false;
    bool motorWriteOffered = false;
    bool restarted = false;         // GV11 written

    bool WritesSettings() const { return end != End::Early; }
};

class BootRun {
public:
    BootRun(BootRunHost& host, BootDriveLink& link, EngineFactory engines, BootRunInput input);

    // OnOK's steps, to their end or the first that ends them.
    BootRunOutcome Run();

    // The parts, public for their tests.
    struct DriveFound {
        int result = -1;  // 0 when the drive answered
        int versionNumber = 0;
        int driveType = 0;
        int baud = 0;
    };
    DriveFound FindDriveSpeed();
    int SaveParameterTable(int versionNumber, int baud);
    int RestoreParameterTable(int versionNumber, int baud);
    int WriteMotorFile(int driveType, int baud);
    void WaitAfterGV11();
    int RunBoot();

private:
    DriveLinkSettings Link(int baud) const;
    std::string Text(int index);
    int BootBox(int text, uint32_t flags);
    // Closes the engine's port and gives result.
    int EndRun(int result);
    bool Stopped();

    BootRunHost& host_;
    BootDriveLink& link_;
    EngineFactory engines_;
    BootRunInput input_;
    std::unique_ptr<BootEngineDriver> engine_;
    uint32_t fromAddress_ = 0;
    uint32_t toAddress_ = 0;
};

}  // namespace boot
