// The drive's side of a capture of any content: samples, the start index
// JV16, the delivered length and the hexadecimal text of both buffers come
// from the input. The acquisition refuses what is out of bounds, and the
// capture it processes never reads past a text or an array (the window
// double reads every point of every trace).
#include "fuzz/FuzzSupport.h"
#include "platform/win/numbers.h"
#include "setup/scope/Acquisition.h"
#include "setup/scope/SampleDecoding.h"
#include "tests/setup/scope/ScopeTestSupport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzzsupport::Require;

// Takes n bytes of the input as a number; 0 past its end.
uint32_t Take(std::string_view& input, int n)
{
    uint32_t value = 0;
    for (int i = 0; i < n && !input.empty(); ++i) {
        value = (value << 8) | static_cast<uint8_t>(input.front());
        input.remove_prefix(1);
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const int samples = static_cast<int>(Take(input, 2) % 1200);
    const uint32_t flags = Take(input, 1);
    const int32_t start = static_cast<int32_t>(Take(input, 4));
    const int32_t delivered = static_cast<int32_t>(Take(input, 4));
    const size_t split = input.size() / 2;
    const std::string first(input.substr(0, split));
    const std::string second(input.substr(split));

    // The decoder alone, on any start and width.
    std::vector<double> raw(static_cast<size_t>(samples));
    scope::DecodeSamples(scope::RotateBuffer(first, start, scope::CharsPerSample(flags & 1), samples), flags & 1,
                         flags & 2, raw);

    scopetest::ScriptedDrive drive;
    drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
    drive.items["CV3"] = scopetest::MakeVariable(3, 2, false);
    drive.family = (flags & 4) ? 5 : 1;
    drive.version = (flags & 8) ? "V03.02" : "V06.02";
    drive.values["JV11"] = win::FormatInt((flags & 1) ? 16385 : 1);
    drive.values["JV16"] = win::FormatInt(start);
    drive.values["JV5"] = first;
    drive.values["JV6"] = second;
    drive.domains["JV5"] = first;
    drive.domains["JV6"] = second;
    if (flags & 16)
        drive.deliveredLength["JV5"] = delivered;
    scopetest::RecordingWindow window;
    scope::ScopeModel model(drive, window);
    scope::Acquisition acquisition(model);
    model.SetChannelItem(0, "SV2");
    model.SetChannelItem(1, (flags & 32) ? "CV3" : "XV9");
    model.EnableChannel(0, true);
    model.EnableChannel(1, !(flags & 64));
    model.digital[0] = {0, static_cast<int>(flags >> 4) % 16, "SV2", {}, {}, false, true, ""};
    model.timeBase.samples = samples;
    model.timeBase.period = 1.0;
    acquisition.single = true;
    acquisition.phase = 2;
    acquisition.step = 0;
    for (int tick = 0; tick < 12 && acquisition.phase != -1; ++tick)
        acquisition.OnTimer();
    Require(window.boxes.size() <= 1);
    for (const scope::ChannelRecord& record : model.channels)
        Require(!record.HasRaw() || record.Samples() == samples);
    for (const scopetest::TraceState& trace : window.analogue)
        Require(!trace.attached || trace.count <= static_cast<int>(model.timeAxis.size()));
    return 0;
}
