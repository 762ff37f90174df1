#pragma once
// The editor's and the monitor's services for one drive through the core:
// its table in the drive record, its transfers, its descriptor copy, its
// variables and commands (failures reported in the core's boxes), and
// boxes and timer 129 of the view's window. What only the window knows
// (disabling the main window, showing rows and the panel) is the caller's
// to add.
#include "platform/win/window.h"
#include "setup/motion/table/TableEditor.h"
#include "setup/motion/table/TableMonitor.h"

#include <optional>
#include <string>

TableDriveFacts TableDriveFactsOf(int drive);
// The value text of a parameter of set 0 (scaled); empty when the drive's
// descriptor has no such parameter.
std::optional<std::string> TableParameterText(int drive, const std::string& mnemonic);
// LP48 by its data type: base-2 digits for a bit field, else decimal.
PanelRuleInput PanelRuleInputOf(int drive);

TableEditorServices TableEditorServicesFor(int drive, win::WindowId view);
TableMonitorServices TableMonitorServicesFor(int drive, win::WindowId view);
