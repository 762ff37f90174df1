#pragma once
// Messages between the shell and the windows above it.
#include <cstdint>

// The message the bar sends (synchronously, wParam and lParam 0) to the
// parameter view in document slot 0 after a command that changed the
// parameters on a drive whose values come in the stream: the view reads the
// parameter table from the drive, as its own read-from-drive command does.
// The id is the registered window message of kReadFromDriveMessageName.
inline constexpr const char* kReadFromDriveMessageName = "TarvikSetup.ParameterView.ReadFromDrive";
uint32_t ReadFromDriveMessage();
