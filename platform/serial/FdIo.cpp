#include "platform/serial/FdIo.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace serial::detail {

namespace {

constexpr short kHangUp = POLLHUP | POLLERR;

enum class WaitOutcome { Ready, HungUp, TimedOut, Failed };

// One poll for `events`, resumed after signals until the deadline.
WaitOutcome WaitFor(int fd, short events, const Deadline& deadline, short& revents, int& lastErrno)
{
    for (;;) {
        pollfd p{fd, events, 0};
        int rc = ::poll(&p, 1, deadline.RemainingMs());
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            lastErrno = errno;
            return WaitOutcome::Failed;
        }
        if (rc == 0)
            return WaitOutcome::TimedOut;
        revents = p.revents;
        if (p.revents & POLLNVAL) {
            lastErrno = EBADF;
            return WaitOutcome::Failed;
        }
        if (p.revents & events)
            return WaitOutcome::Ready;
        return WaitOutcome::HungUp;
    }
}

// Bytes waiting in the input queue; -1 when the device cannot say (hung up).
int QueuedInput(int fd)
{
    int queued = 0;
    if (::ioctl(fd, FIONREAD, &queued) != 0)
        return -1;
    return queued;
}

}  // namespace

Deadline::Deadline(int timeoutMs)
    : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0))
{
}

int Deadline::RemainingMs() const
{
    using namespace std::chrono;
    auto left = end_ - steady_clock::now();
    if (left <= steady_clock::duration::zero())
        return 0;
    auto ms = duration_cast<milliseconds>(left);
    if (ms < left)
        ++ms;
    return static_cast<int>(ms.count());
}

SerialError ErrorFromErrno(int errnum)
{
    switch (errnum) {
    case 0: return SerialError::Ok;
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE: return SerialError::Closed;
    case EBADF: return SerialError::NotOpen;
    case ENOENT:
    case ENOTDIR: return SerialError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return SerialError::AccessDenied;
    case EBUSY:
    case EWOULDBLOCK: return SerialError::Busy;
    case ENOTTY:
    case EISDIR: return SerialError::NotATerminal;
    case ENAMETOOLONG: return SerialError::PathTooLong;
    default: return SerialError::IoError;
    }
}

ReadResult ReadSome(int fd, uint8_t* buf, size_t max, const Deadline& deadline, int& lastErrno)
{
    if (max == 0)
        return {};
    if (buf == nullptr)
        return {SerialError::InvalidArgument, 0};
    for (;;) {
        short revents = 0;
        WaitOutcome outcome = WaitFor(fd, POLLIN, deadline, revents, lastErrno);
        if (outcome == WaitOutcome::TimedOut)
            return {SerialError::Timeout, 0};
        if (outcome == WaitOutcome::Failed)
            return {ErrorFromErrno(lastErrno), 0};
        // Ready or hung up: a read tells which bytes are left, or why not.
        ssize_t n = ::read(fd, buf, max);
        if (n > 0)
            return {SerialError::Ok, static_cast<size_t>(n)};
        if (n == 0) {
            // VMIN is 1, so an empty read is end of file: the line hung up.
            lastErrno = 0;
            return {SerialError::Closed, 0};
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (revents & kHangUp) {
                lastErrno = 0;
                return {SerialError::Closed, 0};
            }
            continue;  // someone else took the byte; wait again
        }
        lastErrno = errno;
        return {ErrorFromErrno(errno), 0};
    }
}

ReadResult ReadExactly(int fd, uint8_t* buf, size_t n, const Deadline& deadline, int& lastErrno)
{
    if (n > 0 && buf == nullptr)
        return {SerialError::InvalidArgument, 0};
    size_t got = 0;
    while (got < n) {
        ReadResult part = ReadSome(fd, buf + got, n - got, deadline, lastErrno);
        got += part.count;
        if (!part.Ok())
            return {part.error, got};
    }
    return {SerialError::Ok, got};
}

SerialError WaitReadable(int fd, const Deadline& deadline, int& lastErrno)
{
    short revents = 0;
    switch (WaitFor(fd, POLLIN, deadline, revents, lastErrno)) {
    case WaitOutcome::TimedOut: return SerialError::Timeout;
    case WaitOutcome::Failed: return ErrorFromErrno(lastErrno);
    case WaitOutcome::Ready:
    case WaitOutcome::HungUp: break;
    }
    // A hung-up terminal still reports POLLIN, but has nothing to give.
    if ((revents & kHangUp) && QueuedInput(fd) <= 0) {
        lastErrno = 0;
        return SerialError::Closed;
    }
    return SerialError::Ok;
}

SerialError WriteAll(int fd, const uint8_t* data, size_t n, const Deadline& deadline, int& lastErrno)
{
    if (n > 0 && data == nullptr)
        return SerialError::InvalidArgument;
    size_t done = 0;
    short revents = 0;
    while (done < n) {
        ssize_t w = ::write(fd, data + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            revents = 0;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            lastErrno = errno;
            return ErrorFromErrno(errno);
        }
        // No room: a hang-up seen by the last wait means none will come.
        if (revents & kHangUp) {
            lastErrno = 0;
            return SerialError::Closed;
        }
        WaitOutcome outcome = WaitFor(fd, POLLOUT, deadline, revents, lastErrno);
        if (outcome == WaitOutcome::TimedOut)
            return SerialError::Timeout;
        if (outcome == WaitOutcome::Failed)
            return ErrorFromErrno(lastErrno);
    }
    return SerialError::Ok;
}

}  // namespace serial::detail
