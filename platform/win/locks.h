#pragma once
// The locks the program names: a critical section (recursive, as Windows'
// are) and a semaphore of count one. Waits on the user-interface thread for
// another thread use Semaphore1::AcquirePumping, which keeps the thread's
// messages moving, so a worker that waits for a prompt cannot deadlock it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace win {

constexpr uint32_t kInfinite = 0xFFFFFFFF;  // INFINITE

class CriticalSection {
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    bool TryLock() { return mutex_.try_lock(); }
    // For std::lock_guard and friends.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

    class Guard {
    public:
        explicit Guard(CriticalSection& section) : section_(section) { section_.Lock(); }
        ~Guard() { section_.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CriticalSection& section_;
    };

private:
    std::recursive_mutex mutex_;
};

// A semaphore with at most one count (not owned by a thread: any thread may
// release what another acquired). Timed waits run on real time.
class Semaphore1 {
public:
    explicit Semaphore1(bool available = true) : available_(available) {}
    Semaphore1(const Semaphore1&) = delete;
    Semaphore1& operator=(const Semaphore1&) = delete;

    void Acquire();
    // Waits up to ms milliseconds (0: only tries; kInfinite: no limit).
    bool TryAcquire(uint32_t ms = 0);
    // On the user-interface thread: waits up to ms while pumping its messages
    // and dropping close requests taken meanwhile (as WaitPumping). On any
    // other thread, or without a host, as TryAcquire.
    bool AcquirePumping(uint32_t ms = kInfinite);
    // Gives the count back; false (and no change) when it was not taken.
    bool Release();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool available_;
    std::atomic<int> pumpingWaiters_{0};
};

}  // namespace win
