#include "setup/boot/presenter/BootRun.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "setup/boot/rules/BootDialogRules.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/rules/BootRunRules.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/Helpers.h"

#include <filesystem>

namespace boot {

namespace {

constexpr const char* kBootCaption = "Boot";
constexpr int kMemoryOperationIndex = 4;

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

BootRun::BootRun(BootRunHost& host, BootDriveLink& link, EngineFactory engines, BootRunInput input)
    : host_(host), link_(link), engines_(std::move(engines)), input_(std::move(input))
{
}

std::string BootRun::Text(int index)
{
    return host_.GroupText(kBootTextTable, index);
}

int BootRun::BootBox(int text, uint32_t flags)
{
    return host_.ShowCaptionedBox(Text(text), kBootCaption, flags);
}

bool BootRun::Stopped()
{
    return host_.StopRequested();
}

DriveLinkSettings BootRun::Link(int baud) const
{
    DriveLinkSettings link;
    link.port = input_.linkPort;
    link.baud = baud;
    return link;
}

BootRunOutcome BootRun::Run()
{
    BootRunOutcome outcome;
    BootSettings& settings = input_.settings;
    if (input_.hlox2 != 0) {
        settings.saveTab = 0;
        settings.writeTab = 0;
        settings.writeMot = 0;
    }
    outcome.settings = settings;
    const auto finish = [&](BootRunOutcome::End end) {
        outcome.end = end;
        outcome.settings = settings;
        return outcome;
    };

    // The engine keeps at most kMaxWorkingFolder characters of it: a longer
    // folder would name another one.
    if (input_.workingFolder.size() > kMaxWorkingFolder) {
        host_.ShowBox(FillTextFields(host_.LibraryString(kStringFolderTooLong), {input_.workingFolder}),
                      win::MB_OK | win::MB_ICONERROR);
        return finish(BootRunOutcome::End::Early);
    }

    const std::string changeLog = win::ResolvePathIn(input_.workingFolder, kChangeLogFile);
    if (!input_.workingFolder.empty() && IsFile(changeLog))
        host_.OpenDocument(changeLog);

    const bool memoryOperation =
        OperationOfIndex(input_.levelWord, input_.operationIndex) == kOperationReadMemory &&
        input_.operationIndex == kMemoryOperationIndex;
    if (memoryOperation) {
        const auto range = host_.AskTwoTexts("MEMORY", "From", "to");
        if (!range)
            return finish(BootRunOutcome::End::Early);
        fromAddress_ = ParseAddress(range->first);
        toAddress_ = ParseAddress(range->second);
        if (toAddress_ <= fromAddress_) {
            BootBox(kTextBadMemoryRange, win::MB_OK | win::MB_ICONERROR);
            host_.ClearProgress();
            return finish(BootRunOutcome::End::NoRun);
        }
    }

    const bool keepsTable = KeepsDriveTable(input_.operationIndex);
    if (settings.saveTab != 0 && keepsTable) {
        const DriveFound found = FindDriveSpeed();
        if (found.result != 0) {
            if (!Stopped())
                BootBox(kTextDriveNotFound, win::MB_OK | win::MB_ICONERROR);
            return finish(BootRunOutcome::End::Early);
        }
        if (SaveParameterTable(found.versionNumber, found.baud) != 0) {
            if (Stopped())
                return finish(BootRunOutcome::End::Early);
            BootBox(kTextTableNotSaved, win::MB_OK | win::MB_ICONERROR);
        } else {
            outcome.tableSaved = true;
        }
    }
    if (Stopped())
        return finish(BootRunOutcome::End::Early);

    host_.ClearPanes();
    outcome.runResult = RunBoot();
    // Operation 9 relaxes the checks for the rest of the dialog's life.
    outcome.settings = settings;
    if (outcome.runResult != 0)
        return finish(BootRunOutcome::End::Early);

    // Only a table saved in this run is offered back: a copy left in TMP by
    // an earlier run belongs to another drive or another firmware.
    const bool writesTable = settings.writeTab != 0 && outcome.tableSaved;
    if ((writesTable || settings.writeMot != 0) && keepsTable) {
        if (!host_.Wait(kRestartWaitMs))
            return finish(BootRunOutcome::End::Early);
        const DriveFound found = FindDriveSpeed();
        if (found.result != 0) {
            if (!Stopped())
                BootBox(kTextDriveNotFound, win::MB_OK | win::MB_ICONERROR);
            return finish(BootRunOutcome::End::Early);
        }
        if (writesTable) {
            outcome.tableWriteOffered = true;
            if (BootBox(kTextAskTableWrite, win::MB_OKCANCEL | win::MB_ICONINFORMATION) == win::IDOK &&
                RestoreParameterTable(found.versionNumber, found.baud) != 0) {
                if (!Stopped())
                    BootBox(kTextNotWritten, win::MB_OK | win::MB_ICONERROR);
                return finish(BootRunOutcome::End::Early);
            }
        }
        host_.AppendEnginePane("\nm_bStoreMot: " + win::FormatInt(settings.writeMot));
        host_.AppendEnginePane("\nnumVersion: " + win::FormatInt(found.versionNumber));
        if (settings.writeMot != 0 && found.versionNumber > kMotorFileAfterVersion) {
            outcome.motorWriteOffered = true;
            if (BootBox(kTextAskMotorWrite, win::MB_OKCANCEL | win::MB_ICONINFORMATION) == win::IDOK &&
                WriteMotorFile(found.driveType, found.baud) != 0) {
                if (!Stopped())
                    BootBox(kTextNotWritten, win::MB_OK | win::MB_ICONERROR);
                return finish(BootRunOutcome::End::Early);
            }
        }
        if (!outcome.tableWriteOffered && !outcome.motorWriteOffered && !host_.Wait(kRestartWaitMs))
            return finish(BootRunOutcome::End::Early);
        if (Stopped())
            return finish(BootRunOutcome::End::Early);
        if (link_.Open(Link(found.baud)) != 0) {
            BootBox(kTextNoRestartLink, win::MB_OK | win::MB_ICONERROR);
            return finish(BootRunOutcome::End::Early);
        }
        link_.WriteVar("GV11", "3");
        link_.Close();
        outcome.restarted = true;
        WaitAfterGV11();
        if (Stopped())
            return finish(BootRunOutcome::End::Early);
    }

    BootBox(kTextBootDone, win::MB_OK | win::MB_ICONINFORMATION);
    host_.ClearProgress();
    return finish(BootRunOutcome::End::Finished);
}

BootRun::DriveFound BootRun::FindDriveSpeed()
{
    DriveFound found;
    host_.StartProgress(host_.LibraryString(kStringSpeedSearch), 1);
    const std::string looking = Text(kTextLookingAt);
    for (int baud : SpeedSearchOrder(input_.linkBaud)) {
        if (Stopped())
            break;
        host_.ShowProgressText(SpeedSearchText(looking, baud));
        found.result = link_.Open(Link(baud));
        if (found.result != 0)
            continue;
        std::string value;
        found.result = link_.ReadVar("GV2", value);
        host_.AppendEnginePane("\nGV2: " + value);
        if (found.result == 0) {
            found.driveType = DriveTypeOfIdentification(value);
            found.versionNumber = VersionToNumber(value);
            found.baud = baud;
            found.result = link_.Close();
            break;
        }
        link_.Close();
    }
    host_.ClearProgress();
    return found;
}

int BootRun::SaveParameterTable(int versionNumber, int baud)
{
    host_.StartProgress(Text(kTextSavingTable), 1);
    int result = link_.Open(Link(baud));
    if (result == 0) {
        result = link_.ReadTableIntoTmp(ParameterTableFile(versionNumber), kTableCopyName);
        const int closed = link_.Close();
        if (result == 0)
            result = closed;
    }
    host_.StepProgress(Text(result != 0 ? kTextTableNotSaved : kTextTableSaved));
    host_.Wait(kStepShowMs);
    host_.ClearProgress();
    return result;
}

int BootRun::RestoreParameterTable(int versionNumber, int baud)
{
    host_.StartProgress(Text(kTextWritingTable), 1);
    int result = link_.Open(Link(baud));
    if (result == 0) {
        result = link_.WriteTable(NvTarvikInfo::GetFullPath(kTableCopyFolder) + "/", kTableCopyName,
                                  ParameterTableFile(versionNumber));
        if (result == 0 && link_.ParamReadMode() != 2) {
            result = link_.WriteVar("GC1", "3");
            if (result == 0) {
                // The drive reports 0 once the table is stored; one that
                // never does is given up.
                int reads = 0;
                for (;;) {
                    std::string value;
                    if (link_.ReadVar("GC1", value) != 0 || win::Trim(value) == "0")
                        break;
                    if (++reads >= kGc1PollMaxReads) {
                        result = kGc1PollTimedOut;
                        break;
                    }
                    if (!host_.Wait(kGc1PollPauseMs)) {
                        result = kRunStopped;
                        break;
                    }
                }
            }
        }
        const int closed = link_.Close();
        if (result == 0)
            result = closed;
    }
    host_.StepProgress(Text(result != 0 ? kTextNotWritten : kTextTableWritten));
    host_.Wait(kStepShowMs);
    host_.ClearProgress();
    return result;
}

int BootRun::WriteMotorFile(int driveType, int baud)
{
    host_.StartProgress(Text(kTextWritingMotor), 1);
    const int opened = link_.Open(Link(baud));
    if (opened != 0) {
        host_.ClearProgress();
        return opened;
    }
    int result = 0;
    std::string name;
    std::string value;
    if (driveType == kSpindleDrive) {
        result = link_.ReadVar("GV2", value);
        host_.AppendEnginePane("\nGV2 : " + value);
        const int version = VersionToNumber(value);
        host_.AppendEnginePane("\nVersionSoft : " + win::FormatInt(version));
        if (result == 0) {
            if (SpindleTakesFixedMotorFile(version)) {
                name = kSpindleFixedMotorFile;
            } else {
                result = link_.ReadVar("GV9", value);
                host_.AppendEnginePane("\nDevice : " + value);
                if (result == 0) {
                    const auto catalogue = CatalogueMotorFile(value, kSpindleCataloguePattern);
                    result = catalogue ? 0 : 1;
                    name = catalogue.value_or("");
                }
            }
        }
    } else if (driveType == kAxisDrive) {
        result = link_.ReadVar("GV9", value);
        if (result == 0) {
            const auto catalogue = CatalogueMotorFile(value, kAxisCataloguePattern);
            result = catalogue ? 0 : 1;
            name = catalogue.value_or("");
        }
    }
    if (result == 0 && !name.empty()) {
        // The catalogue names are upper case; the file is found whatever
        // case it has in the folder.
        const std::string path = win::ResolvePathIn(input_.workingFolder, name);
        const std::string folder = FolderOfPath(path);
        result = link_.WriteTable(folder, path.substr(folder.size()), kMotorDriveFile);
    }
    const int closed = link_.Close();
    if (result != 0 || closed != 0) {
        host_.ClearProgress();
        return result != 0 ? result : closed;
    }
    host_.StepProgress(Text(kTextMotorWritten));
    host_.Wait(kStepShowMs);
    host_.ClearProgress();
    return 0;
}

void BootRun::WaitAfterGV11()
{
    const std::string text = Text(kTextCountdown);
    host_.StartProgress(Text(kTextCountdownCaption), kCountdownSeconds - 1);
    host_.ShowProgressText(CountdownText(text, kCountdownSeconds));
    for (int seconds = kCountdownSeconds - 1; seconds >= 1; --seconds) {
        if (!host_.Wait(1000))
            return;
        host_.StepProgress(CountdownText(text, seconds));
    }
    host_.Wait(1000);
    host_.ClearProgress();
}

int BootRun::EndRun(int result)
{
    if (engine_)
        engine_->ClosePort(input_.settings.port);
    engine_.reset();
    return result;
}

int BootRun::RunBoot()
{
    const int level = LevelIndex(input_.levelWord);
    EngineOptions options;
    options.params.debug = input_.debug;
    options.params.languageIndex = input_.languageIndex;
    options.params.workingFolder = input_.workingFolder;
    options.hlox2 = input_.hlox2;
    options.timeUnitMs = input_.timeUnitMs;
    engine_ = engines_(host_, options);
    const int port = input_.settings.port;

    if (engine_->OpenPort(port, input_.settings.baudRate) != 0)
        return EndRun(-1);
    std::string confirm;
    for (int line = kTextConfirmFirst; line <= kTextConfirmFirst + 6; ++line)
        confirm += Text(line) + "\n";
    if (host_.ShowCaptionedBox(confirm, Text(kTextConfirmCaption), win::MB_OKCANCEL | win::MB_ICONINFORMATION) !=
        win::IDOK)
        return EndRun(-1);

    BootDeviceInfo_st device;
    if (engine_->Capture(&device) != 0)
        return EndRun(-2);
    // The list's operation; at level BASIC it is chosen after the
    // identification, but the synchronisation takes the list's first.
    int operation = input_.operationIndex + 1;
    const SyncFlags flags = SyncFlagsFor(level, operation);
    if (engine_->Synchronise(&device, flags.ramTest, flags.deviceCheck) != 0)
        return EndRun(-3);

    const uint32_t loader = device.loaderVersion;
    if (const int refusal = LoaderRefusal(loader, input_.hlox2)) {
        host_.ShowBox(LoaderRefusalText(refusal, host_.LibraryString(refusal), loader), win::MB_OK);
        return EndRun(-1);
    }
    if (flags.ramTest != 0)
        host_.AppendDevicePane(IdentificationSummary(device));

    if (level == 0) {
        if (const std::optional<int> fromDrive = BasicOperation(loader, device.driveType)) {
            operation = *fromDrive;
        } else {
            if (NvTarvikInfo::IsServiceMode() == 0) {
                const std::optional<std::string> word = host_.AskCode(Text(kTextCodeCaption));
                if (!word)
                    return EndRun(-1);
                NvTarvikInfo::CheckServiceWord(*word);
            }
            if (NvTarvikInfo::IsServiceMode() == 0) {
                host_.ShowBox(host_.LibraryString(kStringWrongCode), win::MB_OK);
                return EndRun(-1);
            }
            const std::vector<std::string> entries(std::begin(kDriveTypeEntries), std::end(kDriveTypeEntries));
            const std::optional<int> chosen = host_.ChooseFromList(kDriveTypeCaption, entries);
            // No operation chosen: the run ends as after a cancelled prompt.
            if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(entries.size()))
                return EndRun(-1);
            operation = OperationOfDriveTypeChoice(*chosen);
        }
    }

    ImageAnalysis_st analysis;
    analysis.moduleNumber = operation;
    analysis.skipVersion = operation == kOperationChecksumTest ? 1 : 0;
    analysis.hlox2 = input_.hlox2;
    if (operation == kOperationChecksumTest)
        input_.settings.chkTest = 1;
    if (AnalysesImage(operation)) {
        if (engine_->Analyse(&analysis) != 0) {
            engine_.reset();
            return -6;
        }
        if (const int refusal = ImageTypeRefusal(analysis.imageType, loader)) {
            host_.ShowBox(host_.LibraryString(refusal), win::MB_OK);
            return EndRun(-1);
        }
        if (VersionChecksApply(loader, input_.settings.chkTest, analysis.imageVersion)) {
            switch (CheckImageVersion(analysis.imageVersion, loader)) {
            case VersionCheck::TooOld:
                host_.ShowBox(TooOldText(Text(kTextImageTooOld), Text(kTextImageVersion), analysis.imageVersion),
                              win::MB_OK | win::MB_ICONINFORMATION);
                return EndRun(1);
            case VersionCheck::WrongFamily:
                BootBox(kTextWrongFamily, win::MB_OK | win::MB_ICONERROR);
                return EndRun(kRunWrongFamily);
            case VersionCheck::Passed:
                break;
            }
        }
    }

    BootProgRequest_st request =
        MakeRequest(operation, device, analysis, fromAddress_, toAddress_, input_.settings.chkTest);
    if (engine_->SendBoot4() != 0)
        return EndRun(-4);
    if (engine_->Program(&request) != 0)
        return EndRun(-4);
    engine_.reset();
    return 0;
}

}  // namespace boot
