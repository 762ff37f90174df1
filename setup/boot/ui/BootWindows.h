#pragma once

// Registers the firmware-loading dialogs (the serial boot dialog and the
// conversion dialog) with the shell's boot-dialog registrations. Called
// once at start and by test fixtures.
void RegisterBootWindows();
