// Capture files of any content (ParseCaptureFile): a file is read whole or
// refused, never half; what is read has the sample count and width it says,
// and reading the same lines twice gives the same capture.
#include "fuzz/FuzzSupport.h"
#include "setup/scope/CaptureFiles.h"
#include "tests/setup/scope/ScopeTestSupport.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzsupport::Require;

const scopetest::ScriptedDrive& Items()
{
    static scopetest::ScriptedDrive* drive = [] {
        auto* d = new scopetest::ScriptedDrive;
        d->items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
        d->items["CV3"] = scopetest::MakeVariable(3, 2, false);
        d->items["%VEL"] = scopetest::MakeVariable(9, 2, true, 1000, "mm");
        return d;
    }();
    return *drive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines =
        fuzzsupport::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    auto lookup = [](const std::string& mnemonic) -> const CData* {
        auto& items = Items().items;
        auto it = items.find(mnemonic);
        return it != items.end() ? it->second.get() : nullptr;
    };
    const scope::LoadOutcome first = scope::ParseCaptureFile(lines, lookup);
    const scope::LoadOutcome again = scope::ParseCaptureFile(lines, lookup);
    Require(first.error == again.error && first.badSample == again.badSample);
    Require(first.content.has_value() == (first.error == scope::LoadError::None));
    if (!first.content)
        return 0;
    const scope::CaptureFileContent& content = *first.content;
    Require(content.samples >= 1 && content.samples <= scope::kMaxFreeSamples);
    Require(std::isfinite(content.period) && content.period > 0);
    bool any = false;
    for (size_t n = 0; n < content.channels.size(); ++n) {
        if (!content.channels[n])
            continue;
        any = true;
        Require(content.channels[n]->item != nullptr);
        Require(content.channels[n]->buffer.size() == static_cast<size_t>(content.samples) * (content.wide ? 8 : 4));
        Require(content.channels[n]->buffer == again.content->channels[n]->buffer);
    }
    Require(any);
    return 0;
}
