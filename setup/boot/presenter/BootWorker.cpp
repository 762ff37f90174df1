#include "setup/boot/presenter/BootWorker.h"

#include "platform/win/messagebox.h"

namespace boot {

BootWorker::~BootWorker()
{
    Wait();
}

bool BootWorker::Start(std::function<void()> work, std::function<void()> done)
{
    Reap();
    if (busy_.load())
        return false;
    // Work that has ended may still be on its way out of its thread.
    Join();
    done_ = std::move(done);
    busy_ = true;
    finished_.Acquire();
    thread_ = std::thread([this, work = std::move(work)]() {
        work();
        win::RunOnUiThread([this] { RunDone(); });
        finished_.Release();
    });
    return true;
}

void BootWorker::RunDone()
{
    if (!busy_.load())
        return;
    std::function<void()> done = std::move(done_);
    done_ = {};
    busy_ = false;
    if (done)
        done();
}

void BootWorker::Join()
{
    if (!thread_.joinable())
        return;
    finished_.AcquirePumping(win::kInfinite);
    finished_.Release();
    thread_.join();
}

void BootWorker::Reap()
{
    if (!thread_.joinable() || !finished_.TryAcquire(0))
        return;
    finished_.Release();
    thread_.join();
    RunDone();
}

void BootWorker::Wait()
{
    Join();
    RunDone();
}

}  // namespace boot
