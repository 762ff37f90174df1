#pragma once
// What the watch sheet's presenters ask of their windows: timers, boxes, the
// file dialog, the name dialog. A presenter calls only the ones set.
#include <functional>
#include <optional>
#include <string>

enum class WatchBoxIcon { Information, Error };

struct WatchEffects {
    // Timer 113 of the watch page.
    std::function<void(int periodMs)> startTimer;
    std::function<void()> killTimer;
    // A box with an OK button.
    std::function<void(const std::string& text, const std::string& caption, WatchBoxIcon icon)> box;
    // The save (true) or open dialog of watch files; the chosen path, none
    // when cancelled.
    std::function<std::optional<std::string>(bool save)> chooseFile;
    // The name dialog of the drive page: the main window is disabled while
    // it is open and enabled again whatever ends it.
    std::function<void(bool enabled)> setMainWindowEnabled;
    std::function<void(const std::string& initialText)> openEditBox;
};
