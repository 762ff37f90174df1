#include "platform/vcom/LinkTable.h"

#include "platform/vcom/ErrorCodes.h"

#include <climits>

namespace vcom {

LinkTable& LinkTable::Instance()
{
    static LinkTable table;
    return table;
}

int LinkTable::Add(std::unique_ptr<DriveLink> link, int& handle)
{
    std::lock_guard lock(mutex_);
    if (slots_.size() >= static_cast<size_t>(kMaxLinks))
        return kTooManyLinks;
    int candidate = lastHandle_;
    do {
        candidate = candidate == INT_MAX ? 1 : candidate + 1;
    } while (slots_.count(candidate) != 0);
    auto slot = std::make_shared<LinkSlot>();
    slot->link = std::move(link);
    slots_.emplace(candidate, std::move(slot));
    lastHandle_ = candidate;
    handle = candidate;
    return kOk;
}

std::shared_ptr<LinkSlot> LinkTable::Find(int handle) const
{
    std::lock_guard lock(mutex_);
    auto it = slots_.find(handle);
    return it == slots_.end() ? nullptr : it->second;
}

int LinkTable::Close(int handle)
{
    HeldLink held(handle, *this);
    if (held.Code() == kBadHandle)
        return kSilentClose;
    if (held.Code() != kOk)
        return held.Code();
    held.Slot().closed = true;
    held.Link().Close();
    std::lock_guard lock(mutex_);
    slots_.erase(handle);
    return kOk;
}

size_t LinkTable::Count() const
{
    std::lock_guard lock(mutex_);
    return slots_.size();
}

HeldLink::HeldLink(int handle, LinkTable& table) : slot_(table.Find(handle)), code_(kOk)
{
    if (!slot_) {
        code_ = kBadHandle;
        return;
    }
    if (slot_->owner.load() == std::this_thread::get_id()) {
        code_ = kDriveBusy;
        return;
    }
    lock_ = std::unique_lock(slot_->mutex);
    if (slot_->closed) {
        lock_.unlock();
        code_ = kBadHandle;
        return;
    }
    slot_->owner = std::this_thread::get_id();
}

HeldLink::~HeldLink()
{
    if (lock_.owns_lock())
        slot_->owner = std::thread::id();
}

}  // namespace vcom
