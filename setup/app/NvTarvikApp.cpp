#include "setup/app/NvTarvikApp.h"

#include "platform/win/paths.h"
#include "setup/app/AboutDialog.h"
#include "setup/app/DriveIoDriveData.h"
#include "setup/app/NvTarvikMainFrm.h"
#include "setup/app/ShellDialogs.h"
#include "setup/app/WindowFactories.h"
#include "setup/core/CoreServices.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <unistd.h>

namespace {

NvTarvikApp* g_App = nullptr;
DriveIoDriveData g_DriveData;

// What the core asks of the shell, answered by the main frame and the
// shell's dialogs.
class QtShellServices : public ShellServices {
public:
    explicit QtShellServices(NvTarvikApp& app) : app_(app) {}

    void UpdateMainFrameControls() override
    {
        if (NvTarvikMainFrm* frame = app_.MainFrame())
            frame->UpdateCommandStates();
    }
    void OpenView(int docTemplate) override { app_.OpenView(docTemplate); }
    void ResendAccessCode(const std::string& code) override
    {
        NvTarvikMainFrm* frame = app_.MainFrame();
        if (!frame)
            return;
        frame->setEnabled(false);
        if (!CurrentShellDialogs().OpenAccessLevel(frame, true, code))
            frame->setEnabled(true);
    }
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice& initial) override
    {
        return CurrentShellDialogs().SelectDevice(app_.MainFrame(), initial);
    }
    std::optional<std::string> SelectVersionFolder(int driveKind, const std::string& sought) override
    {
        return CurrentShellDialogs().SelectVersionFolder(app_.MainFrame(), driveKind, sought);
    }
    bool RunDriveCommand(const std::string& mnemonic) override
    {
        NvTarvikMainFrm* frame = app_.MainFrame();
        return frame && frame->RunDriveCommand(mnemonic);
    }

private:
    NvTarvikApp& app_;
};

// One name per user and program folder, so two installations (or two
// users) never see each other.
QString InstanceKey()
{
    const QByteArray folder = QByteArray::fromStdString(win::ProgramFolder());
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("TarvikSetup-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool AskRunningInstance(const QString& key)
{
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("activate\n");
    socket.flush();
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

NvTarvikApp::NvTarvikApp()
{
    g_App = this;
}

NvTarvikApp::~NvTarvikApp()
{
    frame_.reset();
    NvTarvikInfo::SetShellServices(nullptr);
    NvTarvikInfo::SetDriveDataServices(nullptr);
    services_.reset();
    if (g_App == this)
        g_App = nullptr;
}

NvTarvikApp& NvTarvikApp::Instance()
{
    return *g_App;
}

bool NvTarvikApp::HasInstance()
{
    return g_App != nullptr;
}

void NvTarvikApp::GetAppDirectory(std::string* out)
{
    if (out)
        *out = win::ProgramFolder();
}

void NvTarvikApp::HookCrashReport()
{
    if (!crashReport_.LoadFromProgramFolder("Crashmole"))
        return;
    using Info = int(const char*, const char*);
    if (Info* info = crashReport_.Function<Info>("CrashmoleInfo")) {
        std::string folder;
        GetAppDirectory(&folder);
        info(kCrashReportTag, folder.c_str());
    }
}

void NvTarvikApp::FreeCrashReport()
{
    crashReport_.Unload();
}

int NvTarvikApp::ActivateOtherInstance()
{
    const QString key = InstanceKey();
    if (AskRunningInstance(key))
        return 0;

    // The lock settles two programs started at once: the one that gets it
    // serves, the other asks it.
    const std::string lockPath = NvTarvikInfo::GetFullPath("TMP\\TarvikSetup.lock");
    win::CreateParentFolders(lockPath);
    instanceLock_ = std::make_unique<QLockFile>(QString::fromStdString(lockPath));
    instanceLock_->setStaleLockTime(0);
    if (!instanceLock_->tryLock(2000)) {
        if (instanceLock_->error() == QLockFile::LockFailedError && AskRunningInstance(key))
            return 0;
        // A folder we cannot lock in does not stop the program.
        instanceLock_.reset();
    }
    QLocalServer::removeServer(key);
    instanceServer_ = std::make_unique<QLocalServer>();
    instanceServer_->setSocketOptions(QLocalServer::UserAccessOption);
    if (instanceServer_->listen(key)) {
        QObject::connect(instanceServer_.get(), &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = instanceServer_->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                BringToFront();
            }
        });
    }
    return 1;
}

void NvTarvikApp::BringToFront()
{
    if (!frame_)
        return;
    if (frame_->isMinimized())
        frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
    // A dialog of the program that is open comes to the top too.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != frame_.get()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool NvTarvikApp::InitInstance()
{
    HookCrashReport();
    NvTarvikInfo::LoadSettings();
    if (NvTarvikInfo::GetMmiSettings().MultiInstantiation == 0 && ActivateOtherInstance() == 0)
        return false;

    services_ = std::make_unique<QtShellServices>(*this);
    NvTarvikInfo::SetShellServices(services_.get());
    NvTarvikInfo::SetDriveDataServices(&g_DriveData);

    frame_ = std::make_unique<NvTarvikMainFrm>();
    if (!frame_->OnCreate()) {
        frame_.reset();
        return false;
    }
    g_hMainWnd = frame_->Id();
    NvTarvikInfo::SetMainWindow(frame_->Id());
    // Without a window manager "maximised" means nothing: take the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    frame_->ConnectOrSelectDevice();
    return true;
}

int NvTarvikApp::ExitInstance()
{
    // Written whatever SaveSettings says of it.
    NvTarvikInfo::SaveSettings();
    FreeCrashReport();
    return 0;
}

CDocument* NvTarvikApp::OpenView(int index)
{
    if (!frame_ || index < 0 || index >= kDocTemplateCount)
        return nullptr;
    QWidget* view = CreateTemplateView(index, NvTarvikInfo::GetCurrentDrive());
    if (!view)
        return nullptr;
    QMdiSubWindow* window = frame_->AddDocumentWindow(view, index);
    CDocument* document = nullptr;
    if (GetDocTemplateInfo(index).document == DocumentKind::PropPage)
        document = new CPropPgFormDoc(window);
    else
        document = new NvTarvikDoc(window);
    document->SetView(view);
    window->show();
    return document;
}

void NvTarvikApp::OnAppAbout()
{
    ShowAboutBox(frame_.get());
}
