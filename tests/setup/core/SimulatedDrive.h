#pragma once
// A program folder with the shipped data and one simulated drive behind
// port 1, for tests of the core against the simulator.
//
//     SimulatedDrive sim;
//     ASSERT_TRUE(sim.Attach("kel-axis", Route::Pty));   // or Route::InProcess
//     ASSERT_EQ(sim.Open(), 0);                           // NvTarvikInfo::OpenDrive
//     std::string value;
//     NvTarvikInfo::ReadVar(0, "GV2", value, true);
//     sim.Simulator().With([&](drivesim::DriveModel& m) { ... });
//
// The program folder is a fresh copy of data/ with an empty TMP/, the
// settings are loaded from it (language ENGLISH), a headless host is
// installed and a main window is registered, so boxes are recorded
// (host.Boxes()) and notifications reach MainWindow() (Posted()). Drive 0
// is current and gets the profile's link settings. Everything is undone at
// the end, the process state included.
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/window.h"
#include "platform/vcom/PortTransport.h"
#include "platform/vcom/VCom.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DrivePeer.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace coretest {

enum class Route { InProcess, Pty };

inline const char* RouteName(Route route)
{
    return route == Route::Pty ? "Pty" : "InProcess";
}

// A window that records the messages it gets.
class RecordingWindow : public win::MessageTarget {
public:
    struct Message {
        uint32_t msg;
        win::WPARAM wParam;
        win::LPARAM lParam;
    };
    RecordingWindow() { id_ = win::RegisterWindow(this); }
    ~RecordingWindow() override { win::UnregisterWindow(id_); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back({msg, wParam, lParam});
        return 0;
    }
    win::WindowId Id() const { return id_; }
    std::vector<Message> Messages() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    // The WM_APPNOTIFY codes in the order they arrived.
    std::vector<uint32_t> Notifications() const
    {
        std::vector<uint32_t> codes;
        for (const Message& m : Messages())
            if (m.msg == win::WM_APPNOTIFY)
                codes.push_back(static_cast<uint32_t>(m.wParam));
        return codes;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    win::WindowId id_ = 0;
};

class SimulatedDrive {
public:
    SimulatedDrive() : scopedHost_(host)
    {
        NvTarvikInfo::ResetProcessState();
        std::error_code ec;
        std::filesystem::copy(testsupport::SourcePath("data"), home.Path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
        EXPECT_FALSE(ec) << "copying data/: " << ec.message();
        home.MakeFolder("TMP");
        win::SetProgramFolder(home.Path());
        registry_ = drivesim::SimulatorRegistry::Create(testsupport::SourcePath("sim/profiles"), home.Path());
        vcom::SetSimulatorPeerFactory(registry_->PeerFactory());
        NvTarvikInfo::LoadSettings();
        mainWindow_ = std::make_unique<RecordingWindow>();
        NvTarvikInfo::SetMainWindow(mainWindow_->Id());
    }

    ~SimulatedDrive()
    {
        g_StopRequested = 1;
        for (int drive = 0; drive < g_Drives.GetCount(); ++drive)
            if (NvDriveInfo* record = g_Drives.GetAt(drive); record && record->m_Handle != 0)
                vcom::VCOM_Close(record->m_Handle);
        server_.Stop();
        vcom::SetSimulatorPeerFactory({});
        NvTarvikInfo::SetMainWindow(0);
        mainWindow_.reset();
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder("");
    }
    SimulatedDrive(const SimulatedDrive&) = delete;
    SimulatedDrive& operator=(const SimulatedDrive&) = delete;

    // Port 1 leads to the profile's drive; drive 0 (current) gets port 1
    // and the profile's protocol, first rate and node. False (with a test
    // failure) when the profile does not load or no pseudo-terminal is had.
    bool Attach(const std::string& profile, Route route)
    {
        std::string error;
        sim_ = registry_->Get(profile, &error);
        if (!sim_) {
            ADD_FAILURE() << profile << ": " << error;
            return false;
        }
        std::string target = "sim:" + profile;
        if (route == Route::Pty) {
            if (server_.Start(sim_) != serial::SerialError::Ok) {
                ADD_FAILURE() << "no pseudo-terminal";
                return false;
            }
            target = server_.PortPath();
        }
        home.Write("Config/ports.ini", "[PORTS]\r\n1=" + target + "\r\n");
        const drivesim::DriveProfile& link = sim_->Profile();
        if (g_Drives.GetCount() < 1)
            g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        NvDriveInfo* drive = g_Drives.GetAt(0);
        drive->m_Port = 1;
        drive->m_CommProtocol = link.protocol;
        drive->m_CommConnection = 0;
        drive->m_BaudRate = link.bauds.empty() ? 19200 : static_cast<int>(link.bauds.front());
        drive->m_Node = link.node;
        return true;
    }

    // NvTarvikInfo::OpenDrive of drive 0.
    int Open() { return NvTarvikInfo::OpenDrive(0); }

    drivesim::DriveSimulator& Simulator() { return *sim_; }
    std::shared_ptr<drivesim::DriveSimulator> SimulatorPtr() { return sim_; }
    drivesim::SimulatorRegistry& Registry() { return *registry_; }
    drivesim::DrivePtyServer& PtyServer() { return server_; }
    RecordingWindow& MainWindow() { return *mainWindow_; }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(0); }

    // Delivers what was posted to the windows so far.
    void Pump() { host.Pump(); }

    win::HeadlessHost host;
    testsupport::TempDir home;

private:
    win::ScopedHost scopedHost_;
    std::shared_ptr<drivesim::SimulatorRegistry> registry_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    std::unique_ptr<RecordingWindow> mainWindow_;
};

}  // namespace coretest
