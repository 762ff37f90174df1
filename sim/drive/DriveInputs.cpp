#include "sim/drive/DriveInputs.h"

#include "sim/drive/DriveModel.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

namespace drivesim {

bool SetInputKey(InputWiring& wiring, std::string_view key, std::string_view value)
{
    const std::string name = win::AsciiLower(win::Trim(key));
    if (name == "step") {
        std::optional<uint32_t> ms = win::ParseUnsigned(value);
        if (!ms || *ms == 0 || *ms > kMaxInputStepMs)
            return false;
        wiring.stepMs = *ms;
        return true;
    }
    if (name != "patterns")
        return false;
    std::vector<uint32_t> patterns;
    std::string word;
    auto take = [&] {
        if (word.empty())
            return true;
        std::optional<uint32_t> pattern = win::ParseUnsigned(word, 16);
        word.clear();
        if (!pattern)
            return false;
        patterns.push_back(*pattern);
        return true;
    };
    for (char c : value) {
        if (c == ',' || win::IsBlank(c)) {
            if (!take())
                return false;
        } else {
            word += c;
        }
    }
    if (!take() || patterns.empty() || patterns.size() > kMaxInputPatterns)
        return false;
    wiring.patterns = std::move(patterns);
    return true;
}

std::string InputWiringProblem(const InputWiring& wiring)
{
    if (wiring.Wired() && wiring.stepMs == 0)
        return "Patterns needs a Step";
    if (!wiring.Wired() && wiring.stepMs != 0)
        return "Step needs Patterns";
    return {};
}

uint32_t InputWordAt(const InputWiring& wiring, uint32_t elapsedMs)
{
    if (!wiring.Wired())
        return 0;
    if (wiring.stepMs == 0)
        return wiring.patterns.front();
    return wiring.patterns[(elapsedMs / wiring.stepMs) % wiring.patterns.size()];
}

// ---- The model's input word --------------------------------------------------

std::string DriveModel::CheckInputWiring() const
{
    const InputWiring& wiring = profile_.inputs;
    if (!wiring.Wired())
        return {};
    const Entry* entry = FindEntry(std::string(kInputWord));
    if (entry == nullptr || entry->kind != EntryKind::Variable)
        return "drive " + profile_.name + ": [Inputs] Patterns: the drive has no " + std::string(kInputWord);
    for (uint32_t pattern : wiring.patterns) {
        std::string stored;
        if (CheckValue(*entry, win::FormatUnsigned(pattern), stored) != Status::Done)
            return "drive " + profile_.name + ": [Inputs] Patterns: " + win::FormatHex(pattern, true) +
                   " is no value of " + std::string(kInputWord);
    }
    return {};
}

void DriveModel::UpdateInputs()
{
    if (!profile_.inputs.Wired() || inputsHeld_)
        return;
    if (Entry* entry = FindEntry(std::string(kInputWord)))
        entry->values.fill(win::FormatUnsigned(InputWordAt(profile_.inputs, Now() - poweredTick_)));
}

}  // namespace drivesim
