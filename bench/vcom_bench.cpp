// The communication library against the simulated drive on a
// pseudo-terminal, paced at 115200 baud: variable reads per second and the
// time of one beside the line time of its request and answer, and a
// 64 KiB drive file sent and read back, its bytes per second beside the
// line rate (baud / 10 for 8N1) and their ratio.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/vcom/VCom.h"
#include "platform/win/paths.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveSimulator.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kPort = 1;
constexpr uint32_t kBaud = 115200;
constexpr int kNode = 2;
constexpr size_t kFileBytes = 64 * 1024;
constexpr const char* kDriveFile = "BENCH.CFG";

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The PUX drive of the shipped profile, answering at 115200 and pacing its
// answers, served on a pseudo-terminal that port 1 of a temporary program
// folder names. Everything is undone at the end.
class PacedDrive {
public:
    PacedDrive()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-vcombench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        std::string error;
        std::optional<drivesim::DriveProfile> profile =
            drivesim::LoadDriveProfile(std::string(TARVIK_SOURCE_DIR) + "/sim/profiles/pux.ini", &error);
        if (!profile) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        profile->dataFolder = std::string(TARVIK_SOURCE_DIR) + "/data";
        profile->bauds = {kBaud};
        profile->pace = true;
        sim_ = drivesim::DriveSimulator::Create(*profile, &error);
        if (!sim_) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        sim_->SetPacing(true);
        if (server_.Start(sim_) != serial::SerialError::Ok)
            return;
        std::filesystem::create_directories(root_ / "Config");
        WriteFile(root_ / "Config" / "ports.ini", "[PORTS]\r\n1=" + server_.PortPath() + "\r\n");
        win::SetProgramFolder(root_.string());
        if (vcom::DRIVE_Open(kPort, static_cast<int>(kBaud), vcom::kModeFullDuplex, kNode, &handle_) != vcom::kOk)
            handle_ = 0;
    }

    ~PacedDrive()
    {
        if (handle_ != 0)
            vcom::VCOM_Close(handle_);
        server_.Stop();
        win::SetProgramFolder("");
        std::error_code error;
        if (!root_.empty())
            std::filesystem::remove_all(root_, error);
    }

    bool Ok() const { return handle_ != 0; }
    int Handle() const { return handle_; }
    std::string Folder() const { return root_.string(); }

private:
    std::filesystem::path root_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    int handle_ = 0;
};

void VariableReads(benchmark::State& state)
{
    PacedDrive drive;
    if (!drive.Ok()) {
        state.SkipWithError("the paced drive did not start");
        return;
    }
    std::string value;
    int64_t reads = 0;
    for (auto _ : state) {
        if (vcom::VCOM_ReadVar(drive.Handle(), "PP159.1", value) != vcom::kOk) {
            state.SkipWithError("a read failed");
            break;
        }
        ++reads;
    }
    // A rate over real time (UseRealTime): the reads wait on the line.
    state.counters["reads_per_s"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
    // Request and answer frames of one read, 10 bits a byte (8N1).
    const size_t request = vcom::native::FrameBytes(vcom::native::ReadVarRequest("PP159.1")->size());
    const size_t answer = vcom::native::FrameBytes(vcom::native::ReadVarAnswer(value)->size());
    const double lineSeconds = static_cast<double>(request + answer) * 10 / kBaud;
    state.counters["read_line_ms"] = lineSeconds * 1000;
    state.counters["read_over_line"] =
        benchmark::Counter(static_cast<double>(reads) * lineSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A printable file of kFileBytes: lines as a table file would have them.
std::string FileContent()
{
    std::string bytes;
    bytes.reserve(kFileBytes);
    for (int line = 0; bytes.size() < kFileBytes; ++line) {
        char number[16];
        bytes += "ROW";
        bytes.append(number, std::to_chars(number, number + sizeof number, line).ptr);
        bytes += '=';
        bytes.append(number, std::to_chars(number, number + sizeof number, static_cast<uint32_t>(line) * 2654435761u, 16).ptr);
        bytes += "\r\n";
    }
    bytes.resize(kFileBytes);
    return bytes;
}

void Report(benchmark::State& state, const char* what, double seconds)
{
    const double bytesPerSecond = seconds > 0 ? static_cast<double>(kFileBytes) / seconds : 0;
    const double lineRate = kBaud / 10.0;
    state.counters["bytes_per_s"] = bytesPerSecond;
    state.counters["line_bytes_per_s"] = lineRate;
    state.counters["ratio"] = bytesPerSecond / lineRate;
    std::printf("%s %zu bytes at %u baud in %.2f s: %.0f bytes/s, line rate %.0f bytes/s, %.1f %%\n", what,
                kFileBytes, kBaud, seconds, bytesPerSecond, lineRate, 100.0 * bytesPerSecond / lineRate);
}

void FileTransfer(benchmark::State& state, bool toDrive)
{
    PacedDrive drive;
    if (!drive.Ok()) {
        state.SkipWithError("the paced drive did not start");
        return;
    }
    const std::string content = FileContent();
    const std::filesystem::path folder = drive.Folder();
    WriteFile(folder / "sent.cfg", content);
    // Reading needs the file on the drive first.
    if (!toDrive && vcom::VCOM_WriteTab(drive.Handle(), drive.Folder().c_str(), "sent.cfg", kDriveFile) != vcom::kOk) {
        state.SkipWithError("the file did not reach the drive");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int result = toDrive
                               ? vcom::VCOM_WriteTab(drive.Handle(), drive.Folder().c_str(), "sent.cfg", kDriveFile)
                               : vcom::VCOM_ReadTab(drive.Handle(), drive.Folder().c_str(), kDriveFile, "back.cfg");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (result != vcom::kOk) {
            state.SkipWithError(vcom::ErrorText(result));
            break;
        }
        if (!toDrive && ReadFile(folder / "back.cfg") != content) {
            state.SkipWithError("the file read back differs");
            break;
        }
        Report(state, toDrive ? "sent" : "read", seconds);
    }
}

void FileToDrive(benchmark::State& state)
{
    FileTransfer(state, true);
}

void FileFromDrive(benchmark::State& state)
{
    FileTransfer(state, false);
}

BENCHMARK(VariableReads)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FileToDrive)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(FileFromDrive)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
