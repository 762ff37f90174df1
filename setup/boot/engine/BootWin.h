#pragma once
// CBootWin: the object through which the boot dialog drives one boot run of
// the serial boot engine. The dialog creates one per run and calls, checking
// each result (0 success, non-zero failure already shown to the user):
//   CBootWin(dialog, params) -> SetModuleTableFlag -> OpenPort -> Capture ->
//   Synchronise -> [Analyse] -> SendBoot4 -> Program; ClosePort after a
//   failed phase. Deleting it ends the run (port, debug log and files closed).
//
// The phases before programming live here: capture of the boot program and
// upload of the loader files boot1.bin, boot1_2.bin, boot2.bin (text of hex
// pairs), the loader's RAM-test poll, synchronisation and identification,
// and the sending of Boot_4.hex; all files from the program folder.
#include "setup/boot/engine/BootReport.h"
#include "setup/boot/engine/BootState.h"

#include <cstdint>
#include <memory>
#include <string>

namespace boot {
struct ImageAnalysis_st;  // ImageAnalysis.h
}
struct BootProgRequest_st;  // BootRequest.h

namespace boot {

inline constexpr const char* kLoaderFiles[3] = {"boot1.bin", "boot1_2.bin", "boot2.bin"};
inline constexpr const char* kBoot4File = "Boot_4.hex";
// Loader bytes are sent in blocks of this many bytes (the last block of a
// file may be shorter, even empty).
inline constexpr size_t kLoaderBlockBytes = 1021;
// Identification replies shorter than the 19 bytes decoded, or longer than
// the reply buffer, are refused.
inline constexpr int kIdentificationMinBytes = 19;
inline constexpr int kIdentificationMaxBytes = 64;
// Bounds of the loops the loader could keep going for ever: 'A'/0xAA
// synchronisation attempts, and the RAM-test poll (time units T in all).
inline constexpr int kSyncAttempts = 100;
inline constexpr int kRamTestPollUnits = 120;
// Boot_4.hex records carry at most this many data bytes.
inline constexpr int kBoot4MaxDataBytes = 127;

// Detail numbers of the fatal reports this program adds.
inline constexpr uint32_t kDetailSyncAttempts = 201;
inline constexpr uint32_t kDetailRamTestEndless = 202;
inline constexpr uint32_t kDetailIdentificationLength = 203;

}  // namespace boot

struct BootParams_st {
    int debug = 0;          // 1: the debug log serie.hex and the debug traces
    int languageIndex = 1;  // 0 "CASTELLANO", 2 "EUSKERA", 1 otherwise
    std::string workingFolder;  // '/' (or '\') is added when missing
};

struct BootDeviceInfo_st {
    uint32_t ramTestResult = 0;  // 16-bit
    uint32_t deviceCodeLow = 0;
    uint32_t deviceCodeHigh = 0;
    uint32_t manufacturerCodeLow = 0;
    uint32_t manufacturerCodeHigh = 0;
    uint32_t loaderVersion = 0;
    uint32_t firmwareVersion = 0;  // 16-bit
    uint32_t driveType = 0;        // byte 10 of the identification
    uint32_t ramErrorAddress = 0;
    uint32_t ramErrorPattern = 0;  // 16-bit
    uint32_t ramErrorData = 0;     // 16-bit
    uint8_t captureCode = 0;       // the boot program's answer to the capture
};

class CBootWin {
public:
    // Resets the engine for a new run. The dialog is kept (not owned) as the
    // target of prints, boxes, progress and text lookups.
    CBootWin(boot::BootReport* dialog, const BootParams_st* params);
    ~CBootWin();
    CBootWin(const CBootWin&) = delete;
    CBootWin& operator=(const CBootWin&) = delete;

    // 1 for boot type 7 (the HLox2 module table), else 0.
    void SetModuleTableFlag(int flag) { hlox2_ = flag; }
    // The time unit T in ms (1000 unless changed; tests make it short).
    void SetTimeUnit(uint32_t ms);

    int OpenPort(int port, int baudRate);
    int Capture(BootDeviceInfo_st* info);
    int Synchronise(BootDeviceInfo_st* info, int ramTest, int deviceCheck);
    int Analyse(boot::ImageAnalysis_st* analysis);
    int SendBoot4();
    int Program(BootProgRequest_st* request);
    // Closes the port when the number is not 0 and returns 1; 0 for 0.
    int ClosePort(int port);

    BootEngine_st& Engine() { return *engine_; }
    const BootEngine_st& Engine() const { return *engine_; }

private:
    // The loader's RAM-test poll between boot1_2.bin and boot2.bin.
    boot::BootResult RamTestPoll();

    std::unique_ptr<BootEngine_st> engine_;
    int hlox2_ = 0;
    bool portOpened_ = false;  // this run opened engine.port (closed again on deletion)
};

class CBootMain {
public:
    explicit CBootMain(boot::BootReport* dialog) : dialog_(dialog) {}
    // Number of lines of a text file. When it cannot be opened: an error box
    // with text 54 of group 28 and the path, and the failed result (value 0).
    boot::BootValue<uint32_t> CountLines(const std::string& path);

private:
    boot::BootReport* dialog_;
};
