// TarvikSetup: the program. It registers the windows of the subsystems with
// the shell, installs the Qt host and the shell's dialogs and services, and
// runs the application object. The command line is not read.
//
// TARVIK_SCREENSHOT=<file.png> (the demo and its checks): once the drive is
// connected and no progress task runs, the main window is saved to that file
// and the program ends with 0; after TARVIK_SCREENSHOT_TIMEOUT seconds (60)
// without a connection it ends with 1. With TARVIK_SCREENSHOT_OPEN=<command
// id> the main window first runs that command once connected (the demo opens
// the parameter table view with it) and is saved when that has settled too.
//
// TARVIK_STARTUP_REPORT=1 (the start-up benchmark): the program writes
// "shown <ns>" when the main window is first shown and "connected <ns>" when
// the first connection is settled to standard error, in CLOCK_MONOTONIC
// nanoseconds, and ends after the second line.
#include "platform/vcom/PortTransport.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/qt/QtHost.h"
#include "setup/app/NvTarvikApp.h"
#include "setup/app/NvTarvikMainFrm.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/QtFileDialogs.h"
#include "setup/ui/QtPrintService.h"
#include "setup/app/QtShellDialogs.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/params/ParamsWindows.h"
#include "setup/monitor/ui/MonitorWindows.h"
#include "setup/scope/ui/ScopeGraphWidget.h"
#include "setup/scope/ui/ScopeWindows.h"
#include "setup/boot/ui/BootWindows.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "setup/motion/debugger/ui/MotionProgramWindows.h"
#include "setup/motion/table/ui/TableWindows.h"
#include "setup/grid/BitGridInstall.h"
#include "sim/drive/DrivePeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool Settled()
{
    return NvTarvikInfo::GetConnectionStatus() == kConnected && NvTarvikInfo::GetTaskCount() == 0;
}

void ArmStartupReport()
{
    const char* report = std::getenv("TARVIK_STARTUP_REPORT");
    if (!report || !*report)
        return;
    QTimer::singleShot(0, [] { std::fprintf(stderr, "shown %lld\n", MonotonicNs()); });
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (!Settled())
            return;
        timer->stop();
        std::fprintf(stderr, "connected %lld\n", MonotonicNs());
        QCoreApplication::exit(0);
    });
    timer->start(1);
}

void ArmScreenshot(NvTarvikApp& app)
{
    const char* path = std::getenv("TARVIK_SCREENSHOT");
    if (!path || !*path)
        return;
    const char* limitText = std::getenv("TARVIK_SCREENSHOT_TIMEOUT");
    const int limitMs = (limitText && std::atoi(limitText) > 0 ? std::atoi(limitText) : 60) * 1000;
    const char* openText = std::getenv("TARVIK_SCREENSHOT_OPEN");
    struct Watch {
        QElapsedTimer clock;
        qint64 settledSince = -1;
        int command = 0;  // still to run
    };
    auto watch = std::make_shared<Watch>();
    watch->command = openText ? std::atoi(openText) : 0;
    watch->clock.start();
    auto* timer = new QTimer(qApp);
    const std::string target = path;
    QObject::connect(timer, &QTimer::timeout, [&app, timer, watch, limitMs, target] {
        if (!Settled()) {
            watch->settledSince = -1;
            if (watch->clock.elapsed() > limitMs) {
                timer->stop();
                QCoreApplication::exit(1);
            }
            return;
        }
        if (watch->settledSince < 0)
            watch->settledSince = watch->clock.elapsed();
        // A moment for the bars and panes to show what the connection brought.
        if (watch->clock.elapsed() - watch->settledSince < 700)
            return;
        NvTarvikMainFrm* frame = app.MainFrame();
        if (watch->command > 0 && frame) {
            const int command = watch->command;
            watch->command = 0;
            watch->settledSince = -1;
            frame->OnCommand(command);
            return;
        }
        timer->stop();
        const bool saved = frame && frame->grab().save(QString::fromStdString(target));
        QCoreApplication::exit(saved ? 0 : 1);
    });
    timer->start(100);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TarvikSetup"));
    win::qt::QtHost host;
    win::ScopedHost installed(host);
    QtPrintService printing;
    NvTarvikInfo::SetPrintService(&printing);
    QtFileDialogs fileDialogs;
    SetFileDialogService(&fileDialogs);
    QtShellDialogs dialogs;
    SetShellDialogs(&dialogs);
    // "sim:<profile>" ports: the drive simulator, its profiles in the program
    // folder's SIMULATOR, the descriptor folders the program's own.
    auto simulators = drivesim::SimulatorRegistry::Create(win::ResolvePath("SIMULATOR"), win::ProgramFolder());
    vcom::SetSimulatorPeerFactory(simulators->PeerFactory());
    RegisterParameterWindows();
    RegisterMonitorWindows();
    RegisterScopeWindows();
    RegisterBootWindows();
    RegisterSetupWindows();
    RegisterMotionProgramWindows();
    RegisterMotionTableWindows();
    InstallScopeGraphPage();
    InstallBitABitGrid();

    int result = 0;
    {
        NvTarvikApp app;
        if (app.InitInstance()) {
            ArmStartupReport();
            ArmScreenshot(app);
            result = QApplication::exec();
        }
        app.ExitInstance();
    }
    NvTarvikInfo::SetPrintService(nullptr);
    SetFileDialogService(nullptr);
    SetShellDialogs(nullptr);
    vcom::SetSimulatorPeerFactory({});
    return result;
}
