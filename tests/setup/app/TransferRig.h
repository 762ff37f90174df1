#pragma once
// A program connected to a simulated drive for the shell's transfer and
// boot tests: a whole connect run on a pseudo-terminal (ConnectRig), the
// file dialogs answered from a script, the command bar recorded.
#include "setup/ui/FileDialogs.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/core/ConnectFixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

// The shell's services with the command bar recorded: every command is
// taken as started.
class RecordingShell : public coretest::ScriptedShell {
public:
    bool RunDriveCommand(const std::string& mnemonic) override
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(mnemonic);
        return true;
    }
    std::vector<std::string> Commands() const
    {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    void ClearCommands()
    {
        std::lock_guard lock(mutex_);
        commands_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
};

struct ConnectTarget {
    const char* profile;
    int protocol;
    const char* speed;
    int maxAxis;
    int activeAxis;
    std::optional<std::string> versionFolder;  // the answer when the program asks for one
};

inline const ConnectTarget kKelAxis{"kel-axis", 0, "57600", 1, 0, std::nullopt};
inline const ConnectTarget kKelV3{"kel-v3", 0, "57600", 1, 0, std::string("0602")};
inline const ConnectTarget kPux{"pux", 1, "19200", 2, 2, std::nullopt};

class TransferRig {
public:
    TransferRig()
    {
        rig.home.MakeFolder("work");
        SetFileDialogService(&dialogs);
    }
    ~TransferRig()
    {
        SetFileDialogService(nullptr);
        NvTarvikInfo::SetShellServices(&rig.shell);
    }
    TransferRig(const TransferRig&) = delete;
    TransferRig& operator=(const TransferRig&) = delete;

    // Connects and clears the run's records; the recording shell is installed.
    bool Connect(const ConnectTarget& target)
    {
        if (!rig.Attach(target.profile))
            return false;
        if (target.versionFolder)
            rig.shell.ScriptVersionAnswers({target.versionFolder});
        rig.UseSettings(target.protocol, target.speed, target.maxAxis, target.activeAxis);
        if (!rig.Connect() || g_ConnStatus.load() != kConnected) {
            ADD_FAILURE() << target.profile << ": not connected";
            return false;
        }
        NvTarvikInfo::SetShellServices(&shell);
        Clear();
        return true;
    }
    void Clear()
    {
        rig.ClearRecords();
        shell.ClearCommands();
        dialogs.requests.clear();
        dialogs.answers.clear();
    }

    NvDriveInfo& Drive() { return *rig.CurrentDrive(); }
    int DriveIndex() const { return g_Drives.GetCurrentIndex(); }
    drivesim::DriveSimulator& Simulator() { return rig.Simulator(); }
    // The drive's raw value of an item.
    std::string OnDrive(const std::string& name)
    {
        std::string value;
        rig.Simulator().With([&](drivesim::DriveModel& model) {
            if (model.Read(name, value) != drivesim::Status::Done)
                value = "<unanswered>";
        });
        return value;
    }
    std::optional<std::string> DriveFile(const std::string& name)
    {
        std::optional<std::string> bytes;
        rig.Simulator().With([&](drivesim::DriveModel& model) {
            if (std::optional<drivesim::DriveFile> file = model.FindFile(name))
                bytes = file->bytes;
        });
        return bytes;
    }
    // A file in the work folder (written as given); its full path.
    std::string Work(const std::string& name, const std::optional<std::string>& bytes = std::nullopt)
    {
        if (bytes)
            rig.home.Write("work/" + name, *bytes);
        return rig.home / ("work/" + name);
    }
    std::vector<win::BoxRecord> Boxes() { return rig.host.Boxes(); }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const win::BoxRecord& box : rig.host.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // The APPN_VALUESREAD notifications the main window got.
    int ValuesReadCount()
    {
        rig.host.Pump();
        int count = 0;
        for (const auto& [code, argument] : rig.Notifications())
            if (code == APPN_VALUESREAD && argument == 100)
                ++count;
        return count;
    }

    coretest::ConnectRig rig;
    ScriptedFileDialogs dialogs;
    RecordingShell shell;
};

}  // namespace apptest
