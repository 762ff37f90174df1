#pragma once
// Stand-ins for the windows of the other subsystems until their own are
// registered (WindowFactories.h). Each keeps the rules the shell and the
// core rely on, through the window kit (WindowKit.h): a document view holds
// its document slot while it lives and closes its frame window on
// WM_APPNOTIFY 57602; a tool window (ToolWindow) holds its tool slot, closes
// on WM_CLOSE and frees itself; a boot dialog holds the boot slot and the
// connection status 2 while it lives. They show only their window's title.
#include "setup/ui/WindowFactories.h"

#include <string>

class QWidget;

QWidget* CreatePlaceholderView(int templateIndex, int drive);
QWidget* CreatePlaceholderToolWindow(ToolWindowKind kind, QWidget* frame);
// dialogId names its caption: 343 the boot dialog, 365 the conversion dialog.
QWidget* CreatePlaceholderBootDialog(QWidget* frame, int dialogId);
void RunPlaceholderMcFilesDialog(QWidget* frame, int direction);

// The caption of a tool window.
std::string ToolWindowTitle(ToolWindowKind kind);
