#pragma once
// The conversion dialog (365) of the boot types 5 (PUXi) and 6 (BEXi)
// without widgets: its settings of section BOOTPUX, its port list, the HV5
// of the drive, the conversion of the file to load with the outside hex
// utility and the start of the flash programmer, the motor-table download
// and the programmable-logic loading program.
//
// The conversion and the drive accesses run on a worker; meanwhile the
// buttons that start them are disabled, and closing waits for them. The
// conversion is awaited (within kConversionTimeoutMs) and its exit status
// checked; tmp.hex is removed before it, and the programmer starts only
// after a conversion that ended with status 0 and left tmp.hex. Every
// program is started with an argument vector, never through a shell.
#include "platform/win/process.h"
#include "platform/win/window.h"
#include "setup/boot/presenter/BootDriveLink.h"
#include "setup/boot/presenter/BootWorker.h"
#include "setup/boot/rules/BootSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boot {

// Control ids of dialog 365.
inline constexpr int kLogicBootButton = 1045;
inline constexpr int kMotorTableButton = 1046;
inline constexpr int kChooseMotorTableButton = 1048;
inline constexpr int kChooseFirmwareButton = 1051;
inline constexpr int kPuxPortList = 1036;
inline constexpr int kPuxPortsLabel = 1035;
inline constexpr int kPuxFileLabel = 1034;
inline constexpr int kHv5Text = 1044;
inline constexpr int kMotorTableText = 1047;
inline constexpr int kFileToLoadText = 1050;
inline constexpr int kIconLogicBoot = 143;
inline constexpr int kIconMotorTable = 172;

class BootPuxUi {
public:
    virtual ~BootPuxUi() = default;
    virtual void ViewChanged() = 0;
    // caption "" for a box without a caption of its own.
    virtual int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
    // CPassDlg (masked): the text, empty after Cancel.
    virtual std::optional<std::string> AskCode(const std::string& caption) = 0;
    // NvFileDlg for opening; an empty filter pattern lists every file.
    virtual std::optional<std::string> ChooseFile(const std::string& title, const std::string& folder,
                                                  const std::string& filterName, const std::string& filterPattern) = 0;
    virtual bool OpenDocument(const std::string& path) = 0;
};

struct BootPuxArgs {
    int port = 1;
    int bootType = kBootTypePuxi;
    std::string fileText;  // replaced by the settings read at start
};

struct BootPuxOptions {
    std::shared_ptr<BootDriveLink> link;  // CoreBootDriveLink when empty
    int conversionTimeoutMs = 0;          // 0: kConversionTimeoutMs
};

struct BootPuxView {
    std::string title;  // "BOOT PUXi", "BOOT BEXi"
    std::vector<std::string> ports;
    int portIndex = -1;
    std::string portsLabel;  // 1035
    std::string fileLabel;   // 1034
    std::string hv5;
    std::string motorTable;
    std::string fileToLoad;
    bool busy = false;
    // Off while a conversion or a download runs.
    bool convertEnabled = true;
    bool motorTableEnabled = true;
};

class BootPuxPresenter {
public:
    BootPuxPresenter(BootPuxUi& ui, BootPuxArgs args, BootPuxOptions options = {});
    // Waits for work still going.
    ~BootPuxPresenter();
    BootPuxPresenter(const BootPuxPresenter&) = delete;
    BootPuxPresenter& operator=(const BootPuxPresenter&) = delete;

    // The window exists: texts, ports, settings, the HV5 read (on the
    // worker); the boot slot and status 2.
    void Open(win::WindowId window);
    // Cancel and WM_CLOSE: work still going is awaited, the settings are
    // written, the boot slot emptied, the status 0 and APPN_CONNECTION (0)
    // notified. Once only.
    void Close();

    void OnOK();
    void OnMotorTable();
    void OnLogicBoot();
    void OnChooseMotorTable();
    void OnChooseFirmware();
    void OnPortChange(int index);

    const BootPuxView& View() const { return view_; }
    bool Busy() const { return worker_.Busy(); }
    bool Closed() const { return closed_; }
    int Port() const { return port_; }
    // Waits, pumping, until the work going has ended (for tests).
    void WaitForWork() { worker_.Wait(); }

private:
    std::string Text(int index) const;
    void UpdateEnables();
    void WriteSettings();
    DriveLinkSettings LinkFromSettings() const;
    void AfterConversion(const std::string& converter);
    std::string SettingsFile() const;

    BootPuxUi& ui_;
    BootPuxArgs args_;
    BootPuxOptions options_;
    int port_ = 1;
    std::vector<int> portNumbers_;
    win::WindowId window_ = 0;
    BootPuxSettings settings_;
    BootPuxView view_;
    DriveLinkSettings link_;
    bool closed_ = false;
    bool detached_ = false;
    // Handed over by the worker.
    std::string hv5_;
    int downloadResult_ = 0;
    win::ProcessResult conversion_;
    bool converted_ = false;
    BootWorker worker_;
};

}  // namespace boot
