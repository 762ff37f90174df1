#include "setup/app/CommandBarLogic.h"

#include "platform/win/messagebox.h"
#include "platform/win/wait.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CComando.h"
#include "setup/model/DriveArray.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

namespace {

const std::string kStartValue = "3";
const std::string kResetValue = "0";
constexpr int kParameterViewSlot = 0;
// Parameter effects of a command (AfectaParametros).
constexpr int kEffectReadFromView = 1;
constexpr int kEffectNone = 3;

// Argument of APPN_COMMANDDONE and APPN_COMMANDERROR.
win::LPARAM EndArgument(const std::string& mnemonic)
{
    return mnemonic == "GC10" ? 1 : 0;
}

}  // namespace

CommandStatus DecodeCommandStatus(uint16_t word)
{
    if (word & 0x8)
        return CommandStatus::Failed;
    if (word & 0x4)
        return CommandStatus::Running;
    return CommandStatus::Finished;
}

CommandBarLogic::CommandBarLogic(win::WindowId window)
    : window_(window), drive_(NvTarvikInfo::GetCurrentDrive())
{
}

CommandBarLogic::~CommandBarLogic()
{
    win::KillTimer(window_, kCommandPollTimer);
    win::KillTimer(window_, kCommandProgressTimer);
    if (taskHandle_ != 0)
        NvTarvikInfo::RemoveTask(taskHandle_);
}

void CommandBarLogic::SetChangedHandler(std::function<void()> handler)
{
    changed_ = std::move(handler);
}

void CommandBarLogic::Changed()
{
    if (changed_)
        changed_();
}

CComando* CommandBarLogic::FindCommand(int drive, const std::string& mnemonic) const
{
    CCommandList* commands = NvTarvikInfo::GetCommands(drive);
    return commands ? commands->FindByMnemonic(mnemonic) : nullptr;
}

void CommandBarLogic::Reload()
{
    drive_ = NvTarvikInfo::GetCurrentDrive();
    entries_.clear();
    selectedRow_ = -1;
    if (const CCommandList* commands = NvTarvikInfo::GetCommands(drive_)) {
        const int level = NvTarvikInfo::GetAccessLevel(drive_);
        for (int i = 0; i < commands->GetCount(); ++i) {
            const CComando* command = commands->GetAt(i);
            if (!command || !command->IsListed() || command->GetAccessLevel() > level)
                continue;
            std::string text = command->GetDescription();
            if (text.empty())
                text = command->GetName();
            entries_.push_back({text, command->GetMnemonic(), i});
        }
    }
    if (!entries_.empty())
        selectedRow_ = 0;
    ++listVersion_;
    Changed();
}

void CommandBarLogic::SelectRow(int row)
{
    selectedRow_ = row >= 0 && row < static_cast<int>(entries_.size()) ? row : -1;
}

win::LRESULT CommandBarLogic::OnAppNotify(uint32_t code, win::LPARAM argument)
{
    if ((code == APPN_CONNECTION && argument == kConnected) || code == APPN_ACCESSLEVEL || code == APPN_LANGUAGE)
        Reload();
    return 0;
}

win::LRESULT CommandBarLogic::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_TIMER)
        OnTimer(wParam);
    else if (msg == win::WM_APPNOTIFY)
        OnAppNotify(static_cast<uint32_t>(wParam), lParam);
    return 0;
}

void CommandBarLogic::Prepare(const CComando& command)
{
    command_ = command.GetMnemonic();
    commandDelay_ = command.GetCommandDelay();
    pollPeriod_ = commandDelay_ != 0 ? commandDelay_ : kMinimumCommandPollMs;
    runDrive_ = drive_;
}

bool CommandBarLogic::RunCommand(const std::string& mnemonic)
{
    const win::WindowId owner = NvTarvikInfo::GetMainWindow();
    const std::string caption = NvTarvikInfo::GetText(kTextCommandCaption);
    if (state_ != kIdle) {
        win::Beep();
        win::MessageBox(owner, NvTarvikInfo::GetText(kTextCommandBusy), caption, win::MB_ICONINFORMATION);
        return false;
    }
    const CComando* command = FindCommand(drive_, mnemonic);
    if (!command) {
        win::Beep();
        win::MessageBox(owner, NvTarvikInfo::GetText(kTextUnknownCommand) + mnemonic, caption,
                        win::MB_ICONINFORMATION);
        return false;
    }
    Prepare(*command);
    selectedRow_ = -1;
    for (size_t row = 0; row < entries_.size(); ++row)
        if (entries_[row].mnemonic == command_)
            selectedRow_ = static_cast<int>(row);
    if (StartCommand(command_, kStartValue) != 0)
        return false;
    barEnabled_ = false;
    Changed();
    return true;
}

void CommandBarLogic::OnRunButton()
{
    if (state_ != kIdle || selectedRow_ < 0 || selectedRow_ >= static_cast<int>(entries_.size()))
        return;
    // The entry names its command by mnemonic, so a list older than the
    // drive's commands never starts another command than the one shown.
    const CComando* command = FindCommand(drive_, entries_[static_cast<size_t>(selectedRow_)].mnemonic);
    if (!command)
        return;
    barEnabled_ = false;
    Changed();
    Prepare(*command);
    StartCommand(command_, kStartValue);
    barEnabled_ = true;
    Changed();
}

void CommandBarLogic::AddProgressTask(bool autoStep)
{
    NvTask task;
    task.m_Drive = runDrive_;
    task.m_TextId = kStringCommandProgress;
    if (const CComando* command = FindCommand(runDrive_, command_))
        task.m_Text = command->GetDescription();
    if (task.m_Text.empty())
        task.m_Text = LoadResourceString(kStringCommandProgress);
    task.m_AutoStep = autoStep ? 1 : 0;
    NvTarvikInfo::AddTask(task, &taskHandle_);
    win::SetTimer(window_, kCommandProgressTimer, pollPeriod_ / kProgressStepsPerPoll);
}

int CommandBarLogic::StartCommand(const std::string& mnemonic, const std::string& value)
{
    runningIcon_ = true;
    Changed();
    AddProgressTask(true);
    const int result = NvTarvikInfo::WriteVar(runDrive_, mnemonic, value, true);
    if (result != 0) {
        EndCommand();
        return result;
    }
    state_ = mnemonic == "GV11" ? kRestarting : kPolling;
    win::SetTimer(window_, kCommandPollTimer, pollPeriod_);
    pollTimerId_ = kCommandPollTimer;
    Changed();
    if (mnemonic == "GV11")
        NvTarvikInfo::Notify(APPN_GV11STARTED, 0);
    else if (mnemonic == "GC1")
        NvTarvikInfo::Notify(APPN_GC1STARTED, 0);
    return 0;
}

void CommandBarLogic::FinishCommand()
{
    state_ = kIdle;
    if (pollTimerId_ != 0)
        win::KillTimer(window_, pollTimerId_);
    pollTimerId_ = 0;
    runningIcon_ = false;
    barEnabled_ = true;
    Changed();
}

void CommandBarLogic::EndCommand()
{
    FinishCommand();
    progressCounter_ = 0;
    win::KillTimer(window_, kCommandProgressTimer);
    if (taskHandle_ != 0)
        NvTarvikInfo::RemoveTask(taskHandle_);
    taskHandle_ = 0;
}

void CommandBarLogic::NotifyEndOf(const std::string& mnemonic)
{
    if (mnemonic == "GC1")
        NvTarvikInfo::Notify(APPN_GC1DONE, 0);
    else if (mnemonic == "DC1")
        NvTarvikInfo::Notify(APPN_DC1DONE, 0);
}

void CommandBarLogic::EndInError(const std::string& mnemonic)
{
    EndCommand();
    NvTarvikInfo::Notify(APPN_COMMANDERROR, EndArgument(mnemonic));
    NotifyEndOf(mnemonic);
}

void CommandBarLogic::OnTimer(uintptr_t id)
{
    win::ReentryGuard guard(busy_);
    if (!guard)
        return;
    // While a window's drive I/O holds the line the poll waits for a later tick.
    if (id == kCommandPollTimer && !DriveIoRunner::IsRunning())
        OnPollTimer();
    else if (id == kCommandProgressTimer)
        OnProgressTimer();
}

void CommandBarLogic::OnProgressTimer()
{
    ++progressCounter_;
    NvTarvikInfo::SetTaskPosition(taskHandle_, progressCounter_ * 10);
    if (progressCounter_ >= kProgressStepsPerPoll)
        progressCounter_ = 0;
}

void CommandBarLogic::OnPollTimer()
{
    win::KillTimer(window_, kCommandPollTimer);
    // The boxes and notifications below may run other code (a command
    // started from a box of the core), so the command is taken here.
    const std::string mnemonic = command_;
    const int drive = runDrive_;
    if (state_ == kRestarting) {
        win::Beep();
        NvTarvikInfo::Notify(APPN_COMMANDDONE, 0);
        RereadAfterCommand(drive, mnemonic);
        NvTarvikInfo::Notify(APPN_GV11DONE, 0);
        EndCommand();
        return;
    }
    if (state_ != kPolling)
        return;
    pollTimerId_ = 0;
    std::string value;
    if (NvTarvikInfo::ReadVar(drive, mnemonic, value, true) != 0) {
        EndInError(mnemonic);
        return;
    }
    switch (DecodeCommandStatus(TextToUShort(value, 10))) {
    case CommandStatus::Failed:
        if (NvTarvikInfo::WriteVar(drive, mnemonic, kResetValue, true) != 0) {
            EndInError(mnemonic);
            return;
        }
        win::Beep();
        NvTarvikInfo::Notify(APPN_COMMANDERROR, EndArgument(mnemonic));
        if (mnemonic != "GV11")
            RereadAfterCommand(drive, mnemonic);
        EndCommand();
        NotifyEndOf(mnemonic);
        return;
    case CommandStatus::Running:
        if (taskHandle_ == 0)
            AddProgressTask(false);
        else
            progressCounter_ = 0;
        win::SetTimer(window_, kCommandPollTimer, pollPeriod_);
        pollTimerId_ = kCommandPollTimer;
        return;
    case CommandStatus::Finished:
        break;
    }
    if (NvTarvikInfo::WriteVar(drive, mnemonic, kResetValue, true) != 0) {
        EndInError(mnemonic);
        return;
    }
    EndCommand();
    win::Beep();
    NvTarvikInfo::Notify(APPN_COMMANDDONE, EndArgument(mnemonic));
    if (mnemonic == "GC10") {
        const NvDriveInfo* record = g_Drives.GetAt(drive);
        if (record && record->m_IsMcFamily) {
            const std::string code = NvTarvikInfo::AccessCodeOfLevel(true, NvTarvikInfo::GetAccessLevel(drive),
                                                                     GetAccessCode());
            NvTarvikInfo::WriteVar(drive, "GV7", code, true);
        }
    }
    if (mnemonic == "GC4")
        NvTarvikInfo::Notify(APPN_GC4DONE, 0);
    if (mnemonic != "GV11")
        RereadAfterCommand(drive, mnemonic);
    NotifyEndOf(mnemonic);
}

void CommandBarLogic::RereadAfterCommand(int drive, const std::string& mnemonic)
{
    const CComando* command = FindCommand(drive, mnemonic);
    if (!command)
        return;
    const int effect = command->GetAffectsParameters();
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (effect == kEffectNone || !record)
        return;
    if (record->m_ParamReadMode != NvDriveInfo::kReadStream) {
        NvTarvikInfo::Notify(APPN_REREADPARAMS, effect);
        return;
    }
    if (effect == kEffectReadFromView) {
        const win::WindowId view = record->GetDocWindow(kParameterViewSlot);
        if (win::IsWindow(view))
            win::SendMessage(view, ReadFromDriveMessage(), 0, 0);
        return;
    }
    DriveIoRunner::Run(0, [drive] { NvTarvikInfo::ReadParameterStream(drive); });
}
