// The LF240x download of a 64 KiB user program (32768 words in two segments,
// 172 blocks) to
// the LF240x peer over a pseudo-terminal, the peer pacing the line at 38400
// baud. Printed beside it: the line-time bound, the time the bytes exchanged
// (both ways, one outstanding at a time) take on the line at 10 bits a byte,
// and the ratio of the two (bound 1.35 ×, idle or loaded).
// A second run without pacing shows what the tool and the pseudo-terminal
// cost by themselves.
#include "platform/serial/SerialDevice.h"
#include "platform/win/numbers.h"
#include "sim/lf240x/Lf240xPeerServer.h"
#include "tools/bootloader/BootPort.h"
#include "tools/bootloader/Lf240xDownload.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr size_t kUserWords = 32768;  // 64 KiB of program
constexpr int kBitsPerByte = 10;
constexpr double kBoundRatio = 1.35;

std::string Line(uint32_t value)
{
    return win::FormatHex(value, true, 4) + "\r\n";
}

std::string Segment(uint16_t address, size_t words, uint16_t first)
{
    std::string text = Line(static_cast<uint32_t>(words)) + Line(address) + "0000\r\n";
    for (size_t i = 0; i < words; ++i)
        text += Line(static_cast<uint16_t>(first + i * 7));
    return text;
}

std::string HexWordText(uint16_t address, size_t words, uint16_t first)
{
    return "bench\r\n" + Segment(address, words, first) + Line(0) + "end\r\n";
}

// The algorithm files and the user file, written once, removed at exit.
class Files {
public:
    Files()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder_ = pattern;
        Write("krnl24xx.hex", HexWordText(0x0300, 64, 0xC000));
        Write("clr24_x1.hex", HexWordText(0x8000, 128, 0xC100));
        Write("era24_x1.hex", HexWordText(0x8000, 128, 0xC200));
        Write("prg24_x1.hex", HexWordText(0x8000, 128, 0xC300));
        // A segment holds at most 7FFF words.
        Write("user.hex", "bench\r\n" + Segment(0x0000, kUserWords / 2, 0x1000) +
                              Segment(kUserWords / 2, kUserWords / 2, 0x5000) + Line(0) + "end\r\n");
    }
    ~Files()
    {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    const std::string& Folder() const { return folder_; }
    std::string User() const { return folder_ + "/user.hex"; }

private:
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
    }
    std::string folder_;
};

class Link : public bootloader::DownloadIo {
public:
    explicit Link(serial::SerialDevice& device) : device_(device) {}
    bool Send(uint8_t byte) override { return device_.Write(&byte, 1, 1000) == serial::SerialError::Ok; }
    void AddStatusLine(std::string_view text) override { lastLine_ = text; }
    void AppendStatus(std::string_view) override {}
    void RunEnded(bool programmed) override { programmed_ = programmed; }
    bool Programmed() const { return programmed_; }
    const std::string& LastLine() const { return lastLine_; }

private:
    serial::SerialDevice& device_;
    bool programmed_ = false;
    std::string lastLine_;
};

// Runs one download as the window does: every byte fed as it arrives, an
// autobaud tick every 100 ms, the reply timer when the peer keeps quiet.
// Empty when the DSP was programmed, else the last line of the log.
std::string Download(serial::SerialDevice& device, const Files& files)
{
    using Clock = std::chrono::steady_clock;
    Link link(device);
    bootloader::Lf240xDownload download(link);
    download.Start(files.Folder(), files.User());
    Clock::time_point nextTick = Clock::now() + std::chrono::milliseconds(bootloader::kAutobaudIntervalMs);
    uint8_t buffer[256];
    while (download.Running()) {
        const bool autobaud = download.CurrentPhase() == bootloader::Lf240xDownload::Phase::Autobaud;
        const int waitMs = autobaud ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           nextTick - Clock::now()).count())
                                    : download.ReplyTimeoutMs();
        serial::ReadResult read = device.Read(buffer, sizeof buffer, std::max(waitMs, 0));
        if (read.count > 0)
            download.HandleInput(buffer, read.count);
        if (read.error == serial::SerialError::Timeout) {
            if (autobaud) {
                nextTick += std::chrono::milliseconds(bootloader::kAutobaudIntervalMs);
                download.AutobaudTick();
            } else {
                download.ReplyTimedOut();
            }
        } else if (!read.Ok()) {
            download.Abort("the line failed");
        }
    }
    return link.Programmed() ? std::string() : link.LastLine();
}

void Run(benchmark::State& state, uint32_t paceBaud)
{
    static const Files files;
    for (auto _ : state) {
        lf240xsim::Lf240xPeerServer server;
        server.SetPaceBaud(paceBaud);
        serial::SerialDevice device;
        if (server.Start() != serial::SerialError::Ok ||
            device.Open(server.PortPath(), bootloader::kBootBaud) != serial::SerialError::Ok) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::string failure = Download(device, files);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        device.Close();
        server.Stop();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const double exchanged = double(server.BytesReceived() + server.BytesSent());
        const double lineSeconds = exchanged * kBitsPerByte / bootloader::kBootBaud;
        state.SetIterationTime(seconds);
        state.counters["bytes_exchanged"] = exchanged;
        state.counters["download_s"] = seconds;
        state.counters["line_bound_s"] = lineSeconds;
        if (paceBaud != 0) {
            state.counters["ratio"] = seconds / lineSeconds;
            std::printf("paced download: %.2f s for %.2f s of line time, %.2f x (bound %.2f x)\n", seconds,
                        lineSeconds, seconds / lineSeconds, kBoundRatio);
        }
    }
}

void BM_Download64KiBPacedAt38400(benchmark::State& state)
{
    Run(state, bootloader::kBootBaud);
}

void BM_Download64KiBUnpaced(benchmark::State& state)
{
    Run(state, 0);
}

}  // namespace

BENCHMARK(BM_Download64KiBPacedAt38400)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Download64KiBUnpaced)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
