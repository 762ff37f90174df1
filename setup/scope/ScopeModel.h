#pragma once
// The channel model of one oscilloscope: two live channels, two references
// and eight digital channels, the trigger and sampling fields, the time
// base, the fields the window's controls show, and every operation on them:
// binding a channel to a drive variable, enabling, the trigger-source list,
// scaling for display, storing the buffers read from the drive, copying a
// channel into a reference, and turning a capture into traces.
//
// Arrays belong to their record and traces read them in place, so a trace
// is always taken from the graph before its arrays change size or go. Each
// record's arrays hold its own sample count; the time axis is never shorter
// than any array drawn over it.
#include "setup/scope/ScopeDrive.h"
#include "setup/scope/ScopePlugin.h"
#include "setup/scope/ScopeWindow.h"
#include "setup/scope/TimeBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CData;

namespace scope {

inline constexpr int kLiveChannels = 2;
inline constexpr int kReferences = 2;
inline constexpr int kDigitalChannels = 8;
inline constexpr int kDigitalBits = 16;

// Sample modes of a live channel.
inline constexpr int kSampleAuto = 1;   // 32 bits when the variable is 4 bytes and the drive takes them
inline constexpr int kSample16 = 2;     // the 16 bits the channel word selects
inline constexpr int kSample32 = 3;
// Bit 14 of a channel word asks for 32-bit samples.
inline constexpr int kWideRequest = 16384;

struct ChannelRecord {
    const CData* item = nullptr;  // null: the mnemonic names no drive variable
    std::string mnemonic;         // empty: unused
    std::string buffer;           // hexadecimal samples
    std::vector<double> raw;      // drive units; empty: no arrays
    std::vector<double> plotted;  // plot units
    bool trace = false;           // the graph draws the arrays
    bool enabled = true;
    int scaleStep = 0;
    int shift = 0;                // tenths of a division
    int offsetFlag = 0;
    double offset = 0.0;
    double scale = 0.0;           // display units per division
    bool wide = false;            // the buffer holds 32-bit samples

    bool HasRaw() const { return !raw.empty(); }
    int Samples() const { return static_cast<int>(raw.size()); }
};

struct DigitalChannelRecord {
    int sourceChannel = -1;  // 0 or 1, -1 none
    int bit = -1;            // 0-15, -1 none
    std::string sourceMnemonic;
    std::vector<double> bits;
    std::vector<double> plotted;
    bool trace = false;
    bool enabled = false;
    std::string name;
};

struct TriggerEntry {
    std::string text;   // "ACH1", "DCH3"
    uint32_t data = 0;  // source << 16 | bit & 0xFFFF
};

class ScopeModel {
public:
    // drive and window are not owned and outlive the model; plugin may be null.
    ScopeModel(ScopeDrive& drive, ScopeWindow& window, ScopePlugin* plugin = nullptr);

    ScopeDrive& Drive() { return drive_; }
    ScopeWindow& Window() { return window_; }

    // ---- Binding and visibility ----
    const CData* FindChannelVariable(const std::string& mnemonic);
    // Looks every live channel's item up again by its mnemonic (after a
    // reload or a reconnection no item is kept).
    void RefreshItems();
    void SetChannelItem(int channel, const std::string& mnemonic);
    void EnableChannel(int channel, bool on);
    void EnableReference(int reference, bool on);
    void EnableDigitalChannel(int index, bool on);
    void ClearDigitalChannel(int index);
    // "%s ( %s[%i] )" of name, source mnemonic and bit; empty without a source.
    std::string DigitalLabel(int index) const;
    bool AnyReferenceEnabled() const { return references[0].enabled || references[1].enabled; }
    bool AnyLiveEnabled() const { return channels[0].enabled || channels[1].enabled; }

    // ---- The trigger-source list ----
    bool IsTriggerEntry(const std::string& text) const;
    int FindTriggerEntry(const std::string& text) const;
    // Each change ends in the selection handler: source and bit from the
    // selected entry (-1 and -1 without one), then the change hook.
    bool SelectTrigger(const std::string& text);
    void AddTriggerEntry(int number, int bit, const std::string& text);
    void RemoveTriggerEntry(const std::string& text);
    void OnTriggerSelection(int index);

    // ---- Scaling ----
    // Raw drive units per division of a record; never 0, never negative.
    double RawPerDivision(const ChannelRecord& record) const;
    double ScaleOfStep(const ChannelRecord& record, int step) const;
    void StepScale(int index, bool reference, bool finer);
    void SetScale(int index, bool reference, double value);
    void StepShift(int index, bool reference, bool up);
    void Rescale(int index, bool reference);
    void AutoScaleRecord(int index, bool reference);
    void ToggleOffset(int index, bool reference);
    // "%.4g" of the scale, and "%s/Div" of the units ("*/Div" without an item).
    std::string ScaleText(int index, bool reference) const;
    std::string UnitsPerDivisionText(int index, bool reference) const;

    // ---- Buffers, references, arrays ----
    void StoreBuffer(int channel, const std::string& text, int byteLength, bool rolling);
    void CopyToReference(int channel, int reference);
    // Hides a reference and frees what it holds.
    void HideReference(int reference);
    void FreeTimeAxis();
    void ResetChannels();
    void ResetChannelRecord(int channel);
    void ResetReferenceRecord(int reference);
    void ResetDigitalRecord(int index);
    // Before a start: the graph cleared, the live and digital data freed,
    // the references' data and the time axis too unless a reference shows.
    void ClearCaptureData();

    // ---- The capture ----
    void ProcessCapture();
    void FreeChannelData(int channel);
    void FreeReferenceData(int reference);
    void FreeDigitalData(int index);
    void FreeAllData();
    // A reference's buffer decoded with its own sample width, then plotted.
    void DecodeReference(int reference);
    // The bit series of a digital channel made again from its source.
    void RebuildDigitalChannel(int index);

    // ---- The trigger position ----
    // The held position, 0-99, from a typed or read text.
    void SetTriggerPosition(const std::string& text);
    int TriggerPercent() const { return triggerPercent_; }
    const std::string& TriggerPositionText() const { return triggerPositionText_; }
    // The trigger sample of a count: percent x samples / 100, inside the capture.
    int TriggerSampleOf(int count) const;

    TimeBase timeBase;
    std::array<ChannelRecord, kLiveChannels> channels;
    std::array<ChannelRecord, kReferences> references;
    std::array<DigitalChannelRecord, kDigitalChannels> digital;
    std::vector<double> timeAxis;  // ms

    int triggerSample = 0;
    int triggerLevel = 0;
    int triggerSource = 1;
    int triggerBit = -1;
    int triggerMode = 2;
    int triggerEdge = 2;
    std::array<int, kLiveChannels> channelWords{};
    std::array<int, kLiveChannels> sampleModes{kSampleAuto, kSampleAuto};
    bool wideSamples = false;  // the capture holds 32-bit samples
    int jp15Class = 0;
    int bufferStart = 0;       // JV16
    bool triggered = false;
    bool rebuild = true;
    bool cursorsShown = false;

    // Roll mode: what came after the window of each channel, the samples
    // received since the start, and the samples of the last read.
    std::array<std::string, kLiveChannels> rollBuffers;
    std::array<int64_t, kLiveChannels> rollTotals{};
    std::array<int, kLiveChannels> readCounts{};

    std::vector<TriggerEntry> triggerList;
    int triggerSelected = -1;
    std::string triggerLevelText = "0";

    // Called after every trigger-source change (the acquisition restarts).
    std::function<void()> onTriggerChanged;

private:
    ChannelRecord& Record(int index, bool reference) { return reference ? references[index] : channels[index]; }
    const ChannelRecord& Record(int index, bool reference) const
    {
        return reference ? references[index] : channels[index];
    }
    int TraceIndex(int index, bool reference) const { return reference ? index + 2 : index; }
    void RescaleRecord(ChannelRecord& record, int traceIndex, double rawPerDivision);
    void DecodeRecord(ChannelRecord& record, bool wide);
    void PlotRecord(ChannelRecord& record);
    void DecodeSamples();
    void ExtractDigitalBits(int index);
    void AllocDigitalSeries(int index);
    void CreateChannelTrace(int channel);
    void CreateReferenceTrace(int reference);
    void CreateDigitalTrace(int index);
    void AttachTrace(int traceIndex, bool analogue, const std::string& name, const std::vector<double>& y);
    // The time axis holds at least count values; while traces read it, it
    // grows only with them taken off and put back.
    void EnsureTimeAxis(int count);
    void FillTimeAxis();
    void ReattachAllTraces();

    ScopeDrive& drive_;
    ScopeWindow& window_;
    ScopePlugin* plugin_;
    int triggerPercent_ = 10;
    std::string triggerPositionText_ = "10";
};

}  // namespace scope
