#pragma once
// The whole program with the firmware-loading windows registered, for the
// widget tests of the boot dialogs: the shell connects to the drive that
// takes new firmware (sim/bootdrive) over one pseudo-terminal on port 1,
// boxes are answered with their default button, the shell's dialogs and the
// file dialogs answer from a script.
//
//     BootShell boot;
//     boot.StartDrive();                 // loaders, image, module table, BOOT, the drive on port 1
//     ASSERT_TRUE(boot.StartDisconnected());
//     CBootDlg* dialog = boot.OpenBootDialog(0);   // command 32930, boot type 0 from the list
#include "tests/setup/app/ShellFixture.h"

#include "platform/pln/PLN.h"
#include "platform/win/profile.h"
#include "setup/boot/ui/BootWindows.h"
#include "setup/boot/ui/CBootDlg.h"
#include "setup/boot/ui/NvBootPUXDlg.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/WindowFactories.h"
#include "sim/boot/IntelHexText.h"
#include "sim/bootdrive/BootDriveServer.h"
#include "tests/setup/boot/presenter/BootDialogRig.h"
#include "tests/support/qt/BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

#include <mutex>
#include <string>
#include <vector>

namespace bootuitest {

inline constexpr int kBootCommand = 32930;

class BootShell {
public:
    static constexpr int kPort = 1;

    BootShell()
    {
        RegisterBootWindows();
        SetFileDialogService(&files);
        working = shell.Folder() / "work";
        working += "/";
    }
    ~BootShell()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("343") || widget->objectName() == QLatin1String("365"))
                widget->close();
        testsupport::ProcessEvents(20);
        server.Stop();
        SetFileDialogService(nullptr);
    }
    BootShell(const BootShell&) = delete;
    BootShell& operator=(const BootShell&) = delete;

    // The program folder's loaders, the working folder's module table, image
    // and motor file, section BOOT (engine port 1 at 115200), the drive on
    // port 1 at 57600 (the shell's link settings).
    void StartDrive(const std::vector<uint8_t>& versionBytes = boottest::VersionAndTable(),
                    bootdrivesim::BootDriveConfig config = {})
    {
        const testsupport::TempDir& home = shell.Folder();
        home.Write("boot1.bin", "0102030405\r\n060708\r\n");
        home.Write("boot1_2.bin", "A0A1A2A3\r\n");
        home.Write("boot2.bin", "B0B1B2\r\n");
        home.Write("Boot_4.hex", ":0400100001020304E2\r\n:00000001FF\r\n");
        home.Write("work/modulos.cfg", "Modulo1:FIRM.HEX ;\r\n");
        bootsim::HexData image = bootsim::MakeHexData(0x0000, boottest::Pattern(0x200, 1));
        const bootsim::HexData version = bootsim::MakeHexData(0x10000, versionBytes);
        image.insert(version.begin(), version.end());
        image_ = image;
        home.Write("work/FIRM.HEX", bootsim::FormatIntelHex(image));
        home.Write("work/MQB_MQA_22.MOT", "motor 22\r\n");
        const std::optional<bootsim::LoaderSizes> sizes = bootsim::LoaderSizesFromFolder(home.Path());
        ASSERT_TRUE(sizes);
        config.boot.loader1Bytes = sizes->loader1Bytes;
        config.boot.loader2Bytes = sizes->loader2Bytes;
        config.boot.loaderVersion = 2;
        config.boot.driveType = 1;
        if (config.firmwareAfterBoot.empty())
            config.firmwareAfterBoot = "V08.05 AXIS";
        std::string error;
        std::optional<drivesim::DriveProfile> profile =
            drivesim::LoadDriveProfile(testsupport::SourcePath("sim/profiles/kel-axis.ini"), &error);
        ASSERT_TRUE(profile) << error;
        profile->dataFolder = home.Path();
        profile->hardwareReference = "KEL.22-S0-3";
        ASSERT_EQ(server.Start(*profile, config, &error), serial::SerialError::Ok) << error;
        shell.MapPort(kPort, server.PortPath());
        shell.SetSetting("Port", std::to_string(kPort));
        shell.SetSetting("Speed", "57600");
        WriteBoot("Port", "1");
        WriteBoot("BaudRate", "115200");
        WriteBoot("VersionFolder", working);
    }
    void WriteBoot(const char* key, const std::string& value)
    {
        ASSERT_TRUE(win::WritePrivateProfileString("BOOT", key, value.c_str(), shell.Folder() / "Config/Tarvik.ini"));
    }
    std::string ReadBoot(const char* key)
    {
        return win::GetPrivateProfileString("BOOT", key, "-", shell.Folder() / "Config/Tarvik.ini");
    }

    // The program started, connected once and then disconnected, as the boot
    // command wants it.
    bool StartDisconnected()
    {
        if (!shell.Start() || !shell.WaitConnected())
            return false;
        NvTarvikInfo::Disconnect();
        return shell.WaitDisconnected();
    }

    // The run's waits instant (and recorded): the boot dialog the boot
    // command makes.
    void UseInstantWaits()
    {
        RegisterBootDialogFactory([this](QWidget* frame, int port, int baud, int mode) -> QWidget* {
            boot::BootDialogOptions options;
            options.wait = [this](uint32_t ms, const std::atomic<bool>& stop) {
                std::lock_guard lock(waitsMutex_);
                waits_.push_back(ms);
                return !stop.load();
            };
            auto* dialog = new CBootDlg(frame, port, baud, mode, std::move(options));
            dialog->show();
            return dialog;
        });
    }
    std::vector<uint32_t> Waits()
    {
        std::lock_guard lock(waitsMutex_);
        return waits_;
    }

    // Command 32930 with the boot type chosen from its list; the window it
    // opened.
    template <class Dialog>
    Dialog* OpenByCommand(int bootType)
    {
        shell.dialogs.Answer("ChooseFromList", {std::to_string(bootType)});
        shell.Frame().OnCommand(kBootCommand);
        testsupport::ProcessEvents(20);
        return Find<Dialog>();
    }
    template <class Dialog>
    static Dialog* Find()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    const bootsim::HexData& Image() const { return image_; }
    bootsim::BootPeerLog BootLog()
    {
        bootsim::BootPeerLog log;
        server.WithBoot([&](bootsim::BootPeer& peer) { log = peer.Log(); });
        return log;
    }
    std::vector<uint8_t> Flash()
    {
        std::vector<uint8_t> flash;
        server.WithBoot([&](bootsim::BootPeer& peer) { flash = peer.Memory().Flash(); });
        return flash;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        server.Drive()->With([&](drivesim::DriveModel& model) { (void)model.Read(name, value); });
        return value;
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs files;
    testsupport::BoxAnswerer boxes;
    bootdrivesim::BootDriveServer server;
    std::string working;

private:
    bootsim::HexData image_;
    std::mutex waitsMutex_;
    std::vector<uint32_t> waits_;
};

// Clicks a control by id; false when it is missing or disabled.
template <class Button = QAbstractButton>
bool Click(QWidget* window, int id)
{
    auto* button = testsupport::FindControl<Button>(window, id);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// Whether a window closed and was freed (its deferred delete run).
template <class Window>
bool Freed(const QPointer<Window>& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

}  // namespace bootuitest
