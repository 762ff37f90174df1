#pragma once
// Opening a document (a help page) with the program the desktop associates
// with it, through the host: the Qt host asks the desktop, the headless host
// records the path. Nothing is started through a shell.
#include <string>

namespace win {

// On the user-interface thread at once; from another thread it runs there
// while the caller waits. False without a host, for an empty path or one
// that names no file, and when the desktop refused it.
bool OpenDocument(const std::string& path);

}  // namespace win
