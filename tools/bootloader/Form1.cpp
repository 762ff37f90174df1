#include "tools/bootloader/Form1.h"

#include "platform/win/paths.h"
#include "platform/win/ports.h"
#include "tools/bootloader/BootPort.h"
#include "tools/bootloader/BootSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTimer>

#include <sys/stat.h>

namespace bootloader {

namespace {

constexpr int kPortEntries = 8;
constexpr int kWriteTimeoutMs = 1000;
// Bytes taken per wake-up of the line, so a peer that never stops sending
// cannot keep the window from drawing.
constexpr int kReadsPerWakeUp = 16;

QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> ChooseWithDialog(QWidget* parent, const std::string& initial)
{
    QString chosen = QFileDialog::getOpenFileName(parent, QString(), FromPath(initial), "*.hex (*.hex *.HEX)");
    if (chosen.isEmpty())
        return std::nullopt;
    return ToPath(chosen);
}

}  // namespace

bool IsProgramFile(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Form1::Form1(Form1Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      settingsFile_(options_.settingsFile.empty() ? DefaultSettingsFile() : options_.settingsFile),
      toolFolder_(options_.toolFolder.empty() ? win::ProgramFolder() : options_.toolFolder),
      download_(*this, options_.timeouts)
{
    if (!options_.chooseFile)
        options_.chooseFile = ChooseWithDialog;
    BuildControls();
    Load();
}

Form1::~Form1()
{
    Unload();
}

void Form1::BuildControls()
{
    setObjectName("Form1");
    setWindowTitle(kWindowCaption);

    label2_ = new QLabel("File To be Programmed", this);
    label2_->setObjectName("Label2");
    fileText_ = new QLineEdit(this);
    fileText_->setObjectName("fileText");
    loadProgram_ = new QPushButton("Select   .HEX  File", this);
    loadProgram_->setObjectName("LoadProgram");
    comPort_ = new QLabel("CommPort", this);
    comPort_->setObjectName("ComPort");
    combopuerto_ = new QComboBox(this);
    combopuerto_->setObjectName("Combopuerto");
    for (int n = 1; n <= kPortEntries; ++n)
        combopuerto_->addItem(QString::number(n));
    label1_ = new QLabel("Program Status", this);
    label1_->setObjectName("Label1");
    txtInfo_ = new QPlainTextEdit(this);
    txtInfo_->setObjectName("txtInfo");
    txtInfo_->setReadOnly(true);
    txtInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo_->setFont(QFont("Arial", 10));
    txtInfo_->setMinimumSize(520, 300);
    program_ = new QPushButton("Program", this);
    program_->setObjectName("Program");
    program_->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label2_, 0, 0, 1, 3);
    layout->addWidget(fileText_, 1, 0, 1, 2);
    layout->addWidget(loadProgram_, 1, 2);
    layout->addWidget(comPort_, 2, 0);
    layout->addWidget(combopuerto_, 2, 1, Qt::AlignLeft);
    layout->addWidget(label1_, 3, 0, 1, 3);
    layout->addWidget(txtInfo_, 4, 0, 1, 3);
    layout->addWidget(program_, 5, 2);
    layout->setColumnStretch(1, 1);

    autobaudTimer_ = new QTimer(this);
    autobaudTimer_->setInterval(options_.autobaudIntervalMs);
    replyTimer_ = new QTimer(this);
    replyTimer_->setSingleShot(true);

    connect(combopuerto_, &QComboBox::activated, this, [this] { Combopuerto_Click(); });
    connect(loadProgram_, &QPushButton::clicked, this, [this] { LoadProgram_Click(); });
    connect(program_, &QPushButton::clicked, this, [this] { Program_Click(); });
    connect(autobaudTimer_, &QTimer::timeout, this, [this] {
        download_.AutobaudTick();
        AfterDownloadStep();
    });
    connect(replyTimer_, &QTimer::timeout, this, [this] {
        download_.ReplyTimedOut();
        AfterDownloadStep();
    });
}

void Form1::Load()
{
    SettingsLoad load = ReadBootSettings(settingsFile_);
    if (load.status == SettingsStatus::Read) {
        ShowPortText(load.settings.port);
        userFile_ = load.settings.path;
        fileText_->setText(FromPath(userFile_));
        // The first start stores the tool's folder as the last file; only a
        // file can be programmed.
        if (IsProgramFile(userFile_)) {
            program_->setEnabled(true);
            AddStatusLine(userFile_ + "    ======> Ready to Program!!! ");
        } else if (!userFile_.empty() && !IsFolder(userFile_)) {
            AddStatusLine("------ " + userFile_ + " cannot be found. Select the .HEX file to program.");
        }
    } else if (load.status == SettingsStatus::Missing) {
        std::string why;
        if (!CreateBootSettings(settingsFile_, toolFolder_, &why))
            AddStatusLine("------ The settings cannot be saved to " + settingsFile_ + ": " + why);
        combopuerto_->setCurrentIndex(0);
        // Kept for the file dialog and the next start; not shown, and no file
        // to program.
        userFile_ = toolFolder_;
    }
    OpenPort();
}

void Form1::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    download_.Abort("The window was closed");
    SaveSettings();
    ClosePort();
}

void Form1::closeEvent(QCloseEvent* event)
{
    Unload();
    QWidget::closeEvent(event);
}

void Form1::ShowPortText(const std::string& text)
{
    int index = combopuerto_->findText(QString::fromStdString(text));
    if (index < 0) {
        if (std::optional<int> number = win::ParsePortNumber(text)) {
            combopuerto_->addItem(QString::number(*number));
            index = combopuerto_->count() - 1;
        } else {
            if (!text.empty())
                AddStatusLine("------ The saved port '" + text + "' is no port number; port 1 is used.");
            index = 0;
        }
    }
    combopuerto_->setCurrentIndex(index);
}

void Form1::Combopuerto_Click()
{
    ClosePort();
    OpenPort();
}

void Form1::LoadProgram_Click()
{
    txtInfo_->clear();
    if (std::optional<std::string> chosen = options_.chooseFile(this, userFile_))
        userFile_ = *chosen;
    fileText_->setText(FromPath(userFile_));
    if (IsProgramFile(userFile_)) {
        program_->setEnabled(true);
        AddStatusLine(userFile_ + "    ======> Loaded!!! ");
        download_.SetBlockName(4, userFile_);
    } else {
        program_->setEnabled(false);
    }
    SaveSettings();
}

void Form1::Program_Click()
{
    if (download_.Running())
        return;
    txtInfo_->clear();
    SetRunControls(false);
    if (!device_.IsOpen() && !OpenPort()) {
        AddStatusLine("------ No serial line to the DSP. Choose a port and press Program again.");
        SetRunControls(true);
        return;
    }
    download_.Start(toolFolder_, userFile_);
    AfterDownloadStep();
}

void Form1::MSComm1_OnComm()
{
    uint8_t buffer[4096];
    for (int i = 0; i < kReadsPerWakeUp && device_.IsOpen(); ++i) {
        serial::ReadResult read = device_.Read(buffer, sizeof buffer, 0);
        if (read.count > 0)
            download_.HandleInput(buffer, read.count);
        if (read.error == serial::SerialError::Ok)
            continue;
        if (read.error != serial::SerialError::Timeout && device_.IsOpen()) {
            const std::string why = "The serial line failed: " + device_.ErrorMessage(read.error);
            ClosePort();
            if (download_.Running())
                download_.Abort(why);
            else
                AddStatusLine("------ " + why);
        }
        break;
    }
    AfterDownloadStep();
}

bool Form1::OpenPort()
{
    ClosePort();
    PortOpening opening = OpenBootPort(combopuerto_->currentText().toStdString(), device_);
    if (!opening.ok) {
        AddStatusLine("------ " + opening.message);
        return false;
    }
    mscomm1_ = new QSocketNotifier(device_.Handle(), QSocketNotifier::Read, this);
    mscomm1_->setObjectName("MSComm1");
    connect(mscomm1_, &QSocketNotifier::activated, this, [this] { MSComm1_OnComm(); });
    return true;
}

void Form1::ClosePort()
{
    if (mscomm1_) {
        // Also called from within the notifier's own signal.
        mscomm1_->setEnabled(false);
        mscomm1_->deleteLater();
        mscomm1_ = nullptr;
    }
    device_.Close();
}

std::string Form1::PortDevice() const
{
    return device_.IsOpen() ? device_.Path() : std::string();
}

void Form1::SaveSettings()
{
    std::string why;
    BootSettings settings{userFile_, combopuerto_->currentText().toStdString()};
    if (!WriteBootSettings(settingsFile_, settings, &why))
        AddStatusLine("------ The settings cannot be saved to " + settingsFile_ + ": " + why);
}

void Form1::SetRunControls(bool enabled)
{
    program_->setEnabled(enabled);
    loadProgram_->setEnabled(enabled);
    combopuerto_->setEnabled(enabled);
}

void Form1::AfterDownloadStep()
{
    const Lf240xDownload::Phase phase = download_.CurrentPhase();
    if (phase == Lf240xDownload::Phase::Autobaud) {
        if (!autobaudTimer_->isActive())
            autobaudTimer_->start();
    } else {
        autobaudTimer_->stop();
    }
    if (phase != Lf240xDownload::Phase::Transfer)
        replyTimer_->stop();
    else if (sentSinceArm_)
        replyTimer_->start(download_.ReplyTimeoutMs());
    sentSinceArm_ = false;
}

void Form1::AddStatusLine(std::string_view text)
{
    AppendStatus("\n" + std::string(text));
}

bool Form1::Send(uint8_t byte)
{
    if (!device_.IsOpen())
        return false;
    serial::SerialError error = device_.Write(&byte, 1, kWriteTimeoutMs);
    if (error != serial::SerialError::Ok) {
        AddStatusLine("------ " + device_.ErrorMessage(error));
        ClosePort();
        return false;
    }
    sentSinceArm_ = true;
    return true;
}

void Form1::AppendStatus(std::string_view text)
{
    txtInfo_->moveCursor(QTextCursor::End);
    txtInfo_->insertPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    txtInfo_->ensureCursorVisible();
}

void Form1::RunEnded(bool)
{
    autobaudTimer_->stop();
    replyTimer_->stop();
    SetRunControls(true);
}

}  // namespace bootloader
