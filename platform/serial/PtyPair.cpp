#include "platform/serial/PtyPair.h"

#include "platform/serial/FdIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

namespace {

bool AddDescriptorFlags(int fd, int fdFlags, int statusFlags)
{
    int f = ::fcntl(fd, F_GETFD);
    if (f < 0 || ::fcntl(fd, F_SETFD, f | fdFlags) != 0)
        return false;
    int s = ::fcntl(fd, F_GETFL);
    return s >= 0 && ::fcntl(fd, F_SETFL, s | statusFlags) == 0;
}

// Raw from the terminal's defaults, so its control characters stay sane for
// a client that turns XON/XOFF on.
bool MakeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

PtyPair::~PtyPair()
{
    Close();
}

SerialError PtyPair::Open()
{
    Close();
    lastErrno_ = 0;
    int master = -1;
    int slave = -1;
    // openpty's name argument has no length; ptsname_r below has one.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        lastErrno_ = errno;
        return SerialError::IoError;
    }
    master_ = master;
    slave_ = slave;
    char name[PATH_MAX];
    if (::ptsname_r(master_, name, sizeof name) != 0 || !MakeRaw(slave_) ||
        !AddDescriptorFlags(master_, FD_CLOEXEC, O_NONBLOCK) || !AddDescriptorFlags(slave_, FD_CLOEXEC, 0)) {
        lastErrno_ = errno;
        Close();
        return SerialError::IoError;
    }
    slavePath_ = name;
    return SerialError::Ok;
}

void PtyPair::CloseMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

void PtyPair::Close()
{
    CloseMaster();
    if (slave_ >= 0)
        ::close(slave_);
    slave_ = -1;
    slavePath_.clear();
}

ReadResult PtyPair::Read(uint8_t* buf, size_t max, int timeoutMs)
{
    if (!IsOpen())
        return {SerialError::NotOpen, 0};
    int e = 0;
    ReadResult r = detail::ReadSome(master_, buf, max, detail::Deadline(timeoutMs), e);
    lastErrno_ = e;
    return r;
}

ReadResult PtyPair::ReadExactly(uint8_t* buf, size_t n, int timeoutMs)
{
    if (!IsOpen())
        return {SerialError::NotOpen, 0};
    int e = 0;
    ReadResult r = detail::ReadExactly(master_, buf, n, detail::Deadline(timeoutMs), e);
    lastErrno_ = e;
    return r;
}

SerialError PtyPair::WaitReadable(int timeoutMs)
{
    if (!IsOpen())
        return SerialError::NotOpen;
    int e = 0;
    SerialError error = detail::WaitReadable(master_, detail::Deadline(timeoutMs), e);
    lastErrno_ = e;
    return error;
}

SerialError PtyPair::Write(const uint8_t* data, size_t n, int timeoutMs)
{
    if (!IsOpen())
        return SerialError::NotOpen;
    int e = 0;
    SerialError error = detail::WriteAll(master_, data, n, detail::Deadline(timeoutMs), e);
    lastErrno_ = e;
    return error;
}

}  // namespace serial
