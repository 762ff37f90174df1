#pragma once

// Registers the oscilloscope's windows with the shell's window registries.
// Called once at start and by test fixtures.
void RegisterScopeWindows();
