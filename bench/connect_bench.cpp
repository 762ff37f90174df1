// A whole connect run (NvTarvikInfo::ConnectWithSettings to the end of the
// run) against each demo drive, re-rated to 115200 baud and pacing its
// answers, on a pseudo-terminal: the wall time beside the line time of the
// bytes exchanged (bytes x bits per byte / baud).
//
// The program opens the simulated drive's own pseudo-terminal, and the
// drive's server counts the bytes it takes and sends, so nothing stands
// between the program and the line but the line.
#include "platform/serial/SerialDevice.h"
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/window.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveSimulator.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBaud = 115200;
constexpr auto kRunBound = std::chrono::seconds(120);

struct BenchDrive {
    const char* profile;
    int protocol;
    int maxAxis;
    int activeAxis;
};

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class IgnoringWindow : public win::MessageTarget {
public:
    IgnoringWindow() { id_ = win::RegisterWindow(this); }
    ~IgnoringWindow() override { win::UnregisterWindow(id_); }
    win::LRESULT OnMessage(uint32_t, win::WPARAM, win::LPARAM) override { return 0; }
    win::WindowId Id() const { return id_; }

private:
    win::WindowId id_ = 0;
};

// The program folder (a copy of data/), the paced drive on its terminal,
// the settings; everything is undone at the end.
class PacedConnect {
public:
    explicit PacedConnect(const BenchDrive& drive) : scopedHost_(host_)
    {
        NvTarvikInfo::ResetProcessState();
        // The program's own object: it registers the items-file reader that
        // an items-route drive (and its simulated twin) needs.
        info_ = std::make_unique<NvTarvikInfo>();
        std::string pattern = (fs::temp_directory_path() / "tarvik-connectbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error_ = "no temporary folder";
            return;
        }
        root_ = pattern;
        std::error_code ec;
        fs::copy(fs::path(TARVIK_SOURCE_DIR) / "data", root_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        fs::create_directories(root_ / "TMP", ec);
        std::optional<drivesim::DriveProfile> profile = drivesim::LoadDriveProfile(
            std::string(TARVIK_SOURCE_DIR) + "/sim/profiles/" + drive.profile + ".ini", &error_);
        if (!profile)
            return;
        profile->dataFolder = root_.string();
        profile->bauds = {kBaud};
        profile->pace = true;
        framing_ = profile->framing;
        sim_ = drivesim::DriveSimulator::Create(*profile, &error_);
        if (!sim_)
            return;
        sim_->SetPacing(true);
        if (server_.Start(sim_) != serial::SerialError::Ok) {
            error_ = "no pseudo-terminal";
            return;
        }
        win::SetProgramFolder(root_.string());
        fs::create_directories(root_ / "Config", ec);
        WriteFile(root_ / "Config" / "ports.ini", "[PORTS]\r\n1=" + server_.PortPath() + "\r\n");
        NvTarvikInfo::LoadSettings();
        NvTarvikInfo::SetMainWindow(window_.Id());
        CComSettings com = NvTarvikInfo::GetComSettings();
        com.Port = 1;
        com.CommProtocol = drive.protocol;
        com.CommConnection = 0;
        com.Speed = "115200";
        com.MaxAxis = drive.maxAxis;
        com.ActiveAxis = drive.activeAxis;
        NvTarvikInfo::SetComSettings(com);
        ok_ = true;
    }

    ~PacedConnect()
    {
        NvTarvikInfo::Disconnect();
        info_.reset();
        NvTarvikInfo::SetMainWindow(0);
        NvTarvikInfo::ResetProcessState();
        server_.Stop();
        win::SetProgramFolder("");
        std::error_code ec;
        if (!root_.empty())
            fs::remove_all(root_, ec);
    }

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    // One run from its start to its end; false when it did not connect.
    bool Run(double* seconds)
    {
        receivedBefore_ = server_.BytesReceived();
        sentBefore_ = server_.BytesSent();
        sim_->ResetCounters();
        const auto start = std::chrono::steady_clock::now();
        if (NvTarvikInfo::ConnectWithSettings() != 1)
            return false;
        const auto deadline = start + kRunBound;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            host_.PumpFor(1);
            if (g_ConnState.load() == CS_END && g_ConnLock.TryAcquire(0)) {
                g_ConnLock.Release();
                ended = true;
            }
        }
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool connected = ended && g_ConnStatus.load() == kConnected;
        NvTarvikInfo::Disconnect();
        host_.Pump();
        return connected;
    }

    uint64_t ToDrive() const { return server_.BytesReceived() - receivedBefore_; }
    uint64_t FromDrive() const { return server_.BytesSent() - sentBefore_; }
    uint64_t Requests() const { return sim_->Counters().requests; }
    // Start, data, parity and stop bits of one byte on the line.
    int BitsPerByte() const
    {
        return 1 + framing_.dataBits + (framing_.parity == serial::Parity::None ? 0 : 1) + framing_.stopBits;
    }

private:
    win::HeadlessHost host_;
    win::ScopedHost scopedHost_;
    std::unique_ptr<NvTarvikInfo> info_;
    fs::path root_;
    std::string error_;
    serial::SerialSettings framing_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    uint64_t receivedBefore_ = 0;
    uint64_t sentBefore_ = 0;
    IgnoringWindow window_;
    bool ok_ = false;
};

void Connect(benchmark::State& state, BenchDrive drive)
{
    if (!fs::exists(std::string(TARVIK_SOURCE_DIR) + "/sim/profiles/" + drive.profile + ".ini")) {
        state.SkipWithError("no such profile");
        return;
    }
    PacedConnect rig(drive);
    if (!rig.Ok()) {
        state.SkipWithError(rig.Error().c_str());
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (!rig.Run(&seconds)) {
            state.SkipWithError("the run did not connect");
            break;
        }
        state.SetIterationTime(seconds);
        const uint64_t bytes = rig.ToDrive() + rig.FromDrive();
        const double lineSeconds = static_cast<double>(bytes) * rig.BitsPerByte() / kBaud;
        state.counters["wall_s"] = seconds;
        state.counters["line_s"] = lineSeconds;
        state.counters["bytes_to_drive"] = static_cast<double>(rig.ToDrive());
        state.counters["bytes_from_drive"] = static_cast<double>(rig.FromDrive());
        state.counters["requests"] = static_cast<double>(rig.Requests());
        std::printf("%s: connected in %.2f s; %llu bytes to the drive, %llu from it, %llu requests; "
                    "line time %.2f s at %u baud (%d bits a byte), wall/line %.2f\n",
                    drive.profile, seconds, static_cast<unsigned long long>(rig.ToDrive()),
                    static_cast<unsigned long long>(rig.FromDrive()),
                    static_cast<unsigned long long>(rig.Requests()), lineSeconds, kBaud, rig.BitsPerByte(),
                    lineSeconds > 0 ? seconds / lineSeconds : 0.0);
    }
}

BENCHMARK_CAPTURE(Connect, kel_axis, BenchDrive{"kel-axis", 0, 1, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Connect, pux, BenchDrive{"pux", 1, 2, 2})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Connect, gru, BenchDrive{"gru", 2, 1, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
