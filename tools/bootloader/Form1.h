#pragma once
// The tool's one window: the file to program, the port, the log and the
// Program button. It remembers the last file and port in the settings file
// and runs the download on its own thread, fed by the serial line's bytes.
//
// Every control's objectName is its name: fileText, Combopuerto, txtInfo,
// LoadProgram, Program, Label1, Label2, ComPort.
#include "platform/serial/SerialDevice.h"
#include "tools/bootloader/Lf240xDownload.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QTimer;

namespace bootloader {

inline constexpr const char* kWindowCaption = "Velto Automation Serial Flash Download Utility for LF240X";

// The open-file dialog: shows initial (the last file or folder) and returns
// the chosen path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& initial)>;

struct Form1Options {
    std::string settingsFile;  // empty: DefaultSettingsFile()
    std::string toolFolder;    // the algorithm files' folder; empty: the program folder
    FileChooser chooseFile;    // empty: the open-file dialog
    DownloadTimeouts timeouts;
    int autobaudIntervalMs = kAutobaudIntervalMs;
};

class Form1 : public QWidget, private DownloadIo {
    Q_OBJECT

public:
    explicit Form1(Form1Options options = {}, QWidget* parent = nullptr);
    ~Form1() override;

    // A line break and the text at the end of the log.
    void AddStatusLine(std::string_view text) override;

    const Lf240xDownload& Download() const { return download_; }
    bool PortOpen() const { return device_.IsOpen(); }
    // The device the open port maps to; empty when none is open.
    std::string PortDevice() const;
    const std::string& UserFile() const { return userFile_; }
    const std::string& SettingsFile() const { return settingsFile_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void Load();
    void Unload();
    void Combopuerto_Click();
    void LoadProgram_Click();
    void Program_Click();
    void MSComm1_OnComm();

    bool OpenPort();
    void ClosePort();
    void ShowPortText(const std::string& text);
    void SaveSettings();
    void SetRunControls(bool enabled);
    // Keeps the autobaud and reply timers in step with the download.
    void AfterDownloadStep();

    bool Send(uint8_t byte) override;
    void AppendStatus(std::string_view text) override;
    void RunEnded(bool programmed) override;

    Form1Options options_;
    std::string settingsFile_;
    std::string toolFolder_;
    std::string userFile_;
    Lf240xDownload download_;
    serial::SerialDevice device_;
    bool unloaded_ = false;
    bool sentSinceArm_ = false;

    QLabel* label2_ = nullptr;
    QLineEdit* fileText_ = nullptr;
    QLabel* comPort_ = nullptr;
    QComboBox* combopuerto_ = nullptr;
    QLabel* label1_ = nullptr;
    QPlainTextEdit* txtInfo_ = nullptr;
    QPushButton* loadProgram_ = nullptr;
    QPushButton* program_ = nullptr;
    QSocketNotifier* mscomm1_ = nullptr;
    QTimer* autobaudTimer_ = nullptr;
    QTimer* replyTimer_ = nullptr;
};

// Whether a path names a file the download can open (a regular file).
bool IsProgramFile(const std::string& path);

}  // namespace bootloader
