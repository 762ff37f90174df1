#pragma once
// The one state record of the serial boot engine, reset for every boot run by
// CBootWin's constructor (BootWin.h), and the few types every engine step
// shares: the fatal-report record and the set of files the engine holds open.
//
// The engine is plain functions over this record. A step returns a
// boot::BootResult (ok, or failed with the fatal report's message and detail);
// once a fatal report has been made (BootFatal, BootTexts.h) `fatal` is set
// and the link functions (BootLink.h) neither send, receive nor log anything
// more in that run.
#include "setup/boot/engine/BootReport.h"
#include "setup/boot/engine/BootResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace boot {

// Source name written in the debug log's give-up traces.
inline constexpr const char* kEngineSourceName = "_EZALDAT";

inline constexpr uint32_t kDefaultTimeUnitMs = 1000;
inline constexpr size_t kMessageBufferSize = 1024;
inline constexpr int kContextEntries = 3;

// Language indexes of msg.cfg.
inline constexpr int kLanguageSpanish = 0;
inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageBasque = 2;

// Files the engine holds open (image files, tables). The fatal report closes
// all of them at once; no other file of the process is touched.
class BootFiles {
public:
    BootFiles() = default;
    ~BootFiles() { CloseAll(); }
    BootFiles(const BootFiles&) = delete;
    BootFiles& operator=(const BootFiles&) = delete;

    // fopen of a resolved path; the file is owned here. Null when it fails.
    std::FILE* Open(const std::string& path, const char* mode);
    // A new temporary file beside target (win::OpenTempBeside, then mode
    // 0644), owned here; its name in tempPath. Null when it cannot be created.
    std::FILE* OpenTempBeside(const std::string& target, std::string& tempPath);
    // Closes one file opened here; false when it is not ours or fclose failed.
    bool Close(std::FILE* file);
    // Closes every file; false when any fclose failed.
    bool CloseAll();
    size_t Count() const { return files_.size(); }

private:
    std::vector<std::FILE*> files_;
};

// The debug log serie.hex: plain text, written as it happens and flushed after
// every write, so it is whole up to the last byte even if the run dies. Line
// ends are written CRLF (a '\n' not preceded by '\r' gains one).
class BootDebugLog {
public:
    BootDebugLog() = default;
    ~BootDebugLog() { Close(); }
    BootDebugLog(const BootDebugLog&) = delete;
    BootDebugLog& operator=(const BootDebugLog&) = delete;

    bool Create(const std::string& path);  // overwrites
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view text);
    void Close();

private:
    std::FILE* file_ = nullptr;
    bool lastWasCr_ = false;
};

}  // namespace boot

// The image model of the firmware image, its checksum regions and memory
// files; defined with the image analysis (ImageAnalysis.h / HexImage.h). The
// run's starter (CBootWin's constructor) creates it fresh for every run.
struct BootImageModel;

// Fatal-report record.
struct BootError_st {
    int16_t messageId = 0;
    uint32_t line = 0;       // a record or line number, 0 when none
    uint32_t character = 0;  // character position
    uint32_t detail = 0;     // identifies the failing check
    std::string text;        // a path, a file name or empty (at most 255 characters shown)
};

struct BootEngine_st {
    boot::BootReport* report = nullptr;  // the boot dialog: pane, boxes, progress, group texts
    int languageIndex = boot::kLanguageEnglish;
    // Both folders end with '/'. Files in them are found without regard to
    // case (BootWorkingPath, BootProgramPath in BootTexts.h).
    std::string workingFolder;  // module tables, image files, memoria.hex, serie.hex, reports
    std::string programFolder;  // msg.cfg, loader files, Boot_4.hex
    int port = 0;               // COM port number of every PLN_ call
    int baudHundreds = 96;      // baud rate / 100
    uint32_t timeUnitMs = boot::kDefaultTimeUnitMs;  // T: every wait is a multiple of it
    int debug = 0;
    boot::BootDebugLog debugLog;     // open only with the debug flag
    bool timeoutTolerance = false;   // while set a time-out is returned, not reported
    // Context list, ended by the first 0: a step puts a message id in entry 0
    // before it waits and 0 after, so a fatal report names what it awaited.
    int context[boot::kContextEntries] = {0, 0, 0};
    // Every received message is stored here from its first byte; most
    // messages are built here before sending.
    std::array<uint8_t, boot::kMessageBufferSize> message{};
    // Bytes of the last received message held in `message` (after the
    // command identifier took the header's place, when it did). Callers check
    // it before they read a reply's bytes.
    size_t messageLength = 0;
    uint32_t lineNumber = 1;    // image line being sent
    int hexDump = 0;            // set while drive memory is read
    uint32_t totalLines = 0;    // line total for the progress display
    int progressStep = 0;
    int burnCounter = 1;
    uint32_t flashStart = 0;    // the drive's flash range [start, end), set by the synchronisation
    uint32_t flashEnd = 0;
    // Set by the fatal report; from then on nothing is sent, received,
    // logged or reported in this run. The report's message id and detail
    // stay with it for the results of the steps that end after it.
    bool fatal = false;
    int16_t fatalMessageId = 0;
    uint32_t fatalDetail = 0;
    boot::BootFiles files;
    std::shared_ptr<BootImageModel> image;

    BootEngine_st() = default;
    BootEngine_st(const BootEngine_st&) = delete;
    BootEngine_st& operator=(const BootEngine_st&) = delete;
};

namespace boot {

// n time units T in milliseconds (n may be a fraction: BootWait(e, 0.5)).
inline uint32_t BootWait(const BootEngine_st& engine, double units) {
    double ms = static_cast<double>(engine.timeUnitMs) * units;
    return ms <= 0 ? 0u : ms >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(ms);
}

// True once the run has ended in a fatal report: every step and loop ends
// there.
inline bool BootRunEnded(const BootEngine_st& engine) { return engine.fatal; }
// The same, and then the caller's failure flag (when given) is set.
inline bool BootRunEnded(BootEngine_st& engine, int* failed) {
    if (!engine.fatal)
        return false;
    if (failed != nullptr)
        *failed = 1;
    return true;
}
// The failed result of a step that stops because the run has ended; it
// carries the fatal report's message id and detail.
inline BootResult BootEndedResult(const BootEngine_st& engine) {
    return BootResult::Fail(engine.fatalMessageId, engine.fatalDetail);
}

// The result of a step whose body gathers its failures in a local int flag:
// ok while the flag is clear, else failed (with the fatal report's message
// and detail once the run has ended).
inline BootResult BootFlagResult(const BootEngine_st& engine, int failed) {
    if (failed == 0)
        return BootResult::Ok();
    return engine.fatal ? BootEndedResult(engine) : BootResult::Fail();
}

// Closes the engine's port (the fatal report's close; the link's own calls
// are in BootLink.h).
void BootClosePort(BootEngine_st& engine);

}  // namespace boot
