#pragma once
// A whole connect run against a simulated drive on a pseudo-terminal.
//
//     ConnectRig rig;
//     ASSERT_TRUE(rig.Attach("kel-axis"));          // port 1 -> the drive's pty
//     rig.UseSettings(0, "9600", 1, 0);              // protocol, Speed, MaxAxis, ActiveAxis
//     ASSERT_TRUE(rig.Connect());                    // StartConnect, pumped to the end
//     EXPECT_EQ(g_ConnStatus.load(), kConnected);
//
// The program folder is a fresh copy of data/ with an empty TMP/, and the
// profiles are a copy of sim/profiles/ that a test may edit before Attach.
// The host records every box and, at every post, the text of the oldest
// progress task, so the texts of the run's steps are seen even when a step
// is over before the user-interface thread pumps. A step hook runs on the
// posting thread as soon as a new task text appears: a test uses it to
// change the drive's faults at a given step. The main window records the
// notifications; the version-selection dialog answers from a script.
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/window.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/VCom.h"
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/Tasks.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DrivePeer.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace coretest {

// The headless host, watching the oldest task at every post.
class TaskWatchingHost : public win::HeadlessHost {
public:
    // Runs on the posting thread when the oldest task's text changes to a
    // text that is not empty. It may change the simulator's faults; it must
    // not wait for the user-interface thread.
    using StepHook = std::function<void(const std::string& text)>;

    void SetStepHook(StepHook hook)
    {
        std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }
    // The successive texts of the oldest task over the run, empty ones left
    // out, each change once.
    std::vector<std::string> TaskTexts() const
    {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    void ClearTaskTexts()
    {
        std::lock_guard lock(mutex_);
        texts_.clear();
        last_.clear();
    }

    void Wake() override
    {
        Snapshot();
        HeadlessHost::Wake();
    }

private:
    void Snapshot()
    {
        // Never wait for the registry here: a thread stepping a task holds it
        // and posts. That thread takes its snapshot itself (the lock is
        // recursive), so no change of the oldest task goes unseen.
        if (!g_TaskLock.TryLock())
            return;
        NvTask task;
        const bool any = NvTarvikInfo::GetFirstTask(&task);
        g_TaskLock.Unlock();
        const std::string text = any ? task.m_Text : std::string();
        StepHook hook;
        {
            std::lock_guard lock(mutex_);
            if (text == last_)
                return;
            last_ = text;
            if (text.empty())
                return;
            texts_.push_back(text);
            hook = hook_;
        }
        if (hook)
            hook(text);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
    std::string last_;
    StepHook hook_;
};

// The version-selection dialog and the rest of the shell, answered from a
// script: each call takes the next answer (none left: Cancel).
class ScriptedShell : public ShellServices {
public:
    struct VersionQuestion {
        int driveKind = 0;
        std::string sought;
    };

    void ScriptVersionAnswers(std::vector<std::optional<std::string>> answers)
    {
        std::lock_guard lock(mutex_);
        answers_.assign(answers.begin(), answers.end());
    }
    std::vector<VersionQuestion> VersionQuestions() const
    {
        std::lock_guard lock(mutex_);
        return questions_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        questions_.clear();
        answers_.clear();
    }

    void UpdateMainFrameControls() override {}
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice&) override { return std::nullopt; }
    std::optional<std::string> SelectVersionFolder(int driveKind, const std::string& sought) override
    {
        std::lock_guard lock(mutex_);
        questions_.push_back({driveKind, sought});
        if (answers_.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

private:
    mutable std::mutex mutex_;
    std::vector<VersionQuestion> questions_;
    std::deque<std::optional<std::string>> answers_;
};

// True when the program left the link of the handle open (it is closed now).
// CloseDrive keeps the number in the record, so the record alone cannot
// tell.
inline bool LinkLeftOpen(int handle)
{
    return handle != 0 && vcom::VCOM_Close(handle) == vcom::kOk;
}

// The rates a drive of the shipped settings is looked for at.
inline const std::vector<uint32_t> kShippedBauds = {9600, 19200, 38400, 57600, 115200};

class ConnectRig {
public:
    // Generous: a run that scans every rate of the list against a silent
    // drive waits for several time-outs at each.
    static constexpr std::chrono::seconds kRunBound{60};

    ConnectRig() : scopedHost_(host)
    {
        NvTarvikInfo::ResetProcessState();
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        std::error_code ec;
        fs::copy(testsupport::SourcePath("data"), home.Path(), options, ec);
        EXPECT_FALSE(ec) << "copying data/: " << ec.message();
        fs::copy(testsupport::SourcePath("sim/profiles"), home / "profiles", options, ec);
        EXPECT_FALSE(ec) << "copying sim/profiles/: " << ec.message();
        home.MakeFolder("TMP");
        win::SetProgramFolder(home.Path());
        // The program's own: it registers the items-file reader, which the
        // simulated drive of an items-route folder needs too.
        info_ = std::make_unique<NvTarvikInfo>();
        registry_ = drivesim::SimulatorRegistry::Create(home / "profiles", home.Path());
        NvTarvikInfo::LoadSettings();
        mainWindow_ = std::make_unique<RecordingWindow>();
        NvTarvikInfo::SetMainWindow(mainWindow_->Id());
        NvTarvikInfo::SetShellServices(&shell);
    }

    ~ConnectRig()
    {
        host.SetStepHook({});
        if (!WaitForWorker(kRunBound))
            ADD_FAILURE() << "the connect worker did not end";
        NvTarvikInfo::Disconnect();
        info_.reset();  // the shut-down
        server_.Stop();
        NvTarvikInfo::SetShellServices(nullptr);
        NvTarvikInfo::SetMainWindow(0);
        mainWindow_.reset();
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder("");
    }
    ConnectRig(const ConnectRig&) = delete;
    ConnectRig& operator=(const ConnectRig&) = delete;

    // The profile copy's text, to edit before Attach.
    std::string ProfileText(const std::string& profile) const { return home.Read("profiles/" + profile + ".ini"); }
    void WriteProfile(const std::string& profile, const std::string& text)
    {
        home.Write("profiles/" + profile + ".ini", text);
        registry_->Forget(profile);
    }
    // Replaces the line "key=..." of the profile copy by the given lines.
    void ReplaceProfileLine(const std::string& profile, const std::string& key, const std::string& lines)
    {
        std::string text = ProfileText(profile);
        const size_t at = text.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << profile << " has no " << key;
        const size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end == std::string::npos ? std::string::npos : end - at - 1, lines + "\r");
        WriteProfile(profile, text);
    }

    // Serves the profile's drive on a pseudo-terminal that port 1 names; a
    // hang-up's new pair is entered in the ports file at once.
    bool Attach(const std::string& profile)
    {
        std::string error;
        sim_ = registry_->Get(profile, &error);
        if (!sim_) {
            ADD_FAILURE() << profile << ": " << error;
            return false;
        }
        if (server_.Start(sim_) != serial::SerialError::Ok) {
            ADD_FAILURE() << "no pseudo-terminal";
            return false;
        }
        server_.SetPortChanged([this](const std::string& path) {
            MapPort(path);
            ++portChanges_;
        });
        MapPort(server_.PortPath());
        return true;
    }

    // Waits until the ports file names the pair that came after the count-th
    // hang-up.
    bool WaitForPortChanges(int count, std::chrono::milliseconds bound = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (portChanges_.load() < count) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The serial settings in force (port 1).
    void UseSettings(int protocol, const std::string& speed, int maxAxis, int activeAxis)
    {
        CComSettings com = NvTarvikInfo::GetComSettings();
        com.Port = 1;
        com.CommProtocol = protocol;
        com.CommConnection = 0;
        com.Speed = speed;
        com.MaxAxis = maxAxis;
        com.ActiveAxis = activeAxis;
        NvTarvikInfo::SetComSettings(com);
    }

    // ConnectWithSettings, pumped until the run has ended. False when it did
    // not start or did not end within the bound.
    bool Connect(std::chrono::milliseconds bound = kRunBound)
    {
        if (NvTarvikInfo::ConnectWithSettings() != 1) {
            ADD_FAILURE() << "ConnectWithSettings refused the settings";
            return false;
        }
        return WaitForRun(bound);
    }

    // Pumps until the run reached its end and the worker let the connection
    // lock go, or the bound passed.
    bool WaitForRun(std::chrono::milliseconds bound = kRunBound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            host.PumpFor(5);
            if (g_ConnState.load() == CS_END && WorkerDone()) {
                host.Pump();
                return true;
            }
        }
        return false;
    }
    // Pumps until no worker holds the connection lock.
    bool WaitForWorker(std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!WorkerDone()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            host.PumpFor(5);
        }
        host.Pump();
        return true;
    }
    static bool WorkerDone()
    {
        if (!g_ConnLock.TryAcquire(0))
            return false;
        g_ConnLock.Release();
        return true;
    }

    // Clears what a run left to look at: boxes, notifications, task texts,
    // the drive's faults and counters.
    void ClearRecords()
    {
        host.Pump();
        host.ClearBoxes();
        host.ClearTaskTexts();
        mainWindow_->Clear();
        shell.Clear();
        if (sim_) {
            sim_->SetFaults({});
            sim_->ResetCounters();
        }
    }

    // The WM_APPNOTIFY codes and arguments the main window got, in order,
    // without the tasks-changed ones.
    std::vector<std::pair<uint32_t, win::LPARAM>> Notifications() const
    {
        std::vector<std::pair<uint32_t, win::LPARAM>> out;
        for (const RecordingWindow::Message& m : mainWindow_->Messages())
            if (m.msg == win::WM_APPNOTIFY && m.wParam != APPN_TASKSCHANGED)
                out.emplace_back(static_cast<uint32_t>(m.wParam), m.lParam);
        return out;
    }
    int TasksChangedCount() const
    {
        int count = 0;
        for (const RecordingWindow::Message& m : mainWindow_->Messages())
            if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_TASKSCHANGED)
                ++count;
        return count;
    }

    drivesim::DriveSimulator& Simulator() { return *sim_; }
    drivesim::DrivePtyServer& PtyServer() { return server_; }
    RecordingWindow& MainWindow() { return *mainWindow_; }
    NvDriveInfo* CurrentDrive() { return g_Drives.GetAt(g_Drives.GetCurrentIndex()); }

    TaskWatchingHost host;
    ScriptedShell shell;
    testsupport::TempDir home;

private:
    // Port 1 is a link to the drive's pseudo-terminal, as a by-id name is to
    // an adapter: after a hang-up the link names the new pair, so the
    // library opening the lost line again finds the drive, as it would find
    // an adapter plugged in again.
    void MapPort(const std::string& path)
    {
        namespace fs = std::filesystem;
        const fs::path link = home / "drive.link";
        const fs::path next = home / "drive.link.new";
        std::error_code ec;
        fs::remove(next, ec);
        fs::create_symlink(path, next, ec);
        EXPECT_FALSE(ec) << "linking " << path << ": " << ec.message();
        fs::rename(next, link, ec);
        EXPECT_FALSE(ec) << "re-pointing the port link: " << ec.message();
        home.Write("Config/ports.ini", "[PORTS]\r\n1=" + link.string() + "\r\n");
    }

    win::ScopedHost scopedHost_;
    std::unique_ptr<NvTarvikInfo> info_;
    std::shared_ptr<drivesim::SimulatorRegistry> registry_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    std::unique_ptr<RecordingWindow> mainWindow_;
    std::atomic<int> portChanges_{0};
};

}  // namespace coretest
