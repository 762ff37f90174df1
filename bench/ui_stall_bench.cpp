// The longest stall of the user-interface thread while the main window's
// upload and download commands move the KEL axis drive's parameter file at
// 9600 baud: the whole program in process (offscreen), the simulated drive
// on a pseudo-terminal pacing its line. A 1 ms timer on the user-interface
// thread notes the longest gap between its ticks from the command's start
// until the program has settled again (for the download: the drive's
// restart and the parameters read after it). Bound: 50 ms each.
#include "setup/ui/FileDialogs.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/app/NvTarvikMainFrm.h"
#include "setup/app/CCommandDialogBar.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/setup/app/ShellFixture.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kBaudText = "9600";
constexpr double kBoundMs = 50.0;
constexpr int kConnectWaitMs = 180000;
constexpr int kSettleWaitMs = 180000;

// The longest gap between the ticks of a 1 ms timer while it runs.
class StallWatch {
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestNs_ = std::max(longestNs_, now - lastNs_);
            lastNs_ = now;
        });
    }
    void Start()
    {
        longestNs_ = 0;
        clock_.start();
        lastNs_ = 0;
        timer_.start();
    }
    // The longest gap so far; the next one counts from here.
    double SplitMs()
    {
        const qint64 now = clock_.nsecsElapsed();
        const double longest = static_cast<double>(std::max(longestNs_, now - lastNs_)) / 1e6;
        longestNs_ = 0;
        lastNs_ = now;
        return longest;
    }
    double StopMs()
    {
        timer_.stop();
        return SplitMs();
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

// Answers every box with its default button as soon as it shows.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

bool Settled(NvTarvikMainFrm& frame)
{
    return NvTarvikInfo::GetConnectionStatus() == kConnected && NvTarvikInfo::GetTaskCount() == 0 &&
           !(frame.CommandBar() && frame.CommandBar()->IsBusy());
}

class Rig {
public:
    Rig()
    {
        std::string error;
        std::optional<drivesim::DriveProfile> profile =
            drivesim::LoadDriveProfile(testsupport::SourcePath("sim/profiles/kel-axis.ini"), &error);
        if (!profile) {
            error_ = error;
            return;
        }
        profile->dataFolder = shell_.Folder().Path();
        profile->bauds = {9600};
        profile->pace = true;
        sim_ = drivesim::DriveSimulator::Create(*profile, &error);
        if (!sim_) {
            error_ = error;
            return;
        }
        sim_->SetPacing(true);
        if (server_.Start(sim_) != serial::SerialError::Ok) {
            error_ = "no pseudo-terminal";
            return;
        }
        shell_.MapPort(1, server_.PortPath());
        shell_.SetSetting("Port", "1");
        shell_.SetSetting("Speed", kBaudText);
        SetFileDialogService(&dialogs_);
        if (!shell_.Start() || !apptest::ShellFixture::WaitConnected(kConnectWaitMs)) {
            error_ = "the drive did not connect at 9600 baud";
            return;
        }
        std::filesystem::create_directories(shell_.Folder() / "work");
        ok_ = true;
    }
    ~Rig()
    {
        SetFileDialogService(nullptr);
        server_.Stop();
    }

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    std::string Work(const std::string& name) const { return shell_.Folder() / ("work/" + name); }

    struct Stalls {
        double command = -1;  // until the command's handler returned
        double after = -1;    // from then until the program settled
        double Longest() const { return std::max(command, after); }
    };
    // Runs a command as a click does and waits until the program settled;
    // the longest stalls meanwhile, negative when it never settled.
    Stalls Measure(int command, double* seconds)
    {
        NvTarvikMainFrm& frame = shell_.Frame();
        bool returned = false;
        Stalls stalls;
        QElapsedTimer clock;
        watch_.Start();
        clock.start();
        QTimer::singleShot(0, [&] {
            frame.Action(command)->trigger();
            stalls.command = watch_.SplitMs();
            returned = true;
        });
        const bool settled = apptest::ShellFixture::WaitUntil(
            [&] { return returned && Settled(frame); }, kSettleWaitMs);
        *seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const double after = watch_.StopMs();
        if (settled)
            stalls.after = after;
        return stalls;
    }

    ScriptedFileDialogs& Dialogs() { return dialogs_; }
    uint64_t LineBytes() const { return server_.BytesReceived() + server_.BytesSent(); }

private:
    apptest::ShellFixture shell_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    ScriptedFileDialogs dialogs_;
    BoxAnswerer boxes_;
    StallWatch watch_;
    std::string error_;
    bool ok_ = false;
};

void Report(const char* what, const Rig::Stalls& stalls, const char* after, double seconds, uint64_t bytes)
{
    std::printf("%s at %s baud: longest stall of the user-interface thread %.1f ms (bound %.0f ms): "
                "%.1f ms in the command, %.1f ms %s; %.1f s until settled, %llu bytes on the line\n",
                what, kBaudText, stalls.Longest(), kBoundMs, stalls.command, stalls.after, after, seconds,
                static_cast<unsigned long long>(bytes));
}

void BM_UploadAndDownloadAt9600(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Rig rig;
    if (!rig.Ok()) {
        state.SkipWithError(rig.Error().c_str());
        return;
    }
    const std::string file = rig.Work("bench.par");
    for (auto _ : state) {
        double seconds = 0;
        uint64_t before = rig.LineBytes();
        rig.Dialogs().Answer({file}, "*.par");
        const Rig::Stalls upload = rig.Measure(ID_UPLOAD, &seconds);
        if (upload.after < 0 || !std::filesystem::exists(file)) {
            state.SkipWithError("the upload did not end");
            return;
        }
        std::printf("parameter file: %llu bytes\n",
                    static_cast<unsigned long long>(std::filesystem::file_size(file)));
        Report("upload", upload, "after it", seconds, rig.LineBytes() - before);
        double total = seconds;

        before = rig.LineBytes();
        rig.Dialogs().Answer({file}, "*.par");
        const Rig::Stalls download = rig.Measure(ID_DOWNLOAD, &seconds);
        if (download.after < 0) {
            state.SkipWithError("the download did not end");
            return;
        }
        Report("download", download, "in the drive's restart and the read-back", seconds,
               rig.LineBytes() - before);
        total += seconds;
        state.counters["upload_stall_ms"] = upload.Longest();
        state.counters["download_stall_ms"] = download.command;
        state.counters["restart_stall_ms"] = download.after;
        state.counters["bound_ms"] = kBoundMs;
        state.SetIterationTime(total);
    }
}
BENCHMARK(BM_UploadAndDownloadAt9600)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
