#include "platform/serial/SerialDevice.h"

#include "platform/serial/FdIo.h"
#include "platform/serial/OutputDrain.h"
#include "platform/serial/Termios2.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace serial {

namespace {

struct StandardRate {
    uint32_t baud;
    speed_t code;
};

constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> SpeedCode(uint32_t baud)
{
    for (const StandardRate& rate : kStandardRates)
        if (rate.baud == baud)
            return rate.code;
    return std::nullopt;
}

bool ValidSettings(uint32_t baud, const SerialSettings& s)
{
    // Baud 0 would mean "hang up" to the driver.
    return baud != 0 && (s.dataBits == 7 || s.dataBits == 8) && (s.stopBits == 1 || s.stopBits == 2);
}

// Slaves of Unix98 pseudo-terminals (majors 136-143) and of the legacy BSD
// ones (major 3). They have no line: depending on the kernel they keep, drop
// or refuse parity and data bits, so framing is not checked on them.
bool IsPseudoTerminal(const struct stat& st)
{
    unsigned int m = major(st.st_rdev);
    return m == 3 || (m >= 136 && m <= 143);
}

// FTDI-style adapters hold received bytes up to 16 ms unless asked not to;
// ack-per-frame protocols feel that on every frame. Best effort.
void RequestLowLatency(int fd)
{
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    if (info.flags & ASYNC_LOW_LATENCY)
        return;
    info.flags |= ASYNC_LOW_LATENCY;
    (void)::ioctl(fd, TIOCSSERIAL, &info);
}

// The framing bits Configure sets, to compare with what the driver kept.
constexpr tcflag_t kFramingCflags = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;
constexpr tcflag_t kFlowIflags = IXON | IXOFF | IXANY;

}  // namespace

bool IsStandardBaud(uint32_t baud)
{
    return SpeedCode(baud).has_value();
}

bool BaudRateMatches(uint32_t requested, uint32_t reported)
{
    if (requested == 0 || reported == 0)
        return false;
    uint64_t diff = requested > reported ? requested - reported : reported - requested;
    return diff * 50 <= requested;  // within 2%
}

SerialDevice::~SerialDevice()
{
    Close();
}

SerialDevice::SerialDevice(SerialDevice&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      exclusive_(std::exchange(other.exclusive_, false)),
      pseudoTerminal_(std::exchange(other.pseudoTerminal_, false)),
      baud_(std::exchange(other.baud_, 0)),
      actualBaud_(std::exchange(other.actualBaud_, 0)),
      settings_(std::exchange(other.settings_, SerialSettings{})),
      path_(std::exchange(other.path_, std::string())),
      lastErrno_(std::exchange(other.lastErrno_, 0))
{
}

SerialDevice& SerialDevice::operator=(SerialDevice&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        exclusive_ = std::exchange(other.exclusive_, false);
        pseudoTerminal_ = std::exchange(other.pseudoTerminal_, false);
        baud_ = std::exchange(other.baud_, 0);
        actualBaud_ = std::exchange(other.actualBaud_, 0);
        settings_ = std::exchange(other.settings_, SerialSettings{});
        path_ = std::exchange(other.path_, std::string());
        lastErrno_ = std::exchange(other.lastErrno_, 0);
    }
    return *this;
}

SerialError SerialDevice::Fail(SerialError error, int errnum)
{
    lastErrno_ = errnum;
    return error;
}

SerialError SerialDevice::Open(const std::string& path, uint32_t baud, const SerialSettings& settings)
{
    Close();
    lastErrno_ = 0;
    if (!ValidSettings(baud, settings))
        return Fail(SerialError::BadSettings, 0);
    if (path.empty())
        return Fail(SerialError::NotFound, ENOENT);

    // A regular file or a folder is refused before it is opened for writing.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        int e = errno;
        SerialError error = detail::ErrorFromErrno(e);
        const bool told = error == SerialError::AccessDenied || error == SerialError::NotFound ||
                          error == SerialError::PathTooLong;
        return Fail(told ? error : SerialError::IoError, e);
    }
    if (!S_ISCHR(st.st_mode))
        return Fail(SerialError::NotATerminal, 0);

    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        switch (e) {
        case EBUSY: return Fail(SerialError::Busy, e);  // another holder set TIOCEXCL
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case EIO: return Fail(SerialError::NotFound, e);  // a node with no device behind it
        case EACCES:
        case EPERM: return Fail(SerialError::AccessDenied, e);
        default: return Fail(SerialError::IoError, e);
        }
    }
    fd_ = fd;
    path_ = path;
    if (!::isatty(fd_)) {
        Close();
        return Fail(SerialError::NotATerminal, 0);
    }
    // TIOCEXCL does not stop root, so an advisory lock on the device keeps a
    // second SerialDevice (and any program that locks the same way) out.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        Close();
        return Fail(e == EWOULDBLOCK ? SerialError::Busy : SerialError::IoError, e);
    }
    exclusive_ = ::ioctl(fd_, TIOCEXCL) == 0;
    pseudoTerminal_ = IsPseudoTerminal(st);

    SerialError error = Configure(baud, settings);
    if (error != SerialError::Ok) {
        int e = lastErrno_;
        Close();
        return Fail(error, e);
    }
    // Whatever the line picked up before we were ready is not ours.
    (void)::tcflush(fd_, TCIOFLUSH);
    if (!pseudoTerminal_)
        RequestLowLatency(fd_);
    return SerialError::Ok;
}

SerialError SerialDevice::Configure(uint32_t baud, const SerialSettings& settings)
{
    termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        return Fail(detail::ErrorFromErrno(errno), errno);
    ::cfmakeraw(&t);
    t.c_cflag &= ~kFramingCflags;
    t.c_cflag |= CLOCAL | CREAD | (settings.dataBits == 7 ? CS7 : CS8);
    if (settings.stopBits == 2)
        t.c_cflag |= CSTOPB;
    switch (settings.parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    t.c_iflag &= ~kFlowIflags;
    if (settings.flow == FlowControl::XonXoff)
        t.c_iflag |= IXON | IXOFF;
    // Whoever set the port up before may have left other characters here.
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    if (settings.flow == FlowControl::RtsCts)
        t.c_cflag |= CRTSCTS;
    // With O_NONBLOCK and VMIN 1 an empty queue reads as EAGAIN, so a read
    // of 0 bytes can only mean a hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    int rc = ::tcsetattr(fd_, TCSANOW, &t);
    if (rc != 0 && errno == EINVAL && pseudoTerminal_) {
        // Newer kernels refuse parity and 7 data bits on a pseudo-terminal,
        // which has no line to frame; its bytes pass whole either way.
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR);
        t.c_cflag |= CS8;
        rc = ::tcsetattr(fd_, TCSANOW, &t);
    }
    if (rc != 0) {
        int e = errno;
        return Fail(e == EINVAL ? SerialError::SettingsRefused : detail::ErrorFromErrno(e), e);
    }

    // tcsetattr succeeds when any part was taken; see what the driver kept.
    if (!pseudoTerminal_) {
        termios got{};
        if (::tcgetattr(fd_, &got) != 0)
            return Fail(detail::ErrorFromErrno(errno), errno);
        if ((got.c_cflag & kFramingCflags) != (t.c_cflag & kFramingCflags) ||
            (got.c_iflag & kFlowIflags) != (t.c_iflag & kFlowIflags))
            return Fail(SerialError::SettingsRefused, 0);
    }

    SerialError error = ApplyBaud(baud);
    if (error != SerialError::Ok)
        return error;
    baud_ = baud;
    settings_ = settings;
    return SerialError::Ok;
}

SerialError SerialDevice::ApplyBaud(uint32_t baud)
{
    if (std::optional<speed_t> code = SpeedCode(baud)) {
        termios t{};
        if (::tcgetattr(fd_, &t) != 0)
            return Fail(detail::ErrorFromErrno(errno), errno);
        t.c_cflag &= ~CIBAUD;  // a numeric input rate left by termios2
        ::cfsetispeed(&t, *code);
        ::cfsetospeed(&t, *code);
        if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
            int e = errno;
            return Fail(e == EINVAL ? SerialError::BaudRefused : detail::ErrorFromErrno(e), e);
        }
    } else if (!detail::SetCustomBaud(fd_, baud)) {
        int e = errno;
        return Fail(e == EINVAL || e == ENOTTY ? SerialError::BaudRefused : detail::ErrorFromErrno(e), e);
    }

    // Drivers that cannot make a rate keep the old one or fall back to 9600,
    // and say so only in what they report back.
    std::optional<detail::LineSpeed> speed = detail::ReadLineSpeed(fd_);
    if (!speed)
        return Fail(detail::ErrorFromErrno(errno), errno);
    if (!BaudRateMatches(baud, speed->output) || (speed->input != 0 && !BaudRateMatches(baud, speed->input)))
        return Fail(SerialError::BaudRefused, 0);
    actualBaud_ = speed->output;
    return SerialError::Ok;
}

SerialError SerialDevice::SetBaud(uint32_t baud)
{
    if (!IsOpen())
        return Fail(SerialError::NotOpen, 0);
    if (baud == 0)
        return Fail(SerialError::BadSettings, 0);
    SerialError error = ApplyBaud(baud);
    if (error == SerialError::Ok) {
        baud_ = baud;
        return error;
    }
    // Leave the line at a known rate, not at whatever the driver made of it.
    int e = lastErrno_;
    (void)ApplyBaud(baud_);
    return Fail(error, e);
}

void SerialDevice::Close()
{
    if (fd_ < 0)
        return;
    // The exclusive flag belongs to the terminal, not to our descriptor: a
    // pseudo-terminal that outlives us would refuse every later open.
    if (exclusive_)
        (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // also releases the lock; not retried on EINTR (Linux closes anyway)
    fd_ = -1;
    exclusive_ = false;
    pseudoTerminal_ = false;
    baud_ = 0;
    actualBaud_ = 0;
    settings_ = SerialSettings{};
    path_.clear();
}

ReadResult SerialDevice::Read(uint8_t* buf, size_t max, int timeoutMs)
{
    if (!IsOpen())
        return {Fail(SerialError::NotOpen, 0), 0};
    int e = 0;
    ReadResult r = detail::ReadSome(fd_, buf, max, detail::Deadline(timeoutMs), e);
    if (!r.Ok())
        lastErrno_ = e;
    return r;
}

ReadResult SerialDevice::ReadExactly(uint8_t* buf, size_t n, int timeoutMs)
{
    if (!IsOpen())
        return {Fail(SerialError::NotOpen, 0), 0};
    int e = 0;
    ReadResult r = detail::ReadExactly(fd_, buf, n, detail::Deadline(timeoutMs), e);
    if (!r.Ok())
        lastErrno_ = e;
    return r;
}

SerialError SerialDevice::WaitReadable(int timeoutMs)
{
    if (!IsOpen())
        return Fail(SerialError::NotOpen, 0);
    int e = 0;
    SerialError error = detail::WaitReadable(fd_, detail::Deadline(timeoutMs), e);
    return error == SerialError::Ok ? error : Fail(error, e);
}

SerialError SerialDevice::Write(const uint8_t* data, size_t n, int timeoutMs)
{
    if (!IsOpen())
        return Fail(SerialError::NotOpen, 0);
    int e = 0;
    SerialError error = detail::WriteAll(fd_, data, n, detail::Deadline(timeoutMs), e);
    return error == SerialError::Ok ? error : Fail(error, e);
}

namespace {

// The driver's output queue of one descriptor (TIOCOUTQ) on the steady clock.
class DeviceOutputQueue : public OutputQueue {
public:
    explicit DeviceOutputQueue(int fd) : fd_(fd) {}
    Level Queued() override
    {
        Level level;
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) {
            lastErrno = errno;
            if (errno == ENOTTY || errno == EINVAL)
                level.known = false;
            else
                level.error = detail::ErrorFromErrno(errno);
            return level;
        }
        level.bytes = queued > 0 ? static_cast<size_t>(queued) : 0;
        return level;
    }
    Clock::time_point Now() override { return Clock::now(); }
    void SleepUntil(Clock::time_point when) override { std::this_thread::sleep_until(when); }

    int lastErrno = 0;

private:
    int fd_;
};

}  // namespace

SerialError SerialDevice::Drain(int timeoutMs)
{
    if (!IsOpen())
        return Fail(SerialError::NotOpen, 0);
    // tcdrain has no deadline, and a line held by flow control never
    // drains; wait on the driver's queue first, then let tcdrain see the
    // last bytes out of the hardware.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    DeviceOutputQueue queue(fd_);
    const auto character = CharacterTime(actualBaud_ ? actualBaud_ : baud_, settings_.dataBits,
                                         settings_.parity != Parity::None, settings_.stopBits);
    SerialError waited = WaitForEmptyQueue(queue, character, deadline);
    if (waited != SerialError::Ok)
        return Fail(waited, waited == SerialError::Timeout ? 0 : queue.lastErrno);
    while (::tcdrain(fd_) != 0) {
        if (errno != EINTR)
            return Fail(detail::ErrorFromErrno(errno), errno);
    }
    return SerialError::Ok;
}

SerialError SerialDevice::Flush(FlushQueue which)
{
    if (!IsOpen())
        return Fail(SerialError::NotOpen, 0);
    int queue = which == FlushQueue::Input ? TCIFLUSH : which == FlushQueue::Output ? TCOFLUSH : TCIOFLUSH;
    if (::tcflush(fd_, queue) != 0)
        return Fail(detail::ErrorFromErrno(errno), errno);
    return SerialError::Ok;
}

SerialError SerialDevice::SetModemLine(int line, bool on)
{
    if (!IsOpen())
        return Fail(SerialError::NotOpen, 0);
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) != 0) {
        int e = errno;
        return Fail(e == ENOTTY || e == EINVAL ? SerialError::Unsupported : detail::ErrorFromErrno(e), e);
    }
    return SerialError::Ok;
}

SerialError SerialDevice::SetRts(bool on)
{
    return SetModemLine(TIOCM_RTS, on);
}

SerialError SerialDevice::SetDtr(bool on)
{
    return SetModemLine(TIOCM_DTR, on);
}

std::string SerialDevice::ErrorMessage(SerialError error) const
{
    std::string message = SerialErrorText(error);
    if (lastErrno_ != 0) {
        char buf[128];
        message += " (";
        message += ::strerror_r(lastErrno_, buf, sizeof buf);
        message += ")";
    }
    return message;
}

}  // namespace serial
