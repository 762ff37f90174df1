#pragma once

// Registers the set-up windows with the shell's registries and installs
// the motor selection dialogs. Called once at start and by test fixtures.
void RegisterSetupWindows();
