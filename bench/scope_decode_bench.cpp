// One capture processed as the acquisition hands it over: two buffers of
// 1000 32-bit samples put in time order, decoded, scaled and drawn from, and
// eight digital channels taken from their bits. Bound 1 ms a capture, for
// the capture that reuses its arrays and for the first one that makes them.
#include "platform/win/numbers.h"
#include "setup/scope/ScopeModel.h"
#include "tests/setup/scope/ScopeTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kSamples = 1000;

// A window that draws nothing: only the model's work is measured.
class QuietWindow : public scope::ScopeWindow {
public:
    void SetTimeBase(double, double, int) override {}
    void SetCursorPosition(int, int, bool) override {}
    int GetCursorPosition(int) override { return 0; }
    void SetTraceData(int, bool, const scope::TraceData*) override {}
    void ShowTrace(int, bool, bool) override {}
    void SetTraceOffset(int, double) override {}
    void RedrawAll() override {}
    void ClearGraph() override {}
    void SetStatusText(const std::string&) override {}
    std::string GetStatusText() override { return {}; }
    void LoadColors(const std::string&) override {}
    bool SaveColors(const std::string&) override { return true; }
    uint32_t GetTraceColor(int, bool) override { return 0; }
    void SetTraceColor(int, uint32_t, bool) override {}
    void ShowCursorReadout(int, int) override {}
    void ResetReadouts() override {}
    void EnableCursorControls() override {}
    void SetUiState(int) override {}
    void RefreshControls() override {}
    void SetStepTimer(bool) override {}
    int MessageBox(const std::string&, const std::string&, uint32_t) override { return 1; }
    std::string Text(int, int) override { return {}; }
    std::string String(int) override { return {}; }
    std::string GridRowText(int) override { return {}; }
    void BindGridRow(int, const std::string&, int) override {}
};

std::string Buffer(uint32_t seed)
{
    std::string text;
    for (int i = 0; i < kSamples; ++i) {
        const std::string digits = win::FormatHex(seed * 2654435761u + static_cast<uint32_t>(i) * 40503u, true, 8);
        text += digits.substr(4) + digits.substr(0, 4);
    }
    return text;
}

void Capture(benchmark::State& state, bool rebuild)
{
    scopetest::ScriptedDrive drive;
    drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
    drive.items["DV3"] = scopetest::MakeVariable(3, 4, false);
    QuietWindow window;
    scope::ScopeModel model(drive, window);
    model.SetChannelItem(0, "SV2");
    model.SetChannelItem(1, "DV3");
    model.EnableChannel(0, true);
    model.EnableChannel(1, true);
    for (int d = 0; d < scope::kDigitalChannels; ++d)
        model.digital[static_cast<size_t>(d)] = {d % 2, 3 * d % 16, d % 2 ? "DV3" : "SV2", {}, {}, false, true, ""};
    model.timeBase.samples = kSamples;
    model.timeBase.period = 0.5;
    model.wideSamples = true;
    model.bufferStart = 377;
    model.channels[0].offsetFlag = 1;
    const std::string first = Buffer(1);
    const std::string second = Buffer(2);
    for (auto _ : state) {
        model.channels[0].buffer = first;
        model.channels[1].buffer = second;
        model.rebuild = rebuild;
        model.ProcessCapture();
        benchmark::DoNotOptimize(model.digital[7].plotted.data());
    }
    state.counters["bound_ms"] = 1.0;
}

void BM_CaptureReusingArrays(benchmark::State& state)
{
    Capture(state, false);
}
BENCHMARK(BM_CaptureReusingArrays)->Unit(benchmark::kMicrosecond);

void BM_FirstCaptureOfAStart(benchmark::State& state)
{
    Capture(state, true);
}
BENCHMARK(BM_FirstCaptureOfAStart)->Unit(benchmark::kMicrosecond);

}  // namespace
