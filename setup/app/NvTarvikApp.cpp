#include "setup/app/NvTarvikApp.h"

#include "platform/win/instance.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "setup/app/AboutDialog.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/AppStrings.h"
#include "setup/app/DriveIoDriveData.h"
#include "setup/app/NvTarvikMainFrm.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/ui/ToolkitTexts.h"
#include "setup/ui/WindowFactories.h"
#include "setup/core/CoreServices.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <optional>

#include <unistd.h>

namespace {

NvTarvikApp* g_App = nullptr;
DriveIoDriveData g_DriveData;

// How long a start waits for the instance that holds the folder's lock to
// answer (it may have just started), and how often it asks.
constexpr int kInstanceWaitMs = 2000;
constexpr unsigned long kInstancePollMs = 50;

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

// The socket a second start of this user asks, one per program folder, in a
// folder only this user can reach; empty when there is no such folder.
QString InstanceSocketPath()
{
    const std::string folder = win::PrivateRuntimeFolder();
    if (folder.empty())
        return {};
    const QByteArray program = QByteArray::fromStdString(win::ProgramFolder());
    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha1).toHex().left(16);
    return QString::fromStdString(folder) + QStringLiteral("/TarvikSetup-%1.sock").arg(QString::fromLatin1(hash));
}

// Said when no language library can be used, so in the three languages at
// once; the field is the program's language folder.
constexpr const char* kNoLanguageLibrary =
    "No language library of the program could be read in %s. Install the program again.\n\n"
    "No se pudo leer ninguna biblioteca de idioma del programa en %s. Instale de nuevo el programa.\n\n"
    "Ezin izan da programaren hizkuntza-liburutegirik irakurri %s karpetan. Instalatu berriro programa.";

// Whoever is at the other end of the socket is this user's, or not trusted.
bool SameUser(const QLocalSocket& socket)
{
    const std::optional<uid_t> peer = win::PeerUser(static_cast<int>(socket.socketDescriptor()));
    return peer && *peer == ::geteuid();
}

bool AskRunningInstance(const QString& path)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(500))
        return false;
    if (!SameUser(socket)) {
        socket.abort();
        return false;
    }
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
    const QString socketPath = InstanceSocketPath();
    if (AskRunningInstance(socketPath))
        return 0;

    // The folder's lock holds across users: two instances would share the
    // work files of TMP. Two programs started at once: the one that gets
    // the lock serves, the other asks it once it listens.
    const std::string lockPath = NvTarvikInfo::GetFullPath(kInstanceLockFile);
    win::CreateParentFolders(lockPath);
    instanceLock_ = std::make_unique<win::FolderLock>();
    QElapsedTimer waited;
    waited.start();
    win::FolderLock::State state = instanceLock_->TryLock(lockPath);
    while (state == win::FolderLock::State::InUse && waited.elapsed() < kInstanceWaitMs) {
        if (AskRunningInstance(socketPath))
            return 0;
        QThread::msleep(kInstancePollMs);
        state = instanceLock_->TryLock(lockPath);
    }
    if (state == win::FolderLock::State::InUse) {
        instanceLock_.reset();
        win::MessageBox(0, FillTextFields(LoadResourceString(kStringFolderInUse), {win::ProgramFolder()}), "",
                        win::MB_OK | win::MB_ICONWARNING);
        return 0;
    }
    // A folder we cannot lock in (read-only) does not stop the program.
    if (state == win::FolderLock::State::Unavailable)
        instanceLock_.reset();

    if (socketPath.isEmpty())
        return 1;
    QLocalServer::removeServer(socketPath);
    instanceServer_ = std::make_unique<QLocalServer>();
    instanceServer_->setSocketOptions(QLocalServer::UserAccessOption);
    if (instanceServer_->listen(socketPath)) {
        QObject::connect(instanceServer_.get(), &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = instanceServer_->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                if (!SameUser(*socket)) {
                    socket->abort();
                    continue;
                }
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
    // Boxes and file dialogs speak the program's language.
    InstallToolkitTranslations();

    // Windows without an icon of their own (boxes, dialogs, tool windows)
    // show the program's, never the toolkit's.
    QApplication::setWindowIcon(AppIcon(128));

    const LanguageOutcome language = LastLanguageOutcome();
    if (language.inUse.empty()) {
        // Without a library the window would have no menu, not even Exit.
        const std::string folder = NvTarvikInfo::GetFullPath("lang");
        win::MessageBox(0, FillTextFields(kNoLanguageLibrary, {folder, folder, folder}), "TarvikSetup",
                        win::MB_OK | win::MB_ICONERROR);
        return false;
    }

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
    if (!language.problem.empty())
        win::MessageBox(frame_->Id(), language.problem, "", win::MB_OK | win::MB_ICONWARNING);
    NvTarvikInfo::ReportDamagedTextFiles();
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
    CMDIChildWnd* window = MakeDocumentWindow(index, NvTarvikInfo::GetCurrentDrive());
    if (!window)
        return nullptr;
    frame_->AddDocumentWindow(window);
    window->show();
    return window->GetActiveDocument();
}

void NvTarvikApp::OnAppAbout()
{
    ShowAboutBox(frame_.get());
}
