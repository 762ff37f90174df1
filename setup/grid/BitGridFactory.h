#pragma once
// The bit grid behind plain functions, for the one file that meets the
// shell's BitGrid interface (whose own notice constant has the grid's
// registered message's name). Internal to the folder.
#include "platform/win/window.h"

#include <cstdint>
#include <string>

class QWidget;

namespace bitgridfactory {

// A bit grid (control 1390) in parent that tells notifyWindow.
QWidget* Create(QWidget* parent, win::WindowId notifyWindow);
int Bind(QWidget* grid, int drive, const std::string& mnemonic, int set, uint32_t mask);
void Refresh(QWidget* grid);

}  // namespace bitgridfactory
