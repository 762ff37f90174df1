// The whole positioning table written to the drive (NvTarvikInfo::
// WritePositionTable, as the table editor's write command runs it) over
// each link of the demo BEX drive, re-rated to 115200 baud and pacing its
// answers, on its pseudo-terminal: the wall time beside the line time of
// the bytes exchanged, and on Modbus beside the line time with the pauses
// the transfer makes on purpose (50 ms after each block, the t3.5 silence
// before each request).
#include "platform/vcom/LineTiming.h"
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/window.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/NvTableInfo.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveSimulator.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBaud = 115200;
// The transfer's own pause after each block written over Modbus.
constexpr double kBlockPauseSeconds = 0.050;

class IgnoringWindow : public win::MessageTarget {
public:
    IgnoringWindow() { id_ = win::RegisterWindow(this); }
    ~IgnoringWindow() override { win::UnregisterWindow(id_); }
    win::LRESULT OnMessage(uint32_t, win::WPARAM, win::LPARAM) override { return 0; }
    win::WindowId Id() const { return id_; }

private:
    win::WindowId id_ = 0;
};

// A program folder (a copy of data/) and the paced drive on its terminal,
// drive 0 linked to it; everything is undone at the end.
class PacedTable {
public:
    explicit PacedTable(const char* profileName) : scopedHost_(host_)
    {
        NvTarvikInfo::ResetProcessState();
        std::string pattern = (fs::temp_directory_path() / "tarvik-tablebench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error_ = "no temporary folder";
            return;
        }
        root_ = pattern;
        std::error_code ec;
        fs::copy(fs::path(TARVIK_SOURCE_DIR) / "data", root_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        fs::create_directories(root_ / "TMP", ec);
        fs::create_directories(root_ / "Config", ec);
        std::optional<drivesim::DriveProfile> profile = drivesim::LoadDriveProfile(
            std::string(TARVIK_SOURCE_DIR) + "/sim/profiles/" + profileName + ".ini", &error_);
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
        std::ofstream(root_ / "Config" / "ports.ini", std::ios::binary) << "[PORTS]\r\n1=" + server_.PortPath() + "\r\n";
        NvTarvikInfo::LoadSettings();
        NvTarvikInfo::SetMainWindow(window_.Id());
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        NvDriveInfo& drive = *g_Drives.GetAt(0);
        drive.m_Port = 1;
        drive.m_CommProtocol = profile->protocol;
        drive.m_BaudRate = static_cast<int>(kBaud);
        drive.m_Node = profile->node;
        drive.m_Family = profile->family;
        drive.m_SoftwareVersion = "V01.05";
        protocol_ = profile->protocol;
        if (NvTarvikInfo::OpenDrive(0) != 0) {
            error_ = "the drive did not open";
            return;
        }
        ok_ = true;
    }

    ~PacedTable()
    {
        NvTarvikInfo::CloseDrive(0);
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
    bool Modbus() const { return protocol_ >= 2; }

    // Every block used and changed, so the whole table goes.
    bool Write(double* seconds)
    {
        NvTableInfo& table = g_Drives.GetAt(0)->m_Table;
        for (int n = 0; n < table.GetCount(); ++n) {
            NvTableBlockInfo& block = *table.GetBlock(n);
            block.m_PosMode = 1 + n % 5;
            block.m_PosVal = 12345.0 * n - 400000;
            block.m_VelPos = 1000 + n;
            block.m_Loop = 1 + n % 3;
            block.m_NextKind = n == table.GetCount() - 1 ? 3 : 2;
            block.m_NextBlock = n + 2;
            block.m_InDrive = 0;
        }
        receivedBefore_ = server_.BytesReceived();
        sentBefore_ = server_.BytesSent();
        sim_->ResetCounters();
        const auto start = std::chrono::steady_clock::now();
        const int done = NvTarvikInfo::WritePositionTable(0, table);
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        host_.Pump();
        return done == 1;
    }

    uint64_t ToDrive() const { return server_.BytesReceived() - receivedBefore_; }
    uint64_t FromDrive() const { return server_.BytesSent() - sentBefore_; }
    uint64_t Requests() const { return sim_->Counters().requests; }
    int BitsPerByte() const
    {
        return 1 + framing_.dataBits + (framing_.parity == serial::Parity::None ? 0 : 1) + framing_.stopBits;
    }

private:
    win::HeadlessHost host_;
    win::ScopedHost scopedHost_;
    fs::path root_;
    std::string error_;
    serial::SerialSettings framing_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    uint64_t receivedBefore_ = 0;
    uint64_t sentBefore_ = 0;
    IgnoringWindow window_;
    int protocol_ = 0;
    bool ok_ = false;
};

void WriteTable(benchmark::State& state, const char* profile, double bound)
{
    PacedTable rig(profile);
    if (!rig.Ok()) {
        state.SkipWithError(rig.Error().c_str());
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (!rig.Write(&seconds)) {
            state.SkipWithError("the write failed");
            break;
        }
        state.SetIterationTime(seconds);
        const uint64_t bytes = rig.ToDrive() + rig.FromDrive();
        const double lineSeconds = static_cast<double>(bytes) * rig.BitsPerByte() / kBaud;
        // What the transfer adds on purpose: nothing on the native link.
        double pauses = 0;
        if (rig.Modbus())
            pauses = static_cast<double>(rig.Requests()) *
                     (kBlockPauseSeconds + vcom::ModbusGapUs(kBaud) / 1e6);
        state.counters["wall_s"] = seconds;
        state.counters["line_s"] = lineSeconds;
        state.counters["pauses_s"] = pauses;
        state.counters["requests"] = static_cast<double>(rig.Requests());
        std::printf("%s: table written in %.3f s; %llu bytes to the drive, %llu from it, %llu requests; "
                    "line time %.3f s at %u baud, wall/line %.2f (bound %.1f)",
                    profile, seconds, static_cast<unsigned long long>(rig.ToDrive()),
                    static_cast<unsigned long long>(rig.FromDrive()),
                    static_cast<unsigned long long>(rig.Requests()), lineSeconds, kBaud,
                    lineSeconds > 0 ? seconds / lineSeconds : 0.0, bound);
        if (pauses > 0)
            std::printf("; with the pauses %.3f s, wall/(line + pauses) %.2f", lineSeconds + pauses,
                        seconds / (lineSeconds + pauses));
        std::printf("\n");
    }
}

BENCHMARK_CAPTURE(WriteTable, native, "bex", 1.3)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WriteTable, modbus, "bex-modbus", 1.5)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
