#pragma once
// The monitoring tool windows in the tool-window registry: direct access,
// operation status, identification, the three signal generators, the
// analogue outputs and the digital inputs and outputs.
void RegisterMonitorToolWindows();
