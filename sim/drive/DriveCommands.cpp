// DriveModel: commands, their run times and status words, and what they do
// when they finish.
#include "sim/drive/DriveModel.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

namespace drivesim {

// ---- Commands -----------------------------------------------------------------------

void DriveModel::UpdateCommands()
{
    if (!running_)
        return;
    if (static_cast<uint32_t>(Now() - running_->startTick) < running_->durationMs)
        return;
    Running run = *running_;
    running_.reset();
    FinishCommand(run);
}

std::string DriveModel::RunningCommand()
{
    UpdateCommands();
    return running_ ? running_->name : std::string();
}

bool DriveModel::IsRestarting()
{
    return RunningCommand() == "GV11";
}

Status DriveModel::ReadCommand(CommandState& state, std::string& value)
{
    value = win::FormatUnsigned(state.status);
    return Status::Done;
}

Status DriveModel::WriteCommand(const std::string& key, CommandState& state, std::string_view text)
{
    std::string value = win::Trim(text);
    if (value == kCommandReset) {
        if (running_ && running_->name == key)
            running_.reset();
        state.status = 0;
        return Status::Done;
    }
    if (value != kCommandStart)
        return Status::ValueRefused;
    if (running_)
        return Status::NotNow;
    if (profile_.enforceAccess && state.command->GetAccessLevel() > accessLevel_)
        return Status::NotNow;
    Running run;
    run.name = key;
    run.startTick = Now();
    auto time = profile_.commandTimes.find(key);
    run.durationMs = time != profile_.commandTimes.end() ? time->second : state.command->GetCommandDelay();
    run.fails =
        std::find(faults_.failingCommands.begin(), faults_.failingCommands.end(), key) != faults_.failingCommands.end();
    state.status = kCommandRunning;
    running_ = run;
    if (run.durationMs == 0) {
        running_.reset();
        FinishCommand(run);
    }
    return Status::Done;
}

void DriveModel::FinishCommand(const Running& run)
{
    auto it = commands_.find(run.name);
    if (it == commands_.end())
        return;
    if (run.fails) {
        it->second.status = kCommandFailed;
        return;
    }
    it->second.status = 0;
    auto forParameters = [this](auto&& apply) {
        for (auto& [key, entry] : entries_)
            if (entry.kind == EntryKind::Parameter)
                apply(entry);
    };
    if (run.name == "GC1")
        forParameters([](Entry& e) { e.saved = e.values; });
    else if (run.name == "GC2")
        forParameters([](Entry& e) { e.values = e.defaults; });
    else if (run.name == "GC3")
        forParameters([](Entry& e) { e.values = e.saved; });
    else if (run.name == "DC1")
        ClearErrors();
    else if (run.name == "GV11")
        RestoreAfterRestart();
    else if (run.name == "PC148")
        runner_.Homed();
}

void DriveModel::RestoreAfterRestart()
{
    runner_.Stop();
    for (auto& [key, entry] : entries_)
        if (entry.kind == EntryKind::Parameter)
            entry.values = entry.saved;
    ClearErrors();
    accessLevel_ = profile_.accessLevel;
    if (Entry* code = FindEntry("GV7"))
        code->values.fill(CodeOfLevel(accessLevel_));
    memoryRequest_.reset();
    streamTexts_.clear();
    streamNext_ = 0;
    startedTick_ = Now();
}

}  // namespace drivesim
