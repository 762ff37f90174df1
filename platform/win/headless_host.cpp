#include "platform/win/headless_host.h"

#include "platform/win/clock.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <chrono>

namespace win {

namespace {

// Rounds of the queue per Pump: enough for any chain of posts a test makes,
// few enough that a window posting to itself ends the call.
constexpr int kPumpRounds = 1000;

bool IsDue(uint32_t now, uint32_t due)
{
    return static_cast<int32_t>(now - due) >= 0;  // wraps as the tick count does
}

}  // namespace

HeadlessHost::~HeadlessHost()
{
    if (CurrentHost() == this)
        SetHost(nullptr);
}

size_t HeadlessHost::Pump()
{
    if (!IsUiThread() || CurrentHost() != this)
        return 0;
    size_t total = PumpQueue();
    total += FireDueTimers();
    total += PumpQueue();
    return total;
}

size_t HeadlessHost::PumpQueue()
{
    size_t total = 0;
    for (int round = 0; round < kPumpRounds && HasQueuedMessages(); ++round)
        total += PumpMessages();
    return total;
}

size_t HeadlessHost::FireDueTimers()
{
    const uint32_t now = GetTickCount();
    std::vector<TimerKey> due;
    for (const auto& [key, timer] : timers_) {
        if (IsDue(now, timer.due))
            due.push_back(key);
    }
    size_t fired = 0;
    for (const TimerKey& key : due) {
        // A handler may have stopped or restarted any timer meanwhile.
        auto it = timers_.find(key);
        if (it == timers_.end() || !IsDue(now, it->second.due))
            continue;
        it->second.due = now + it->second.period;  // one tick however late
        ++fired;
        if (!DeliverTimer(key.first, key.second))
            timers_.erase(key);
    }
    return fired;
}

uint32_t HeadlessHost::TimeToNextTimer(uint32_t limit) const
{
    const uint32_t now = GetTickCount();
    uint32_t wait = limit;
    for (const auto& [key, timer] : timers_) {
        const uint32_t left = IsDue(now, timer.due) ? 0 : timer.due - now;
        wait = std::min(wait, left);
    }
    return wait;
}

void HeadlessHost::WaitForWake(uint32_t ms)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return woken_; });
    woken_ = false;
}

void HeadlessHost::Wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void HeadlessHost::PumpFor(uint32_t ms)
{
    Pump();
    if (ms == 0)
        return;
    const uint32_t step = TimeToNextTimer(ms);
    if (auto* fake = dynamic_cast<FakeClock*>(&CurrentClock())) {
        // A short real wait keeps a loop on another thread's progress (a
        // pumping lock wait) from spinning; fake time moves by the step.
        WaitForWake(std::min<uint32_t>(step, 1));
        fake->Advance(step);
    } else {
        WaitForWake(step);
    }
    Pump();
}

int HeadlessHost::ShowMessageBox(WindowId owner, std::string_view text, std::string_view caption,
                                 uint32_t flags)
{
    BoxRecord record;
    record.owner = owner;
    record.text = std::string(text);
    record.caption = std::string(caption);
    record.flags = flags;
    size_t index = 0;
    BoxHook hook;
    {
        std::lock_guard lock(mutex_);
        boxes_.push_back(record);
        index = boxes_.size() - 1;
        hook = hook_;
    }
    int answer = hook ? hook(record) : 0;
    std::lock_guard lock(mutex_);
    if (answer == 0) {
        if (!script_.empty()) {
            answer = script_.front();
            script_.pop_front();
        } else {
            answer = defaultAnswer_ != 0 ? defaultAnswer_ : DefaultAnswer(flags);
        }
    }
    if (index < boxes_.size())  // the hook may have cleared the records
        boxes_[index].answer = answer;
    return answer;
}

void HeadlessHost::StartTimer(WindowId window, uintptr_t id, uint32_t ms)
{
    timers_[{window, id}] = Timer{ms, GetTickCount() + ms};
}

void HeadlessHost::StopTimer(WindowId window, uintptr_t id)
{
    timers_.erase({window, id});
}

void HeadlessHost::Beep()
{
    std::lock_guard lock(mutex_);
    ++beeps_;
}

bool HeadlessHost::OpenDocument(const std::string& path)
{
    std::lock_guard lock(mutex_);
    documents_.push_back(path);
    return documentResult_;
}

std::vector<std::string> HeadlessHost::OpenedDocuments() const
{
    std::lock_guard lock(mutex_);
    return documents_;
}

void HeadlessHost::SetOpenDocumentResult(bool result)
{
    std::lock_guard lock(mutex_);
    documentResult_ = result;
}

void HeadlessHost::ScriptAnswers(std::vector<int> answers)
{
    std::lock_guard lock(mutex_);
    script_.insert(script_.end(), answers.begin(), answers.end());
}

void HeadlessHost::SetDefaultAnswer(int answer)
{
    std::lock_guard lock(mutex_);
    defaultAnswer_ = answer;
}

void HeadlessHost::SetBoxHook(BoxHook hook)
{
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::vector<BoxRecord> HeadlessHost::Boxes() const
{
    std::lock_guard lock(mutex_);
    return boxes_;
}

void HeadlessHost::ClearBoxes()
{
    std::lock_guard lock(mutex_);
    boxes_.clear();
}

int HeadlessHost::Beeps() const
{
    std::lock_guard lock(mutex_);
    return beeps_;
}

bool HeadlessHost::HasTimer(WindowId window, uintptr_t id) const
{
    return timers_.count({window, id}) != 0;
}

}  // namespace win
