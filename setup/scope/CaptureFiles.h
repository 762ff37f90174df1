#pragma once
// The oscilloscope's capture files and multi-trace files.
//
// A capture file (version 3 written, versions 1-4 read) holds one capture:
// scalar lines "Name=value;", then per channel its scale line, its unit
// line, a block "name=[" of one value per line in display units and "];",
// then the digital blocks "DCHd=[". A multi-trace file collects the live
// channels of successive captures: blocks "name_t=[" outside roll mode, one
// growing block of "v1 v2" rows in roll mode. Lines end in CR LF; either
// line end is read.
//
// Reading is all or nothing: the file is parsed whole before the window's
// capture changes.
#include "setup/scope/ScopeModel.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CData;

namespace scope {

inline constexpr int kCaptureFileVersion = 3;
// A sample line that does not read (the drive maker's own wording).
inline constexpr const char* kBadSampleText = "Dato no v\xE1lido. muestra %d";
// The caption of the count question of multi-trace recording.
inline constexpr const char* kTraceCountCaption = "Numero de trazas a guardar";

// The name a channel goes by in files: its mnemonic, or the part after the
// first '%' ("%VEL" is VEL). And back: a name whose first digit is not at
// its third character or later gets a '%' in front ("VEL" is %VEL, "SV2"
// stays SV2).
std::string FileNameOfChannel(const std::string& mnemonic);
std::string ChannelOfFileName(const std::string& name);
// "%lf": six decimals, whatever the locale.
std::string FixedSix(double value);

// ---- Reading ----

struct LoadedChannel {
    std::string mnemonic;
    const CData* item = nullptr;
    std::string buffer;           // raw hexadecimal samples, as the drive gives them
    std::optional<double> scale;  // version 2 only
};

struct CaptureFileContent {
    int version = 0;
    bool wide = false;  // 32-bit samples
    int samples = 0;
    double period = 0.0;  // ms
    double timePerDivision = 0.0;
    // A channel whose variable the drive does not know is left out.
    std::array<std::optional<LoadedChannel>, kLiveChannels> channels;
};

enum class LoadError {
    None,
    CannotOpen,
    BadHeader,       // version, bits, samples, period, time per division
    BadUnits,
    BadSample,       // badSample says which
    ZeroUnitFactor,  // a variable whose unit converts to 0
    NoChannel,       // no channel block read whole
};

struct LoadOutcome {
    std::optional<CaptureFileContent> content;
    LoadError error = LoadError::None;
    int badSample = -1;
};

using VariableLookup = std::function<const CData*(const std::string& mnemonic)>;
LoadOutcome ParseCaptureFile(const std::vector<std::string>& lines, const VariableLookup& findVariable);

// Reads the file and, when it holds a capture, shows it in the model as if
// it had just been read from the drive. The boxes of a bad sample or a zero
// unit factor are shown here; the caller shows "not loaded" on false.
bool LoadCapture(ScopeModel& model, const std::string& path);

// ---- Writing ----

// The capture file's text (CR LF lines) of the live channels, or of the
// references when referencesPage.
std::string CaptureFileText(ScopeModel& model, bool referencesPage);
// Writes it; a failure is shown in a box (nothing is written).
bool SaveCapture(ScopeModel& model, const std::string& path, bool referencesPage);

// Multi-trace recording (command 32934) and its file.
class TraceRecording {
public:
    // Recording starts: the file is made anew at the next write.
    void Start(const std::string& path, int tracesToRecord);
    void Stop();
    bool IsRecording() const { return recording_; }
    int TracesToRecord() const { return tracesToRecord_; }
    int TracesRecorded() const { return tracesRecorded_; }
    const std::string& Path() const { return path_; }

    // After a capture outside roll mode: recording ends once the traces to
    // record are reached; else the capture is appended as trace number
    // TracesRecorded() and counted only when it was written. The graph's
    // status text shows the count.
    void AfterCapture(ScopeModel& model);
    // After a roll-mode read: the newest count rows.
    void AfterRollRead(ScopeModel& model, int count);

    // The blocks of one trace, and the rows of one roll read (pure).
    static std::string TraceSetText(ScopeModel& model, int traceNumber, bool withHeader, int tracesToRecord);
    static std::string RollText(ScopeModel& model, int count, bool withHeader, bool withBlockHeader);

private:
    bool WriteTraceSet(ScopeModel& model);
    bool WriteRollRows(ScopeModel& model, int count);

    bool recording_ = false;
    int tracesToRecord_ = -1;
    int tracesRecorded_ = 0;
    bool firstWrite_ = true;
    std::string path_;
};

}  // namespace scope
