#pragma once

// Registers the watch sheet as the watch tool window.
void RegisterWatchWindows();
