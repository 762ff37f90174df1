#pragma once
// The oscilloscope window's own rules, without widgets: what the channel
// pick's answer changes, when the labels take a click, which controls the
// cursors and the trigger level enable, how the scale spin and a typed
// scale read.
#include <optional>
#include <string>

namespace scope {

// The channel pick answered: bind the chosen variable, and switch the
// channel on or off. A shown channel bound anew goes through the switch
// too, so it becomes a trigger source.
struct ChannelPickEffect {
    bool rebind = false;
    bool switchChannel = false;
    bool shown = false;  // the channel's state after the switch
};
ChannelPickEffect ChannelPickEffectOf(const std::string& mnemonic, bool shown, const std::string& chosen, bool check);

// Channel and digital labels open their dialogs only on the channel page,
// connected, with neither acquisition check on.
bool LabelClicksAllowed(bool single, bool continuous, int connectionStatus, int tabPage);
// The cursor spin, the three position buttons and the two radios.
bool CursorControlsEnabled(bool cursorsShown, bool hasTimeAxis);
// The level edit and its spin: the trigger group enabled and an analogue
// trigger source (no bit).
bool TriggerLevelEnabled(bool triggerEnabled, int triggerBit);
// The scale spins: the up arrow (a position above 0) takes the coarser
// step, a larger value a division.
bool ScaleSpinIsFiner(int position);
// A scale typed into its box: the leading number of the text, none when the
// text begins with no number or reads as no finite one.
std::optional<double> TypedScale(const std::string& text);

}  // namespace scope
