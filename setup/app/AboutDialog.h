#pragma once
// The about box (dialog 100), modeless: the frame is disabled while it is
// open; OK, Escape and the close box enable it again and free the box.
#include <string>

class QWidget;

// The program's version as the box shows it: " 6.2.0.1 - 2026/12/26" (the
// four parts of the version, a hyphen, the build date).
std::string AboutVersionText(int major, int minor, int patch, int build, const std::string& buildDate);
// The build date of this program, "%Y/%m/%d".
std::string ProgramBuildDate();
void ShowAboutBox(QWidget* frame);
