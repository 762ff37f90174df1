#pragma once

// Registers the monitoring windows (tool windows, documents) with the
// shell's window registries. Called once at start and by test fixtures.
void RegisterMonitorWindows();
