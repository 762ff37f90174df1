#pragma once
// Drive I/O started from a window, run so that the program keeps working
// while the line is busy: the work runs on a worker thread and the
// user-interface thread waits pumping (messages, timers, paint), so every
// window repaints and the status bar shows the work's progress task. The
// user's input to the windows that were open when the work started is held
// off until it ends; boxes the work shows meanwhile take input as usual. The
// work's boxes and prompts reach the screen through the host (a worker's
// win::MessageBox waits for the user-interface thread), and close requests
// that come meanwhile are dropped, as in every pumping wait.
//
//     int code = 0;
//     if (!DriveIoRunner::Run(Id(), [&] { code = NvTarvikInfo::WriteTab(...); }))
//         return;  // the window went while the work ran
//
// The work must not touch widgets: what it finds out it leaves in the
// caller's variables, which the caller applies after Run returns.
#include "platform/win/window.h"

#include <functional>

class DriveIoRunner {
public:
    // Runs work to its end. On the user-interface thread with a host it runs
    // on a worker thread as above; anywhere else (a connect worker, no host)
    // at once on the calling thread. True when owner still exists afterwards
    // (always for owner 0).
    static bool Run(win::WindowId owner, const std::function<void()>& work);
    // True while a Run started on the user-interface thread has not ended.
    // Timers that poll the drive skip their tick meanwhile: the line is the
    // work's, and a read from the user-interface thread would wait for it.
    static bool IsRunning();
};
