// tarvik-bootsim: the simulated drive boot program on a pseudo-terminal, for
// trying the boot engine by hand or from a script.
//
//   tarvik-bootsim --link PATH [--pace BAUD] [--device-code 0x20]
//                  [--loader-folder DIR | --loader-bytes N1,N2]
//                  [--flash IMAGE.hex] [--save-flash OUT.hex]
//                  [--fault Exchange:Fault[:skip[:times[:value]]]]...
//
// PATH becomes a symbolic link to the slave side (an earlier link of ours is
// replaced, anything else there refused); map a port number to it in
// Config/ports.ini. The program serves until SIGINT or SIGTERM, then removes
// the link and, when asked, writes the drive's flash as Intel-HEX.
#include "platform/serial/PtyLink.h"
#include "sim/boot/BootPeerServer.h"
#include "sim/boot/IntelHexText.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int)
{
    g_stop = true;
}

std::optional<uint32_t> ParseNumber(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

int Usage(const std::string& problem)
{
    std::cerr << "tarvik-bootsim: " << problem << "\n"
              << "usage: tarvik-bootsim --link PATH [--pace BAUD] [--device-code 0x20]\n"
              << "         [--loader-folder DIR | --loader-bytes N1,N2] [--flash IMAGE.hex]\n"
              << "         [--save-flash OUT.hex] [--fault Exchange:Fault[:skip[:times[:value]]]]...\n";
    return 2;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string link;
    std::string flashFile;
    std::string saveFile;
    uint32_t pace = 0;
    bootsim::BootPeerConfig config;
    std::vector<bootsim::FaultRule> faults;

    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size())
            return Usage("missing value after " + arg);
        const std::string& value = args[++i];
        if (arg == "--link") {
            link = value;
        } else if (arg == "--pace") {
            std::optional<uint32_t> baud = ParseNumber(value);
            if (!baud)
                return Usage("bad baud rate " + value);
            pace = *baud;
        } else if (arg == "--device-code") {
            std::optional<uint32_t> code = ParseNumber(value);
            if (!code || *code > 0xFF)
                return Usage("bad device code " + value);
            config.deviceCodeLow = config.deviceCodeHigh = static_cast<uint8_t>(*code);
        } else if (arg == "--loader-folder") {
            std::optional<bootsim::LoaderSizes> sizes = bootsim::LoaderSizesFromFolder(value);
            if (!sizes)
                return Usage("no boot1.bin, boot1_2.bin and boot2.bin in " + value);
            config.loader1Bytes = sizes->loader1Bytes;
            config.loader2Bytes = sizes->loader2Bytes;
        } else if (arg == "--loader-bytes") {
            size_t comma = value.find(',');
            std::optional<uint32_t> first = ParseNumber(std::string_view(value).substr(0, comma));
            std::optional<uint32_t> second =
                comma == std::string::npos ? std::nullopt : ParseNumber(std::string_view(value).substr(comma + 1));
            if (!first || !second)
                return Usage("bad loader byte counts " + value);
            config.loader1Bytes = *first;
            config.loader2Bytes = *second;
        } else if (arg == "--flash") {
            flashFile = value;
        } else if (arg == "--save-flash") {
            saveFile = value;
        } else if (arg == "--fault") {
            std::optional<bootsim::FaultRule> rule = bootsim::ParseFaultRule(value);
            if (!rule)
                return Usage("bad fault " + value);
            faults.push_back(*rule);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (link.empty())
        return Usage("--link is required");

    bootsim::BootPeerServer server;
    if (server.Start(config) != serial::SerialError::Ok) {
        std::cerr << "tarvik-bootsim: cannot open a pseudo-terminal\n";
        return 1;
    }
    server.SetPaceBaud(pace);
    for (const bootsim::FaultRule& rule : faults)
        server.Inject(rule);
    if (!flashFile.empty()) {
        std::optional<std::string> text = ReadFile(flashFile);
        std::optional<bootsim::HexData> data = text ? bootsim::ParseIntelHex(*text) : std::nullopt;
        if (!data) {
            std::cerr << "tarvik-bootsim: cannot read " << flashFile << " as Intel-HEX\n";
            return 1;
        }
        bool fits = true;
        server.With([&](bootsim::BootPeer& peer) {
            for (const auto& [address, byte] : *data)
                fits = peer.Memory().LoadFlash(address, {byte}) && fits;
        });
        if (!fits)
            std::cerr << "tarvik-bootsim: bytes of " << flashFile << " outside the flash were left out\n";
    }

    std::string linkError;
    if (!serial::PointPtyLink(link, server.PortPath(), &linkError)) {
        std::cerr << "tarvik-bootsim: " << linkError << "\n";
        return 1;
    }
    std::cout << "tarvik-bootsim: serving on " << link << " -> " << server.PortPath() << std::endl;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop && !server.LinkDropped())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    bootsim::BootPeer peer = server.Snapshot();
    serial::RemovePtyLinkThenClose(link, server.PortPath(), [&] { server.Stop(); });
    for (const std::string& v : peer.Log().violations)
        std::cerr << "tarvik-bootsim: violation: " << v << "\n";
    if (!saveFile.empty()) {
        bootsim::HexData data;
        const std::vector<uint8_t>& flash = peer.Memory().Flash();
        for (uint32_t a = 0; a < flash.size(); ++a)
            if (flash[a] != bootsim::kErased)
                data[a] = flash[a];
        std::ofstream out(saveFile, std::ios::binary | std::ios::trunc);
        out << bootsim::FormatIntelHex(data);
        if (!out.flush()) {
            std::cerr << "tarvik-bootsim: cannot write " << saveFile << "\n";
            return 1;
        }
    }
    return 0;
}
