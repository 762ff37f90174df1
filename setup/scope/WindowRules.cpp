#include "setup/scope/WindowRules.h"

#include <cmath>
#include <cstdlib>

namespace scope {

ChannelPickEffect ChannelPickEffectOf(const std::string& mnemonic, bool shown, const std::string& chosen, bool check)
{
    ChannelPickEffect effect;
    effect.rebind = chosen != mnemonic;
    effect.switchChannel = check != shown || (effect.rebind && check);
    effect.shown = check;
    return effect;
}

bool LabelClicksAllowed(bool single, bool continuous, int connectionStatus, int tabPage)
{
    return !single && !continuous && connectionStatus == 1 && tabPage == 0;
}

bool CursorControlsEnabled(bool cursorsShown, bool hasTimeAxis)
{
    return cursorsShown && hasTimeAxis;
}

bool TriggerLevelEnabled(bool triggerEnabled, int triggerBit)
{
    return triggerEnabled && triggerBit == -1;
}

bool ScaleSpinIsFiner(int position)
{
    return position < 0;
}

std::optional<double> TypedScale(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace scope
