#pragma once
// Doubles of the oscilloscope's two interfaces:
//   RecordingWindow  keeps what the graph and the window were told (the
//                    traces' points are read at every attach and every
//                    redraw, so a trace left on freed arrays shows under the
//                    sanitizers), answers boxes from a queue;
//   ScriptedDrive    a drive of named values and items whose every access is
//                    written to a transcript ("R JP1", "W JP5=16384",
//                    "D JV5 1600"), with failures and domain answers by name.
#include "setup/model/CData.h"
#include "setup/scope/ScopeDrive.h"
#include "setup/scope/ScopeWindow.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace scopetest {

struct TraceState {
    bool attached = false;
    bool shown = false;
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
    const double* xPointer = nullptr;
    const double* yPointer = nullptr;
    int count = 0;
};

struct Box {
    std::string text;
    std::string caption;
    uint32_t flags = 0;
};

class RecordingWindow : public scope::ScopeWindow {
public:
    void SetTimeBase(double period, double timePerDivision, int triggerSample) override
    {
        timeBase = {period, timePerDivision, static_cast<double>(triggerSample)};
        calls.push_back("SetTimeBase");
    }
    void SetCursorPosition(int cursor, int sample, bool show) override
    {
        cursors.at(static_cast<size_t>(cursor)) = sample;
        cursorShown.at(static_cast<size_t>(cursor)) = show;
    }
    int GetCursorPosition(int cursor) override { return cursors.at(static_cast<size_t>(cursor)); }
    void SetTraceData(int index, bool analogue, const scope::TraceData* data) override
    {
        TraceState& trace = Trace(index, analogue);
        if (!data) {
            trace = TraceState{};
            return;
        }
        trace.attached = true;
        trace.name = data->name;
        trace.xPointer = data->x;
        trace.yPointer = data->y;
        trace.count = data->count;
        Read(trace);
    }
    void ShowTrace(int index, bool show, bool analogue) override { Trace(index, analogue).shown = show; }
    void SetTraceOffset(int index, double level) override { offsets.at(static_cast<size_t>(index)) = level; }
    void RedrawAll() override
    {
        ++redraws;
        for (TraceState& trace : analogue)
            if (trace.attached)
                Read(trace);
        for (TraceState& trace : digital)
            if (trace.attached)
                Read(trace);
    }
    void ClearGraph() override
    {
        ++clears;
        for (int i = 0; i < 2; ++i)
            analogue[static_cast<size_t>(i)] = TraceState{};
        for (TraceState& trace : digital)
            trace = TraceState{};
    }
    void SetStatusText(const std::string& text) override { statusText = text; }
    std::string GetStatusText() override { return statusText; }
    void LoadColors(const std::string& path) override { colorsLoadedFrom = path; }
    bool SaveColors(const std::string& path) override
    {
        colorsSavedTo = path;
        return saveColorsWorks;
    }
    uint32_t GetTraceColor(int index, bool isAnalogue) override
    {
        return isAnalogue ? analogueColours.at(static_cast<size_t>(index)) : digitalColours.at(static_cast<size_t>(index));
    }
    void SetTraceColor(int index, uint32_t rgb, bool isAnalogue) override
    {
        (isAnalogue ? analogueColours.at(static_cast<size_t>(index)) : digitalColours.at(static_cast<size_t>(index))) = rgb;
    }

    void ShowCursorReadout(int cursor, int sample) override
    {
        readouts.push_back({cursor, sample});
    }
    void ResetReadouts() override { ++readoutResets; }
    void EnableCursorControls() override {}
    void SetUiState(int state) override { uiStates.push_back(state); }
    void RefreshControls() override { ++refreshes; }
    void SetStepTimer(bool run) override { timerRunning = run; }
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override
    {
        boxes.push_back({text, caption, flags});
        if (answers.empty())
            return 1;  // OK
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string Text(int table, int index) override
    {
        auto it = texts.find({table, index});
        if (it != texts.end())
            return it->second;
        return "T" + std::to_string(table) + "." + std::to_string(index);
    }
    std::string String(int id) override
    {
        auto it = strings.find(id);
        return it != strings.end() ? it->second : "S" + std::to_string(id) + " %s %s";
    }
    std::string GridRowText(int row) override { return gridRows.at(static_cast<size_t>(row)).first; }
    void BindGridRow(int row, const std::string& name, int set) override
    {
        gridRows.at(static_cast<size_t>(row)) = {set > 0 ? name + "." + std::to_string(set) : name, set};
    }

    TraceState& Trace(int index, bool isAnalogue)
    {
        return isAnalogue ? analogue.at(static_cast<size_t>(index)) : digital.at(static_cast<size_t>(index));
    }

    std::array<TraceState, 4> analogue;
    std::array<TraceState, 8> digital;
    std::array<int, 3> cursors{};
    std::array<bool, 3> cursorShown{};
    std::array<double, 4> offsets{};
    std::array<double, 3> timeBase{};
    std::array<uint32_t, 4> analogueColours{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
    std::array<uint32_t, 8> digitalColours{};
    std::string statusText;
    std::string colorsLoadedFrom;
    std::string colorsSavedTo;
    bool saveColorsWorks = true;
    std::vector<std::pair<int, int>> readouts;
    int readoutResets = 0;
    int redraws = 0;
    int clears = 0;
    int refreshes = 0;
    std::vector<int> uiStates;
    bool timerRunning = false;
    std::vector<Box> boxes;
    std::deque<int> answers;
    std::map<std::pair<int, int>, std::string> texts;
    std::map<int, std::string> strings;
    std::array<std::pair<std::string, int>, 15> gridRows{};
    std::vector<std::string> calls;

private:
    static void Read(TraceState& trace)
    {
        // Every point is read, as the graph draws them.
        trace.x.assign(trace.xPointer, trace.xPointer + trace.count);
        trace.y.assign(trace.yPointer, trace.yPointer + trace.count);
    }
};

// An item of a drive variable for tests.
inline std::unique_ptr<CData> MakeVariable(uint16_t number, uint16_t length, bool isSigned, int32_t scale = 1,
                                           const std::string& units = "")
{
    DataFields fields;
    fields.number = number;
    fields.length = length;
    fields.isSigned = isSigned;
    fields.scale = scale;
    fields.units = units;
    fields.kindLetter = 'V';
    return std::make_unique<CData>(fields);
}

class ScriptedDrive : public scope::ScopeDrive {
public:
    int ReadVar(const std::string& name, std::string& value, bool report) override
    {
        transcript.push_back("R " + name);
        reports.push_back(report);
        if (int code = Failure(name))
            return code;
        if (auto queued = answers.find(name); queued != answers.end() && !queued->second.empty()) {
            value = queued->second.front();
            queued->second.pop_front();
            return 0;
        }
        auto it = values.find(name);
        if (it == values.end())
            return 4005;
        value = it->second;
        return 0;
    }
    int WriteVar(const std::string& name, const std::string& value, bool report) override
    {
        transcript.push_back("W " + name + "=" + value);
        reports.push_back(report);
        if (auto it = failWrite.find(name + "=" + value); it != failWrite.end())
            return it->second;
        if (int code = Failure(name))
            return code;
        if (!keep.count(name))
            values[name] = value;
        return 0;
    }
    int ReadDomain(const std::string& name, std::string& hex, int* length) override
    {
        transcript.push_back("D " + name + " " + std::to_string(*length));
        if (int code = Failure(name))
            return code;
        auto it = domains.find(name);
        hex = it != domains.end() ? it->second : std::string();
        auto delivered = deliveredLength.find(name);
        *length = delivered != deliveredLength.end() ? delivered->second : static_cast<int>(hex.size() / 2);
        return 0;
    }
    int Family() override { return family; }
    bool HasChannelWords() override { return channelWords; }
    std::string SoftwareVersion() override { return version; }
    int JP15Class() override { return jp15Class; }
    int ConnectionStatus() override { return connection; }
    const CData* FindVariable(const std::string& mnemonic) override
    {
        auto it = items.find(mnemonic);
        return it != items.end() ? it->second.get() : nullptr;
    }
    std::optional<std::string> ParameterText(const std::string& mnemonic) override
    {
        auto it = parameters.find(mnemonic);
        if (it == parameters.end())
            return std::nullopt;
        return it->second;
    }
    std::string AxisKindText() override { return "65"; }
    bool ZoomSettings() override { return zoom; }
    bool OscInitMode() override { return initMode; }

    // Every access to the name fails with the code; access number k (counted
    // from 0) fails too when failAt is k.
    int Failure(const std::string& name)
    {
        const int access = accesses++;
        if (access == failAt)
            return 4001;
        auto it = failNames.find(name);
        return it != failNames.end() ? it->second : 0;
    }

    int family = 1;
    bool channelWords = true;
    std::string version = "V06.02";
    int jp15Class = 1;
    int connection = 1;
    bool zoom = false;
    bool initMode = true;
    std::map<std::string, std::string> values;
    // Names whose value a write leaves as it is (JV10 reads 0 after a start).
    std::set<std::string> keep;
    // Answers taken before the values, one per read.
    std::map<std::string, std::deque<std::string>> answers;
    std::map<std::string, std::string> domains;
    std::map<std::string, int> deliveredLength;
    std::map<std::string, std::string> parameters;
    std::map<std::string, std::unique_ptr<CData>> items;
    std::map<std::string, int> failNames;
    std::map<std::string, int> failWrite;  // "JP5=16384" -> code
    int failAt = -1;
    int accesses = 0;
    std::vector<std::string> transcript;
    std::vector<bool> reports;
};

}  // namespace scopetest
