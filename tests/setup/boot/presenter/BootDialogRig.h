#pragma once
// The boot dialog's presenter against the drive that takes new firmware,
// over one pseudo-terminal (sim/bootdrive), with the program's core:
//
//     BootDialogRig rig;
//     rig.StartDrive();                  // loaders, image, module table, BOOT settings, the drive
//     rig.MakePresenter();               // link port 1 at 57600, boot type 0
//     rig.presenter->Open(rig.DialogWindow());
//     rig.presenter->OnOK();
//     ASSERT_TRUE(rig.PumpUntil([&] { return !rig.presenter->Running(); }));
//
// The program folder is a copy of data/ with the loader files and
// Boot_4.hex of the engine's tests; the working folder holds modulos.cfg
// naming one image. The test thread is the user-interface thread (a
// headless host); the dialog's boxes and prompts go to a scripted window.
#include "platform/pln/PLN.h"
#include "platform/win/headless_host.h"
#include "platform/win/paths.h"
#include "platform/win/profile.h"
#include "setup/boot/presenter/BootDialogPresenter.h"
#include "setup/core/NvTarvikInfo.h"
#include "sim/boot/IntelHexText.h"
#include "sim/bootdrive/BootDriveServer.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace boottest {

// The dialog's window as the presenter sees it: boxes and prompts recorded
// and answered from a script (boxes: the default button when none is left).
class ScriptedDialogUi : public boot::BootDialogUi {
public:
    struct Box {
        std::string text;
        std::string caption;
        uint32_t flags = 0;
    };

    void ViewChanged() override { ++viewChanges; }
    void PaneAppended(int pane, const std::string& text) override
    {
        (pane == boot::kEnginePane ? enginePane : devicePane) += text;
    }
    void PanesCleared() override
    {
        enginePane.clear();
        devicePane.clear();
    }
    int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) override
    {
        boxes.push_back({text, caption, flags});
        if (onBox)
            onBox(boxes.back());
        if (boxAnswers.empty())
            return win::DefaultAnswer(flags);
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> AskCode(const std::string& caption) override
    {
        asked.push_back("code " + caption);
        return code;
    }
    std::optional<std::string> AskLevel(const std::string& levelWord) override
    {
        asked.push_back("level " + levelWord);
        return level;
    }
    std::optional<int> ChooseFromList(const std::string& caption, const std::vector<std::string>&) override
    {
        asked.push_back("list " + caption);
        return listChoice;
    }
    std::optional<std::pair<std::string, std::string>> AskTwoTexts(const std::string& caption, const std::string&,
                                                                 const std::string&) override
    {
        asked.push_back("two " + caption);
        return twoTexts;
    }
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& folder,
                                          const std::string& filterName, const std::string& filterPattern) override
    {
        asked.push_back("file " + title + "|" + folder + "|" + filterName + "|" + filterPattern);
        return file;
    }
    std::optional<boot::CommSettingsRecord> EditSerialSettings(const boot::CommSettingsRecord& record) override
    {
        asked.push_back("serial " + std::to_string(record.port) + " " + std::to_string(record.baudRate));
        editedRecord = record;
        return serial;
    }
    bool OpenDocument(const std::string& path) override
    {
        documents.push_back(path);
        return true;
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const Box& b : boxes)
            texts.push_back(b.text);
        return texts;
    }

    int viewChanges = 0;
    std::string enginePane, devicePane;
    std::vector<Box> boxes;
    std::deque<int> boxAnswers;
    std::function<void(const Box&)> onBox;
    std::vector<std::string> asked;
    std::optional<std::string> code;
    std::optional<std::string> level;
    std::optional<int> listChoice;
    std::optional<std::pair<std::string, std::string>> twoTexts;
    std::optional<std::string> file;
    std::optional<boot::CommSettingsRecord> serial;
    boot::CommSettingsRecord editedRecord;
    std::vector<std::string> documents;
};

// Bytes that carry the version text "V08.05 AXIS X1" and one
// checksum-region table behind its marker, as a firmware image holds them.
inline std::vector<uint8_t> VersionAndTable()
{
    std::string text("V08.05 AXIS X1\0", 15);
    text += std::string(boot::kRegionMarker);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    for (uint8_t b : {0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00})
        bytes.push_back(b);
    return bytes;
}

inline std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>((seed + i * 13 + i / 256) % 0xFF);
    return bytes;
}

class BootDialogRig {
public:
    static constexpr int kPort = 1;
    static constexpr std::chrono::seconds kRunBound{120};

    BootDialogRig() : scopedHost_(host)
    {
        NvTarvikInfo::ResetProcessState();
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::copy(testsupport::SourcePath("data"), home.Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << "copying data/: " << ec.message();
        home.MakeFolder("TMP");
        working = home.MakeFolder("work") + "/";
        win::SetProgramFolder(home.Path());
        info_ = std::make_unique<NvTarvikInfo>();
        NvTarvikInfo::LoadSettings();
        mainWindow_ = std::make_unique<coretest::RecordingWindow>();
        dialogWindow_ = std::make_unique<coretest::RecordingWindow>();
        NvTarvikInfo::SetMainWindow(mainWindow_->Id());
    }
    ~BootDialogRig()
    {
        presenter.reset();
        server.Stop();
        PLN_ClosePort(kPort);
        info_.reset();
        NvTarvikInfo::SetMainWindow(0);
        dialogWindow_.reset();
        mainWindow_.reset();
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder("");
    }
    BootDialogRig(const BootDialogRig&) = delete;
    BootDialogRig& operator=(const BootDialogRig&) = delete;

    // The image of module 1: data in segments 0 and 1 of a 256 KiB drive.
    static bootsim::HexData Image()
    {
        bootsim::HexData image = bootsim::MakeHexData(0x0000, Pattern(0x200, 1));
        const bootsim::HexData version = bootsim::MakeHexData(0x10000, VersionAndTable());
        image.insert(version.begin(), version.end());
        return image;
    }

    // The program folder's loaders, the working folder's module table and
    // image, section BOOT (engine port 1 at 115200, the working folder) and
    // the kel-axis drive (GV9 naming motor 22, whose file the working folder
    // holds) serving port 1.
    void StartDrive(bootdrivesim::BootDriveConfig config = {})
    {
        home.Write("boot1.bin", "0102030405\r\n060708\r\n");
        home.Write("boot1_2.bin", "A0A1A2A3\r\n");
        home.Write("boot2.bin", "B0B1B2\r\n");
        home.Write("Boot_4.hex", ":0400100001020304E2\r\n:00000001FF\r\n");
        home.Write("work/modulos.cfg", "Modulo1:FIRM.HEX ;\r\n");
        home.Write("work/FIRM.HEX", bootsim::FormatIntelHex(Image()));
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
        ASSERT_TRUE(server.WritePortMap(home.Path(), kPort));
        WriteBoot("Port", "1");
        WriteBoot("BaudRate", "115200");
        WriteBoot("VersionFolder", working);
    }
    void WriteBoot(const char* key, const std::string& value)
    {
        ASSERT_TRUE(win::WritePrivateProfileString("BOOT", key, value.c_str(), home / "Config/Tarvik.ini"));
    }

    void MakePresenter(boot::BootDialogArgs args = {kPort, 57600, 0}, boot::BootDialogOptions options = {})
    {
        options.wait = [this](uint32_t ms, const std::atomic<bool>& stop) {
            std::lock_guard lock(waitsMutex_);
            waits_.push_back(ms);
            return !stop.load();
        };
        presenter = std::make_unique<boot::BootDialogPresenter>(ui, args, options);
    }

    // Pumps the user-interface thread until pred holds; false after the bound.
    bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds bound = kRunBound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            host.PumpFor(5);
        }
        host.Pump();
        return true;
    }

    std::vector<uint32_t> Waits()
    {
        std::lock_guard lock(waitsMutex_);
        return waits_;
    }
    // The APPN_CONNECTION arguments the main window got.
    std::vector<win::LPARAM> ConnectionNotices()
    {
        host.Pump();
        std::vector<win::LPARAM> arguments;
        for (const auto& m : mainWindow_->Messages())
            if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_CONNECTION)
                arguments.push_back(m.lParam);
        return arguments;
    }
    win::WindowId DialogWindow() const { return dialogWindow_->Id(); }
    std::vector<uint8_t> Flash()
    {
        std::vector<uint8_t> flash;
        server.WithBoot([&](bootsim::BootPeer& peer) { flash = peer.Memory().Flash(); });
        return flash;
    }
    bootsim::BootPeerLog BootLog()
    {
        bootsim::BootPeerLog log;
        server.WithBoot([&](bootsim::BootPeer& peer) { log = peer.Log(); });
        return log;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        server.Drive()->With([&](drivesim::DriveModel& model) { (void)model.Read(name, value); });
        return value;
    }

    win::HeadlessHost host;
    testsupport::TempDir home;
    std::string working;
    bootdrivesim::BootDriveServer server;
    ScriptedDialogUi ui;
    std::unique_ptr<boot::BootDialogPresenter> presenter;

private:
    win::ScopedHost scopedHost_;
    std::unique_ptr<NvTarvikInfo> info_;
    std::unique_ptr<coretest::RecordingWindow> mainWindow_;
    std::unique_ptr<coretest::RecordingWindow> dialogWindow_;
    std::mutex waitsMutex_;
    std::vector<uint32_t> waits_;
};

}  // namespace boottest
