// Oscilloscope settings files of any content (LoadSettings): every value
// lands inside its bounds (scale steps, sources and bits, the time base,
// the trigger position), and what is saved again loads back the same.
#include "fuzz/FuzzSupport.h"
#include "setup/scope/Acquisition.h"
#include "setup/scope/ScopeSettings.h"
#include "tests/setup/scope/ScopeTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using fuzzsupport::Require;

struct Scope {
    Scope()
    {
        drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
        drive.items["CV3"] = scopetest::MakeVariable(3, 2, false);
    }
    scopetest::ScriptedDrive drive;
    scopetest::RecordingWindow window;
    scope::ScopeModel model{drive, window};
    scope::Acquisition acquisition{model};
};

void CheckBounds(const scope::ScopeModel& model)
{
    for (const scope::ChannelRecord& record : model.channels) {
        Require(record.scaleStep >= 0 && record.scaleStep < scope::kScaleStepCount);
        Require(std::isfinite(record.scale) && record.scale > 0);
        Require(!record.enabled || !record.mnemonic.empty());
    }
    for (const scope::DigitalChannelRecord& record : model.digital) {
        Require(record.sourceChannel >= -1 && record.sourceChannel < scope::kLiveChannels);
        Require(record.bit >= -1 && record.bit < scope::kDigitalBits);
    }
    Require(model.timeBase.timeDivIndex >= 0 && model.timeBase.timeDivIndex < scope::kTimeDivCount);
    Require(model.timeBase.OptionOf(model.timeBase.timeDivIndex) < scope::FilledOptions(model.timeBase.timeDivIndex));
    Require(model.TriggerPercent() >= 0 && model.TriggerPercent() <= scope::kMaxTriggerPercent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::Scratch input("scope-settings", "oscilo.ocg");
    static fuzzsupport::Scratch output("scope-settings-out", "saved.ocg");
    Scope first;
    scope::LoadSettings(first.model, first.acquisition, input.Write(data, size));
    CheckBounds(first.model);
    std::remove(output.Path().c_str());
    if (!scope::SaveSettings(first.model, first.acquisition, output.Path()))
        return 0;
    Scope second;
    scope::LoadSettings(second.model, second.acquisition, output.Path());
    CheckBounds(second.model);
    for (size_t i = 0; i < scope::kLiveChannels; ++i) {
        Require(second.model.channels[i].mnemonic == first.model.channels[i].mnemonic);
        Require(second.model.channels[i].enabled == first.model.channels[i].enabled);
        Require(second.model.channels[i].scaleStep == first.model.channels[i].scaleStep);
    }
    for (size_t i = 0; i < scope::kDigitalChannels; ++i) {
        Require(second.model.digital[i].sourceChannel == first.model.digital[i].sourceChannel);
        Require(second.model.digital[i].bit == first.model.digital[i].bit);
        Require(second.model.digital[i].enabled == first.model.digital[i].enabled);
    }
    Require(second.model.timeBase.TimeBaseText() == first.model.timeBase.TimeBaseText());
    Require(second.model.TriggerPercent() == first.model.TriggerPercent());
    Require(second.model.triggerMode == first.model.triggerMode);
    return 0;
}
