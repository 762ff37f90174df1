#pragma once
// The window kit: what a document or tool window of any subsystem includes.
//
// - WindowFactories.h: the registry (views, frames and documents per
//   template, tool windows, boot dialogs), the template table and slots.
// - DocumentFrames.h: documents and child frames (CDocument, CMDIChildWnd),
//   MakeDocumentWindow.
// - WindowSlots.h: the slot numbers, ID_FILE_CLOSE, the slot guards.
// - ToolWindow.h: the base of a tool window.
// - WindowSupport.h: template titles, CloseViewFrame, WaitCursor,
//   MakeIconButton.
// - MenuBuilder.h: menus and toolbars from the language library.
// - CommandRouting.h: commands and update rules routed to the active window.
// - ShellDialogs.h: the shell's dialogs behind one service.
#include "setup/ui/CommandRouting.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/ui/ToolWindow.h"
#include "setup/ui/WindowFactories.h"
#include "setup/ui/WindowSlots.h"
#include "setup/ui/WindowSupport.h"
