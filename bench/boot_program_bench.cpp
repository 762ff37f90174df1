// Programs a 256 KiB image into the simulated boot program, paced at 115200
// baud, through the whole boot run (capture to closing), and prints the time
// of the programming sequence beside the line time of the bytes it
// exchanged: a stop-and-wait transfer cannot go below that bound.
#include "platform/pln/PLN.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/boot/engine/BootReport.h"
#include "setup/boot/engine/BootWin.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "setup/boot/engine/ProgramSequence.h"
#include "sim/boot/BootPeerServer.h"
#include "sim/boot/IntelHexText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr int kPort = 12;
constexpr int kBaud = 115200;
constexpr uint32_t kImageBytes = 256 * 1024;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A program folder and a working folder, removed at exit.
class Folders {
public:
    Folders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bootbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        std::filesystem::create_directories(root_ / "program");
        std::filesystem::create_directories(root_ / "work");
    }
    ~Folders() {
        std::error_code error;
        if (!root_.empty())
            std::filesystem::remove_all(root_, error);
    }
    bool Ok() const { return !root_.empty(); }
    std::string Program() const { return (root_ / "program").string(); }
    std::string Work() const { return (root_ / "work").string(); }

private:
    std::filesystem::path root_;
};

void ProgramImage(benchmark::State& state) {
    Folders folders;
    std::optional<std::string> messages = win::ReadFileBytes(std::string(TARVIK_SOURCE_DIR) + "/data/msg.cfg");
    if (!folders.Ok() || !messages) {
        state.SkipWithError("cannot lay out the program folder");
        return;
    }
    const std::filesystem::path program = folders.Program();
    WriteFile(program / "msg.cfg", *messages);
    WriteFile(program / "boot1.bin", "0102030405060708\r\n");
    WriteFile(program / "boot1_2.bin", "A0A1A2A3\r\n");
    WriteFile(program / "boot2.bin", "B0B1B2\r\n");
    WriteFile(program / "Boot_4.hex", ":0400100001020304E2\r\n:00000001FF\r\n");
    std::vector<uint8_t> bytes(kImageBytes);
    for (uint32_t i = 0; i < kImageBytes; ++i)
        bytes[i] = static_cast<uint8_t>((i * 13 + i / 251) % 0xFF);
    const std::filesystem::path work = folders.Work();
    WriteFile(work / "FIRM.HEX", bootsim::FormatIntelHex(bootsim::MakeHexData(0, bytes)));
    WriteFile(work / "modulos.cfg", "Modulo1:FIRM.HEX;\r\n");
    win::SetProgramFolder(program.string());

    for (auto _ : state) {
        bootsim::BootPeerConfig config;  // 256 KiB flash, loader type 1
        std::optional<bootsim::LoaderSizes> sizes = bootsim::LoaderSizesFromFolder(program.string());
        if (!sizes) {
            state.SkipWithError("no loader files");
            break;
        }
        config.loader1Bytes = sizes->loader1Bytes;
        config.loader2Bytes = sizes->loader2Bytes;
        bootsim::BootPeerServer server;
        if (server.Start(config) != serial::SerialError::Ok || !server.WritePortMap(program.string(), kPort)) {
            state.SkipWithError("cannot start the simulated boot program");
            break;
        }
        server.SetPaceBaud(kBaud);

        boot::RecordingBootReport report;
        BootParams_st params;
        params.workingFolder = work.string();
        CBootWin boot(&report, &params);
        BootDeviceInfo_st info;
        boot::ImageAnalysis_st analysis;
        analysis.moduleNumber = 1;
        if (boot.OpenPort(kPort, kBaud) != 0 || boot.Capture(&info) != 0 || boot.Synchronise(&info, 1, 1) != 0 ||
            boot.Analyse(&analysis) != 0 || boot.SendBoot4() != 0) {
            state.SkipWithError("the boot run did not reach the programming sequence");
            break;
        }
        BootProgRequest_st request;
        request.imageVersion = static_cast<uint32_t>(analysis.imageVersion);
        request.loaderType = info.loaderVersion;
        request.driveFirmwareVersion = info.firmwareVersion;
        request.operation = boot::kOperationProgram;
        request.programming = 1;

        const double boundBefore = server.LineSeconds(kBaud);
        const auto start = std::chrono::steady_clock::now();
        const int result = boot.Program(&request);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double bound = server.LineSeconds(kBaud) - boundBefore;
        state.SetIterationTime(seconds);

        bootsim::BootPeer peer = server.Snapshot();
        const size_t mismatches = bootsim::FlashMismatches(peer.Memory().Flash(), bootsim::MakeHexData(0, bytes)).size();
        server.Stop();
        if (result != 0 || mismatches != 0) {
            state.SkipWithError("the image did not reach the flash whole");
            break;
        }
        state.counters["seconds"] = seconds;
        state.counters["line_bound_s"] = bound;
        state.counters["ratio"] = bound > 0 ? seconds / bound : 0;
        std::printf("programmed %u KiB at %d baud in %.2f s; line time of the bytes exchanged %.2f s (x%.2f)\n",
                    kImageBytes / 1024, kBaud, seconds, bound, bound > 0 ? seconds / bound : 0.0);
    }
    win::SetProgramFolder("");
}

BENCHMARK(ProgramImage)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
