#pragma once
// The cursor read-outs of the oscilloscope window: the time of a cursor
// from the trigger, the distance of the two cursors, each channel's value at
// a cursor in its units and decimals, and the growing step of the cursor
// spin while it is held.
#include "setup/scope/ScopeModel.h"

#include <optional>
#include <string>
#include <vector>

namespace scope {

// The time of a sample from the trigger sample, in ms; empty when either is
// not on the time axis.
std::optional<double> CursorTime(const std::vector<double>& timeAxis, int sample, int triggerSample);
// "T : %g", or "T : -".
std::string TimeReadout(std::optional<double> time);
// "rT : %g" of the distance, or "rT : -".
std::string DeltaReadout(std::optional<double> time, std::optional<double> other);
// A channel's value at a sample: "CH1 : 12.5" with the variable's decimals
// (0 to 4; 5 decimals show nothing), "RCH1 : %lf" for a reference; "-" for
// a record without a trace or a sample outside it. A channel without a
// variable shows its raw value with no decimals.
std::string ChannelReadout(const ChannelRecord& record, int channel, int sample, bool reference);

// The cursor spin held down: 1 at the first notification, then doubled while
// twice the step stays below a twentieth of the samples, then that twentieth.
int NextCursorStep(int step, bool repeating, int samples);

}  // namespace scope
