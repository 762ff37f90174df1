#include "sim/line/PacedPtyServer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace simline {

namespace {

constexpr int kWriteTimeoutMs = 2000;
// Time a hung-up line stays away before the new pair opens, so that a
// client reading at that moment sees the hang-up.
constexpr auto kHangUpPause = std::chrono::milliseconds(20);
// After a failing read (no client side), the line is looked at again after
// this long: an error state, not the idle one.
constexpr auto kFailedReadPause = std::chrono::milliseconds(20);

int MillisecondsUntil(std::optional<Clock::time_point> when)
{
    if (!when)
        return -1;  // poll: until something happens
    auto left = *when - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1'000'000));
}

}  // namespace

std::chrono::nanoseconds LineByteTime(uint32_t baud, int bitsPerByte)
{
    if (baud == 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds((int64_t{bitsPerByte} * 1'000'000'000 + baud - 1) / baud);
}

size_t PacedSliceBytes(std::chrono::nanoseconds byteTime)
{
    if (byteTime.count() <= 0)
        return 1;
    return std::max<size_t>(1, static_cast<size_t>(std::chrono::nanoseconds(kPacedSliceTime) / byteTime));
}

PacedPtyServer::~PacedPtyServer()
{
    Stop();
}

serial::SerialError PacedPtyServer::Start(LinePeer& peer, AfterHangUp afterHangUp)
{
    Stop();
    serial::SerialError error = pty_.Open();
    if (error != serial::SerialError::Ok)
        return error;
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        pty_.Close();
        return serial::SerialError::IoError;
    }
    peer_ = &peer;
    afterHangUp_ = afterHangUp;
    {
        std::lock_guard lock(mutex_);
        path_ = pty_.SlavePath();
    }
    received_ = 0;
    sent_ = 0;
    hangUps_ = 0;
    hungUp_ = false;
    wakeUps_ = 0;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return serial::SerialError::Ok;
}

void PacedPtyServer::Stop()
{
    stop_ = true;
    Wake();
    if (thread_.joinable())
        thread_.join();
    pty_.Close();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    wakeFd_ = -1;
    peer_ = nullptr;
    std::lock_guard lock(mutex_);
    path_.clear();
}

void PacedPtyServer::Wake()
{
    if (wakeFd_ < 0)
        return;
    const uint64_t one = 1;
    ssize_t written = ::write(wakeFd_, &one, sizeof one);
    (void)written;
}

std::string PacedPtyServer::PortPath() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

void PacedPtyServer::SetPortChanged(std::function<void(const std::string&)> changed)
{
    std::lock_guard lock(portChangedMutex_);
    portChanged_ = std::move(changed);
}

bool PacedPtyServer::HangUp()
{
    // Set first: a client sees the hang-up as soon as the master closes.
    hungUp_ = true;
    ++hangUps_;
    pty_.CloseMaster();
    peer_->LineReset();
    if (afterHangUp_ == AfterHangUp::Stop)
        return false;
    std::this_thread::sleep_for(kHangUpPause);
    if (pty_.Open() != serial::SerialError::Ok)
        return false;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        path_ = path = pty_.SlavePath();
    }
    hungUp_ = false;
    std::lock_guard calling(portChangedMutex_);
    if (portChanged_)
        portChanged_(path);
    return true;
}

PacedPtyServer::Emitted PacedPtyServer::Emit(const std::vector<Reply>& replies, std::chrono::nanoseconds byteTime,
                                              Clock::time_point inAt)
{
    for (const Reply& reply : replies) {
        if (reply.delay.count() > 0)
            std::this_thread::sleep_until(std::max(inAt, Clock::now()) + reply.delay);
        // A client that stopped reading loses the answer; the line stays.
        Send(reply.bytes, byteTime, inAt);
        if (reply.hangUp)
            return HangUp() ? Emitted::LineReset : Emitted::Stop;
    }
    return Emitted::Sent;
}

bool PacedPtyServer::Send(const std::vector<uint8_t>& bytes, std::chrono::nanoseconds byteTime, Clock::time_point inAt)
{
    if (bytes.empty())
        return true;
    if (byteTime.count() <= 0) {
        // Counted first: the client may read the answer before this thread goes on.
        sent_ += bytes.size();
        return pty_.Write(bytes.data(), bytes.size(), kWriteTimeoutMs) == serial::SerialError::Ok;
    }
    // The answer cannot start before what caused it is in.
    const size_t slice = PacedSliceBytes(byteTime);
    txLine_ = std::max({txLine_, inAt, Clock::now()});
    for (size_t i = 0; i < bytes.size(); i += slice) {
        const size_t n = std::min(slice, bytes.size() - i);
        txLine_ += byteTime * static_cast<int64_t>(n);
        std::this_thread::sleep_until(txLine_);
        sent_ += n;
        if (pty_.Write(bytes.data() + i, n, kWriteTimeoutMs) != serial::SerialError::Ok)
            return false;
    }
    return true;
}

void PacedPtyServer::Serve()
{
    // Sleeps end when asked; the default slack (50 us) adds up over
    // thousands of paced answers.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    uint8_t buffer[1024];
    std::vector<Reply> replies;
    rxLine_ = txLine_ = Clock::now();

    while (!stop_) {
        pollfd fds[2] = {{pty_.MasterHandle(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int ready = ::poll(fds, 2, MillisecondsUntil(peer_->QuietDue()));
        ++wakeUps_;
        if (stop_)
            break;
        if (ready < 0 && errno != EINTR)
            std::this_thread::sleep_for(kFailedReadPause);
        if (ready <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const auto due = peer_->QuietDue();
            if (due && Clock::now() >= *due) {
                replies.clear();
                peer_->Quiet(Clock::now(), replies);
                if (Emit(replies, peer_->ByteTime(pty_.MasterHandle()), Clock::now()) == Emitted::Stop)
                    return;
            }
            continue;
        }
        // Readable: one read, no second wait.
        const ssize_t got = ::read(pty_.MasterHandle(), buffer, sizeof buffer);
        if (got <= 0) {
            if (got == 0 || (errno != EAGAIN && errno != EINTR))
                std::this_thread::sleep_for(kFailedReadPause);
            continue;
        }
        const size_t count = static_cast<size_t>(got);
        received_ += count;
        // Asked when bytes come: a client sets its rate before it writes.
        const auto byteTime = peer_->ByteTime(pty_.MasterHandle());
        const auto readAt = Clock::now();
        for (size_t i = 0; i < count && !stop_; ++i) {
            Clock::time_point arrived = readAt;
            if (byteTime.count() > 0)
                arrived = rxLine_ = std::max(rxLine_, readAt) + byteTime;
            replies.clear();
            peer_->Receive(buffer[i], arrived, replies);
            if (replies.empty())
                continue;
            const Emitted emitted = Emit(replies, byteTime, arrived);
            if (emitted == Emitted::Stop)
                return;
            if (emitted == Emitted::LineReset)
                break;  // the rest was sent to the line that hung up
        }
    }
}

}  // namespace simline
