#pragma once
// A boot run against the simulated boot program on a pseudo-terminal, up to
// the point where CBootWin::Program takes over: the program folder holds
// small loader files, Boot_4.hex and the shipped msg.cfg; the working folder
// gets the test's module table and images. Used by the programming-sequence
// tests of this folder.
#include "platform/pln/PLN.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/boot/engine/BootReport.h"
#include "setup/boot/engine/BootWin.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "setup/boot/engine/ProgramSequence.h"
#include "sim/boot/BootPeerServer.h"
#include "sim/boot/IntelHexText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xfertest {

inline constexpr int kPort = 11;
inline constexpr int kBaud = 115200;
inline constexpr uint32_t kTimeUnitMs = 100;

using Bytes = std::vector<uint8_t>;

// n bytes that differ from their neighbours and from 0xFF.
inline Bytes Pattern(size_t n, uint8_t seed) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>((seed + i * 13 + i / 256) % 0xFF);
    return bytes;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct RunOptions {
    bootsim::BootPeerConfig peer;
    int debug = 0;
    uint32_t timeUnitMs = kTimeUnitMs;
    int hlox2 = 0;
};

class BootPeerRun {
public:
    BootPeerRun() {
        program = dir.MakeFolder("program");
        working = dir.MakeFolder("work");
    }
    ~BootPeerRun() {
        boot.reset();
        server.Stop();
        PLN_ClosePort(kPort);
        win::SetProgramFolder("");
    }

    // Lays out the program folder, starts the peer and brings its loader to
    // the command mode (capture, loaders, synchronisation, Boot_4.hex).
    void Start(RunOptions options = {}) {
        win::SetProgramFolder(program);
        std::optional<std::string> messages = win::ReadFileBytes(testsupport::SourcePath("data/msg.cfg"));
        ASSERT_TRUE(messages);
        dir.Write("program/msg.cfg", *messages);
        dir.Write("program/boot1.bin", "0102030405\r\n060708\r\n");
        dir.Write("program/boot1_2.bin", "A0A1A2A3\r\n");
        dir.Write("program/boot2.bin", "B0B1B2\r\n");
        dir.Write("program/Boot_4.hex", ":0400100001020304E2\r\n:00000001FF\r\n");
        std::optional<bootsim::LoaderSizes> sizes = bootsim::LoaderSizesFromFolder(program);
        ASSERT_TRUE(sizes);
        options.peer.loader1Bytes = sizes->loader1Bytes;
        options.peer.loader2Bytes = sizes->loader2Bytes;
        ASSERT_EQ(server.Start(options.peer), serial::SerialError::Ok);
        ASSERT_TRUE(server.WritePortMap(program, kPort));

        BootParams_st params;
        params.debug = options.debug;
        params.languageIndex = boot::kLanguageEnglish;
        params.workingFolder = working;
        boot = std::make_unique<CBootWin>(&report, &params);
        boot->SetTimeUnit(options.timeUnitMs);
        boot->SetModuleTableFlag(options.hlox2);
        hlox2 = options.hlox2;
        ASSERT_EQ(boot->OpenPort(kPort, kBaud), 0) << report.pane;
        ASSERT_EQ(boot->Capture(&info), 0) << report.pane;
        ASSERT_EQ(boot->Synchronise(&info, 1, 1), 0) << report.pane;
        ASSERT_EQ(boot->SendBoot4(), 0) << report.pane;
        ASSERT_TRUE(report.BoxesWithIcon(win::MB_ICONERROR).empty());
        report.boxes.clear();
        report.progress.clear();
        report.pane.clear();
    }

    // A module table entry "Modulo<module>:" naming the files, and the files.
    void WriteModule(int module, const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& table = boot::kModuleTableFile) {
        std::string list;
        for (const auto& [name, text] : files) {
            dir.Write("work/" + name, text);
            list += name + " ";
        }
        dir.Write("work/" + table, "Modulo" + std::to_string(module) + ":" + list + ";\r\n");
    }

    int Analyse(int module) {
        analysis = {};
        analysis.moduleNumber = module;
        analysis.skipVersion = module == boot::kOperationChecksumTest ? 1 : 0;
        return boot->Analyse(&analysis);
    }

    // The request as the boot run fills it for an operation.
    BootProgRequest_st Request(int operation) const {
        BootProgRequest_st request;
        const bool analysed = boot::IsProgrammingOperation(operation) != 0;
        request.imageVersion = analysed ? static_cast<uint32_t>(analysis.imageVersion) : 0x401;
        request.loaderType = info.loaderVersion;
        request.driveFirmwareVersion = info.firmwareVersion;
        request.operation = operation;
        request.programming = boot::IsProgrammingOperation(operation);
        request.checksumTest = operation == boot::kOperationChecksumTest ? 1 : 0;
        return request;
    }

    // The sequence as CBootWin::Program runs it (1 when it failed), with its
    // result kept for the fault tests.
    int Program(BootProgRequest_st& request) {
        result = BootProgram(boot->Engine(), &request, hlox2);
        return result.IsFailed() ? 1 : 0;
    }
    int Program(int operation) {
        BootProgRequest_st request = Request(operation);
        return Program(request);
    }

    bootsim::BootPeer Peer() const { return server.Snapshot(); }
    std::vector<boot::RecordingBootReport::Box> ErrorBoxes() const {
        return report.BoxesWithIcon(win::MB_ICONERROR);
    }
    // The fatal report's box ends with " line character detail\n"; the
    // sequence's result carries the same detail.
    bool FatalWith(const std::string& message, uint32_t detail) const {
        if (!result.IsFailed() || result.detail != detail)
            return false;
        for (const auto& box : ErrorBoxes())
            if (Contains(box.text, message) && Contains(box.text, " " + std::to_string(detail) + "\n"))
                return true;
        return false;
    }
    bool PortOpen() const { return PLN_IsPortOpen(kPort) != 0; }

    testsupport::TempDir dir;
    std::string program;
    std::string working;
    bootsim::BootPeerServer server;
    boot::RecordingBootReport report;
    std::unique_ptr<CBootWin> boot;
    BootDeviceInfo_st info;
    boot::ImageAnalysis_st analysis;
    int hlox2 = 0;
    boot::BootResult result;  // of the last Program
};

// What the drive's flash must hold after programming `image`: the image's
// bytes, and erased bytes elsewhere except at the addresses in `also`.
inline std::vector<uint32_t> FlashDifferences(const std::vector<uint8_t>& flash, bootsim::HexData expected,
                                              const std::vector<std::pair<uint32_t, uint8_t>>& also = {}) {
    for (const auto& [address, byte] : also)
        expected[address] = byte;
    return bootsim::FlashMismatches(flash, expected);
}

}  // namespace xfertest
