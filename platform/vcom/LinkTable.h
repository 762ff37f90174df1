#pragma once
// The handles of the open links. A handle is a number from 1 up, not given
// again soon after its link closed (the next free number after the last one
// given), so a stale handle of the program does not reach a newer link.
//
// Any thread may use the table. Calls on one handle run one at a time: a
// call holds its handle (HeldLink) for its whole run, and a second call
// waits until the first is done. A call made from inside a callback of a
// call on the same handle (same thread) would wait for itself; it gets
// kDriveBusy at once.
#include "platform/vcom/DriveLink.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vcom {

inline constexpr int kMaxLinks = 32;

// One handle's link and its lock.
struct LinkSlot {
    std::mutex mutex;
    std::atomic<std::thread::id> owner{};  // the thread holding mutex, if any
    std::atomic<bool> closed{false};
    // The line hung up or failed; the next call opens it again first.
    std::atomic<bool> lost{false};
    std::unique_ptr<DriveLink> link;
};

class LinkTable {
public:
    // The process's table.
    static LinkTable& Instance();

    // kOk with the new handle, or kTooManyLinks (the link is then dropped).
    int Add(std::unique_ptr<DriveLink> link, int& handle);
    // Null when the handle is not open.
    std::shared_ptr<LinkSlot> Find(int handle) const;
    // Closes the link, after any call running on it: kOk, kSilentClose when
    // the handle is not open, kDriveBusy from inside a callback on it.
    int Close(int handle);
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::map<int, std::shared_ptr<LinkSlot>> slots_;
    int lastHandle_ = 0;
};

// A call's hold on one handle.
class HeldLink {
public:
    explicit HeldLink(int handle, LinkTable& table = LinkTable::Instance());
    ~HeldLink();
    HeldLink(const HeldLink&) = delete;
    HeldLink& operator=(const HeldLink&) = delete;

    // kOk, kBadHandle (not open, or closed while waiting), kDriveBusy (the
    // handle is held by this very thread).
    int Code() const { return code_; }
    // Only when Code() is kOk.
    LinkSlot& Slot() { return *slot_; }
    DriveLink& Link() { return *slot_->link; }

private:
    std::shared_ptr<LinkSlot> slot_;
    std::unique_lock<std::mutex> lock_;
    int code_;
};

}  // namespace vcom
