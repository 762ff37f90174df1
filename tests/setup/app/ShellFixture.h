#pragma once
// The whole program in a test: a fresh program folder with the shipped data
// and the simulator's profiles, the Qt host, the simulator behind "sim:"
// ports, and the application object started as the program starts it
// (InitInstance), with the shell's dialogs answering from a script
// (dialogs, installed for the fixture's life; a test may install others).
//
//     ShellFixture shell;                      // settings as shipped: port 99, kel-axis
//     ASSERT_TRUE(shell.Start());              // InitInstance; connects on start
//     ASSERT_TRUE(shell.WaitConnected());
//     shell.Frame().OnCommand(ID_PARAMETER_VIEW);
#include "platform/vcom/PortTransport.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/qt/QtHost.h"
#include "setup/app/NvTarvikApp.h"
#include "setup/app/NvTarvikMainFrm.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/ui/WindowFactories.h"
#include "setup/core/NvTarvikInfo.h"
#include "sim/drive/DrivePeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/ScriptedShellDialogs.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace apptest {

class ShellFixture {
public:
    ShellFixture()
    {
        testsupport::TestApplication();
        NvTarvikInfo::ResetProcessState();
        ResetWindowFactories();
        namespace fs = std::filesystem;
        fs::copy(testsupport::SourcePath("data"), folder_.Path(), fs::copy_options::recursive);
        fs::copy(testsupport::SourcePath("sim/profiles"), folder_ / "SIMULATOR", fs::copy_options::recursive);
        fs::create_directories(folder_ / "TMP");
        win::SetProgramFolder(folder_.Path());
        host_ = std::make_unique<win::qt::QtHost>();
        win::SetHost(host_.get());
        simulators_ = drivesim::SimulatorRegistry::Create(folder_ / "SIMULATOR", folder_.Path());
        vcom::SetSimulatorPeerFactory(simulators_->PeerFactory());
        SetShellDialogs(&dialogs);
    }
    ~ShellFixture()
    {
        if (app_) {
            app_->ExitInstance();
            app_.reset();
        }
        testsupport::ProcessEvents();
        vcom::SetSimulatorPeerFactory({});
        SetShellDialogs(nullptr);
        ResetWindowFactories();
        win::SetHost(nullptr);
        host_.reset();
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }
    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    const testsupport::TempDir& Folder() const { return folder_; }
    // Replaces a line "Key=..." of Config/Tarvik.ini (before Start).
    void SetSetting(const std::string& key, const std::string& value)
    {
        std::string text = folder_.Read("Config/Tarvik.ini");
        const std::string start = "\r\n" + key + "=";
        const size_t at = text.find(start);
        if (at == std::string::npos)
            return;
        const size_t end = text.find("\r\n", at + start.size());
        text.replace(at + start.size(), end - at - start.size(), value);
        folder_.Write("Config/Tarvik.ini", text);
    }
    void MapPort(int port, const std::string& target)
    {
        std::string text = folder_.Read("Config/ports.ini");
        text += std::to_string(port) + "=" + target + "\r\n";
        folder_.Write("Config/ports.ini", text);
    }
    // The settings of the simulated motion controller "pux" at node 2 of a
    // bus of two (before Start).
    void UseTwoAxisPux()
    {
        MapPort(98, "sim:pux");
        SetSetting("Port", "98");
        SetSetting("CommProtocol", "1");
        SetSetting("Speed", "19200");
        SetSetting("MaxAxis", "2");
        SetSetting("ActiveAxis", "2");
    }

    bool Start()
    {
        app_ = std::make_unique<NvTarvikApp>();
        return app_->InitInstance();
    }
    NvTarvikApp& App() { return *app_; }
    NvTarvikMainFrm& Frame() { return *app_->MainFrame(); }
    drivesim::SimulatorRegistry& Simulators() { return *simulators_; }

    testsupport::ScriptedShellDialogs dialogs;

    // Pumps until pred holds or ms pass; whether it held.
    static bool WaitUntil(const std::function<bool()>& pred, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!pred()) {
            if (timer.elapsed() > ms)
                return false;
            testsupport::ProcessEvents(5);
        }
        return true;
    }
    // Connected, every task of the run gone, every notification delivered.
    static bool WaitConnected(int ms = 20000)
    {
        const bool done = WaitUntil(
            [] { return NvTarvikInfo::GetConnectionStatus() == kConnected && NvTarvikInfo::GetTaskCount() == 0; }, ms);
        testsupport::ProcessEvents(50);
        return done;
    }
    static bool WaitDisconnected(int ms = 20000)
    {
        const bool done = WaitUntil([] { return NvTarvikInfo::GetConnectionStatus() == kDisconnected; }, ms);
        testsupport::ProcessEvents(50);
        return done;
    }

private:
    testsupport::TempDir folder_;
    std::unique_ptr<win::qt::QtHost> host_;
    std::shared_ptr<drivesim::SimulatorRegistry> simulators_;
    std::unique_ptr<NvTarvikApp> app_;
};

}  // namespace apptest
