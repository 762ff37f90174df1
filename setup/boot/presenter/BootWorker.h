#pragma once
// One piece of work of a dialog on a thread of its own (a boot run, a
// conversion, a download), so the window keeps working meanwhile. Start,
// Reap, Wait and Busy belong to the user-interface thread; the work's end
// runs there too, through win::RunOnUiThread, or at the next Reap or Wait
// when that call could not be made.
#include "platform/win/locks.h"

#include <atomic>
#include <functional>
#include <thread>

namespace boot {

class BootWorker {
public:
    BootWorker() = default;
    // Waits for work that still runs.
    ~BootWorker();
    BootWorker(const BootWorker&) = delete;
    BootWorker& operator=(const BootWorker&) = delete;

    // Starts work; done runs on the user-interface thread after it. False
    // (nothing started) while earlier work is busy.
    bool Start(std::function<void()> work, std::function<void()> done);
    // From Start until its done has run.
    bool Busy() const { return busy_.load(); }
    // Runs the done of work that has ended.
    void Reap();
    // Waits, pumping the user-interface thread's messages, until the work
    // has ended, and runs its done.
    void Wait();

private:
    void RunDone();
    void Join();

    std::thread thread_;
    win::Semaphore1 finished_{true};
    std::atomic<bool> busy_{false};
    std::function<void()> done_;
};

}  // namespace boot
