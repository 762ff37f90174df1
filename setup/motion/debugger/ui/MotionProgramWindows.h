#pragma once

// Registers the motion-program debugger (template 3), the cam-editor host
// (template 9) and the motion-program files dialog with the shell's window registries. Called once at start and
// by test fixtures.
void RegisterMotionProgramWindows();
