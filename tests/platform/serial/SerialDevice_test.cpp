#include "platform/serial/SerialDevice.h"

#include "platform/serial/PtyPair.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <numeric>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using serial::FlowControl;
using serial::Parity;
using serial::PtyPair;
using serial::ReadResult;
using serial::SerialDevice;
using serial::SerialError;
using serial::SerialSettings;
using Clock = std::chrono::steady_clock;

constexpr int kLongWaitMs = 3000;  // for things that should happen at once

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> AllByteValues()
{
    std::vector<uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Waits (bounded) until a descriptor holds n unread bytes.
bool WaitQueued(int fd, int n)
{
    return testsupport::WaitUntil([&] {
        int queued = 0;
        return ::ioctl(fd, FIONREAD, &queued) == 0 && queued >= n;
    });
}

// Puts a terminal in the cooked mode a fresh port may be left in by another
// program: echo, line editing, CR/LF translation, XON/XOFF, signals.
void MakeCooked(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    t.c_iflag |= ICRNL | INLCR | IXON | IXOFF | ISTRIP;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ECHO | ECHONL | ICANON | ISIG | IEXTEN;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);
}

// Runs fn in a child process as user and group 65534; its return value is
// the exit status. -1 when privileges could not be dropped.
int RunAsNobody(const std::function<int()>& fn)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(200);
        ::_exit(fn());
    }
    if (pid < 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 200 ? -1 : WEXITSTATUS(status);
}

class SerialDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pair_.Open(), SerialError::Ok) << std::strerror(pair_.LastErrno()); }

    void OpenDevice(uint32_t baud = 115200, const SerialSettings& settings = {})
    {
        ASSERT_EQ(device_.Open(pair_.SlavePath(), baud, settings), SerialError::Ok)
            << device_.ErrorMessage(SerialError::IoError);
    }

    // Sends from the far end and checks the device receives the same bytes.
    void ExpectPeerToDevice(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(pair_.Write(bytes.data(), bytes.size(), kLongWaitMs), SerialError::Ok);
        std::vector<uint8_t> got(bytes.size());
        ReadResult r = device_.ReadExactly(got.data(), got.size(), kLongWaitMs);
        ASSERT_EQ(r.error, SerialError::Ok);
        EXPECT_EQ(got, bytes);
    }

    void ExpectDeviceToPeer(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(device_.Write(bytes.data(), bytes.size(), kLongWaitMs), SerialError::Ok);
        std::vector<uint8_t> got(bytes.size());
        ReadResult r = pair_.ReadExactly(got.data(), got.size(), kLongWaitMs);
        ASSERT_EQ(r.error, SerialError::Ok);
        EXPECT_EQ(got, bytes);
    }

    PtyPair pair_;
    SerialDevice device_;
};

// ---- bytes on the line ----------------------------------------------------

TEST_F(SerialDeviceTest, AllByteValuesPassUnchangedBothWaysOnACookedPort)
{
    MakeCooked(pair_.SlavePath());
    OpenDevice();
    std::vector<uint8_t> bytes = AllByteValues();
    // Line ends, XON/XOFF, ^C and DEL in a row, where a cooked port would act.
    for (uint8_t b : Bytes("\r\n\n\r\x11\x13\x03\x7f\x04\x1a"))
        bytes.push_back(b);

    // Peer to device first: an XOFF taken as flow control would then stall
    // the way back.
    ExpectPeerToDevice(bytes);
    ExpectDeviceToPeer(bytes);

    // No echo of what the device received, nothing left over.
    uint8_t extra[16];
    EXPECT_EQ(pair_.Read(extra, sizeof extra, 100).error, SerialError::Timeout);
    EXPECT_EQ(device_.Read(extra, sizeof extra, 100).error, SerialError::Timeout);
}

TEST_F(SerialDeviceTest, LargeTransfersSurvivePartialWrites)
{
    OpenDevice();
    std::vector<uint8_t> big(256 * 1024);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7 + i / 251);

    // Far more than the terminal buffers hold, so writes come back short and
    // with EAGAIN while the other side drains them.
    std::vector<uint8_t> atPeer(big.size());
    ReadResult peerRead;
    std::thread reader([&] { peerRead = pair_.ReadExactly(atPeer.data(), atPeer.size(), 20000); });
    EXPECT_EQ(device_.Write(big.data(), big.size(), 20000), SerialError::Ok);
    reader.join();
    EXPECT_EQ(peerRead.error, SerialError::Ok);
    EXPECT_TRUE(atPeer == big);

    std::vector<uint8_t> atDevice(big.size());
    SerialError peerWrite = SerialError::IoError;
    std::thread writer([&] { peerWrite = pair_.Write(big.data(), big.size(), 20000); });
    ReadResult r = device_.ReadExactly(atDevice.data(), atDevice.size(), 20000);
    writer.join();
    EXPECT_EQ(peerWrite, SerialError::Ok);
    EXPECT_EQ(r.error, SerialError::Ok);
    EXPECT_EQ(r.count, big.size());
    EXPECT_TRUE(atDevice == big);
}

TEST_F(SerialDeviceTest, ReadReturnsWhatHasArrivedUpToMax)
{
    OpenDevice();
    std::vector<uint8_t> sent = Bytes("0123456789");
    ASSERT_EQ(pair_.Write(sent.data(), sent.size(), kLongWaitMs), SerialError::Ok);
    ASSERT_TRUE(WaitQueued(device_.Handle(), 10));

    uint8_t buf[100] = {};
    ReadResult first = device_.Read(buf, 4, kLongWaitMs);
    EXPECT_EQ(first.error, SerialError::Ok);
    EXPECT_EQ(first.count, 4u);
    EXPECT_EQ(std::string(buf, buf + 4), "0123");
    // A larger buffer takes the rest at once instead of waiting to fill up.
    auto start = Clock::now();
    ReadResult rest = device_.Read(buf, sizeof buf, kLongWaitMs);
    EXPECT_EQ(rest.error, SerialError::Ok);
    EXPECT_EQ(std::string(buf, buf + rest.count), "456789");
    EXPECT_LT(ElapsedMs(start), kLongWaitMs);
}

TEST_F(SerialDeviceTest, WaitReadableLeavesTheByteToRead)
{
    OpenDevice();
    uint8_t byte = 0xA5;
    ASSERT_EQ(pair_.Write(&byte, 1, kLongWaitMs), SerialError::Ok);
    EXPECT_EQ(device_.WaitReadable(kLongWaitMs), SerialError::Ok);
    EXPECT_EQ(device_.WaitReadable(0), SerialError::Ok);
    uint8_t got = 0;
    ReadResult r = device_.Read(&got, 1, 0);
    EXPECT_EQ(r.count, 1u);
    EXPECT_EQ(got, 0xA5);
}

TEST_F(SerialDeviceTest, NullBufferIsAnInvalidArgument)
{
    OpenDevice();
    EXPECT_EQ(device_.Read(nullptr, 4, 0).error, SerialError::InvalidArgument);
    EXPECT_EQ(device_.ReadExactly(nullptr, 4, 0).error, SerialError::InvalidArgument);
    EXPECT_EQ(device_.Write(nullptr, 4, 0), SerialError::InvalidArgument);
    // Nothing to move is no error.
    EXPECT_EQ(device_.Read(nullptr, 0, 0).error, SerialError::Ok);
    EXPECT_EQ(device_.Write(nullptr, 0, 0), SerialError::Ok);
}

// ---- deadlines ------------------------------------------------------------

TEST_F(SerialDeviceTest, WaitsEndInTimeoutAtTheDeadline)
{
    OpenDevice();
    struct Case {
        const char* name;
        int timeoutMs;
        std::function<SerialError(SerialDevice&, int)> call;
    };
    uint8_t buf[8];
    const Case cases[] = {
        {"Read", 200, [&](SerialDevice& d, int ms) { return d.Read(buf, sizeof buf, ms).error; }},
        {"ReadExactly", 200, [&](SerialDevice& d, int ms) { return d.ReadExactly(buf, sizeof buf, ms).error; }},
        {"WaitReadable", 200, [&](SerialDevice& d, int ms) { return d.WaitReadable(ms); }},
        {"Read, no wait", 0, [&](SerialDevice& d, int ms) { return d.Read(buf, sizeof buf, ms).error; }},
        {"Read, negative", -5, [&](SerialDevice& d, int ms) { return d.Read(buf, sizeof buf, ms).error; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = Clock::now();
        EXPECT_EQ(c.call(device_, c.timeoutMs), SerialError::Timeout);
        EXPECT_GE(ElapsedMs(start), c.timeoutMs - 10L);
        EXPECT_EQ(device_.LastErrno(), 0);
    }
}

TEST_F(SerialDeviceTest, ReadExactlyKeepsOneDeadlineForTheWhole)
{
    OpenDevice();
    // One byte every 40 ms: each arrives well within 150 ms, all twelve
    // take about 480 ms. A deadline restarted per byte would never expire.
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (uint8_t i = 0; i < 12 && !stop; ++i) {
            (void)pair_.Write(&i, 1, 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    uint8_t buf[10] = {};
    ReadResult r = device_.ReadExactly(buf, sizeof buf, 150);
    stop = true;
    trickle.join();

    EXPECT_EQ(r.error, SerialError::Timeout);
    EXPECT_LT(r.count, 10u);
    for (size_t i = 0; i < r.count; ++i)
        EXPECT_EQ(buf[i], i) << "partial bytes are kept in order";
}

void IgnoreSignal(int) {}

TEST_F(SerialDeviceTest, SignalsDoNotEndAWait)
{
    OpenDevice();
    struct sigaction action{};
    action.sa_handler = IgnoreSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: poll returns EINTR
    struct sigaction previous{};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    pthread_t waiter = ::pthread_self();
    std::atomic<bool> stop{false};
    std::thread pester([&] {
        while (!stop) {
            ::pthread_kill(waiter, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    uint8_t buf[4];
    auto start = Clock::now();
    ReadResult timedOut = device_.Read(buf, sizeof buf, 300);
    long elapsed = ElapsedMs(start);

    // A byte arriving among the signals is still delivered.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        uint8_t b = 'x';
        (void)pair_.Write(&b, 1, 1000);
    });
    ReadResult delivered = device_.Read(buf, sizeof buf, kLongWaitMs);
    late.join();
    stop = true;
    pester.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_EQ(timedOut.error, SerialError::Timeout);
    EXPECT_GE(elapsed, 290);
    EXPECT_EQ(delivered.error, SerialError::Ok);
    EXPECT_EQ(delivered.count, 1u);
}

TEST_F(SerialDeviceTest, WriteGivesUpWhenThePeerStopsReading)
{
    OpenDevice();
    // The peer never reads: the terminal's buffers fill and stay full.
    std::vector<uint8_t> flood(4 * 1024 * 1024, 0x55);
    auto start = Clock::now();
    EXPECT_EQ(device_.Write(flood.data(), flood.size(), 300), SerialError::Timeout);
    EXPECT_GE(ElapsedMs(start), 290);
}

// ---- the far end going away -------------------------------------------------

TEST_F(SerialDeviceTest, EveryCallAfterAHangUpSaysClosed)
{
    OpenDevice();
    pair_.CloseMaster();
    struct Case {
        const char* name;
        std::function<SerialError(SerialDevice&)> call;
    };
    uint8_t buf[8] = {1, 2, 3};
    const Case cases[] = {
        {"Read", [&](SerialDevice& d) { return d.Read(buf, sizeof buf, kLongWaitMs).error; }},
        {"ReadExactly", [&](SerialDevice& d) { return d.ReadExactly(buf, sizeof buf, kLongWaitMs).error; }},
        {"WaitReadable", [&](SerialDevice& d) { return d.WaitReadable(kLongWaitMs); }},
        {"Write", [&](SerialDevice& d) { return d.Write(buf, 3, kLongWaitMs); }},
        {"Drain", [&](SerialDevice& d) { return d.Drain(kLongWaitMs); }},
        {"Flush", [&](SerialDevice& d) { return d.Flush(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = Clock::now();
        EXPECT_EQ(c.call(device_), SerialError::Closed);
        EXPECT_LT(ElapsedMs(start), kLongWaitMs) << "a hang-up is no timeout";
    }
    device_.Close();
    // The slave of a closed pseudo-terminal is gone.
    EXPECT_EQ(device_.Open(pair_.SlavePath(), 115200), SerialError::NotFound);
}

TEST_F(SerialDeviceTest, HangUpDuringAWaitEndsItWithClosed)
{
    OpenDevice();
    std::thread vanish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pair_.CloseMaster();
    });
    uint8_t buf[8];
    auto start = Clock::now();
    ReadResult r = device_.Read(buf, sizeof buf, 10000);
    long elapsed = ElapsedMs(start);
    vanish.join();
    EXPECT_EQ(r.error, SerialError::Closed);
    EXPECT_LT(elapsed, 10000);
}

// ---- exclusive use --------------------------------------------------------------

TEST_F(SerialDeviceTest, SecondOpenOfTheSameDeviceIsBusy)
{
    OpenDevice();
    SerialDevice second;
    EXPECT_EQ(second.Open(pair_.SlavePath(), 115200), SerialError::Busy);
    EXPECT_FALSE(second.IsOpen());

    // The refused open did not disturb the first.
    ExpectPeerToDevice(Bytes("still mine"));

    device_.Close();
    EXPECT_EQ(second.Open(pair_.SlavePath(), 115200), SerialError::Ok);
}

TEST_F(SerialDeviceTest, OtherUsersAreKeptOutUntilClose)
{
    ASSERT_EQ(::chmod(pair_.SlavePath().c_str(), 0666), 0);
    OpenDevice();
    std::string path = pair_.SlavePath();
    auto tryOpen = [&] {
        SerialDevice d;
        return static_cast<int>(d.Open(path, 9600));
    };
    int whileHeld = RunAsNobody(tryOpen);
    if (whileHeld < 0)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(whileHeld, static_cast<int>(SerialError::Busy));

    // Close must clear the terminal's exclusive flag, which outlives our
    // descriptor on a pseudo-terminal the pair keeps open.
    device_.Close();
    EXPECT_EQ(RunAsNobody(tryOpen), static_cast<int>(SerialError::Ok));
}

TEST_F(SerialDeviceTest, OpenWithoutPermissionIsAccessDenied)
{
    ASSERT_EQ(::chmod(pair_.SlavePath().c_str(), 0600), 0);
    std::string path = pair_.SlavePath();
    int result = RunAsNobody([&] {
        SerialDevice d;
        SerialError e = d.Open(path, 9600);
        return e == SerialError::AccessDenied && d.LastErrno() == EACCES ? 0 : 1 + static_cast<int>(e);
    });
    if (result < 0)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, 0);
}

// ---- open and close ---------------------------------------------------------------

TEST(SerialDeviceOpen, PathsThatAreNoSerialDeviceAreRefused)
{
    testsupport::TempDir dir;
    std::string file = dir.Write("settings.ini", "[COM]\r\nSpeed=9600\r\n");
    std::string folder = dir.MakeFolder("folder");
    struct Case {
        const char* name;
        std::string path;
        SerialError expected;
        int expectedErrno;
    };
    const Case cases[] = {
        {"missing", dir / "ttyUSB9", SerialError::NotFound, ENOENT},
        {"empty path", "", SerialError::NotFound, ENOENT},
        {"below a file", file + "/x", SerialError::NotFound, ENOTDIR},
        {"regular file", file, SerialError::NotATerminal, 0},
        {"folder", folder, SerialError::NotATerminal, 0},
        {"character device, no terminal", "/dev/null", SerialError::NotATerminal, 0},
        {"a 2 MB path", "/dev/" + std::string(2 * 1024 * 1024, 't'), SerialError::PathTooLong, ENAMETOOLONG},
        {"a name too long", dir / std::string(300, 't'), SerialError::PathTooLong, ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialDevice d;
        EXPECT_EQ(d.Open(c.path, 9600), c.expected);
        EXPECT_EQ(d.LastErrno(), c.expectedErrno);
        EXPECT_FALSE(d.IsOpen());
        EXPECT_EQ(d.Baud(), 0u);
        EXPECT_EQ(d.ErrorMessage(c.expected).rfind(serial::SerialErrorText(c.expected), 0), 0u);
    }
    EXPECT_EQ(dir.Read("settings.ini"), "[COM]\r\nSpeed=9600\r\n") << "a refused file is left as it was";
}

TEST_F(SerialDeviceTest, BadSettingsAreRefusedBeforeOpening)
{
    struct Case {
        const char* name;
        uint32_t baud;
        SerialSettings settings;
    };
    const Case cases[] = {
        {"baud 0 (hang-up)", 0, {}},
        {"6 data bits", 9600, {6, 1, Parity::None, FlowControl::None}},
        {"9 data bits", 9600, {9, 1, Parity::None, FlowControl::None}},
        {"0 stop bits", 9600, {8, 0, Parity::None, FlowControl::None}},
        {"3 stop bits", 9600, {8, 3, Parity::None, FlowControl::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(device_.Open(pair_.SlavePath(), c.baud, c.settings), SerialError::BadSettings);
        EXPECT_FALSE(device_.IsOpen());
    }
}

TEST_F(SerialDeviceTest, FramingVariantsOpen)
{
    // A pseudo-terminal has no line and keeps 8N1 whatever is asked; the
    // device still takes these settings so a simulator can stand in for a
    // drive that uses them.
    const SerialSettings cases[] = {
        {8, 1, Parity::None, FlowControl::None}, {7, 1, Parity::Even, FlowControl::None},
        {8, 2, Parity::Odd, FlowControl::None},  {8, 1, Parity::Mark, FlowControl::None},
        {7, 2, Parity::Space, FlowControl::None}, {8, 1, Parity::None, FlowControl::RtsCts},
    };
    for (const SerialSettings& s : cases) {
        SCOPED_TRACE(testing::Message() << s.dataBits << " bits, " << s.stopBits << " stop, parity "
                                        << static_cast<int>(s.parity));
        ASSERT_EQ(device_.Open(pair_.SlavePath(), 19200, s), SerialError::Ok);
        EXPECT_EQ(device_.Settings().dataBits, s.dataBits);
        EXPECT_EQ(device_.Settings().parity, s.parity);
        ExpectPeerToDevice(Bytes("ok"));
        device_.Close();
    }
}

TEST_F(SerialDeviceTest, CallsOnAClosedDeviceSayNotOpen)
{
    OpenDevice();
    device_.Close();
    device_.Close();  // twice is harmless
    SerialDevice neverOpened;
    uint8_t buf[4] = {};
    struct Case {
        const char* name;
        std::function<SerialError(SerialDevice&)> call;
    };
    const Case cases[] = {
        {"Read", [&](SerialDevice& d) { return d.Read(buf, 4, 100).error; }},
        {"ReadExactly", [&](SerialDevice& d) { return d.ReadExactly(buf, 4, 100).error; }},
        {"WaitReadable", [&](SerialDevice& d) { return d.WaitReadable(100); }},
        {"Write", [&](SerialDevice& d) { return d.Write(buf, 4, 100); }},
        {"Drain", [&](SerialDevice& d) { return d.Drain(100); }},
        {"Flush", [&](SerialDevice& d) { return d.Flush(); }},
        {"SetBaud", [&](SerialDevice& d) { return d.SetBaud(9600); }},
        {"SetRts", [&](SerialDevice& d) { return d.SetRts(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(device_), SerialError::NotOpen);
        EXPECT_EQ(c.call(neverOpened), SerialError::NotOpen);
    }
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Handle(), -1);
    EXPECT_EQ(device_.Baud(), 0u);
    // Closing released the device.
    OpenDevice();
}

TEST_F(SerialDeviceTest, OpenDiscardsBytesThatArrivedBefore)
{
    // The peer talks before the port is opened (a drive still answering an
    // earlier request): those bytes must not be read as an answer.
    std::vector<uint8_t> stale = Bytes("stale answer");
    ASSERT_EQ(pair_.Write(stale.data(), stale.size(), kLongWaitMs), SerialError::Ok);
    OpenDevice();
    uint8_t buf[32];
    EXPECT_EQ(device_.Read(buf, sizeof buf, 100).error, SerialError::Timeout);
    ExpectPeerToDevice(Bytes("fresh"));
}

TEST_F(SerialDeviceTest, FlushInputDiscardsUnreadBytes)
{
    OpenDevice();
    std::vector<uint8_t> noise = Bytes("noise");
    ASSERT_EQ(pair_.Write(noise.data(), noise.size(), kLongWaitMs), SerialError::Ok);
    ASSERT_TRUE(WaitQueued(device_.Handle(), 5));
    EXPECT_EQ(device_.Flush(serial::FlushQueue::Input), SerialError::Ok);
    uint8_t buf[8];
    EXPECT_EQ(device_.Read(buf, sizeof buf, 100).error, SerialError::Timeout);
}

TEST_F(SerialDeviceTest, DrainReturnsOnceTheBytesAreOut)
{
    OpenDevice();
    std::vector<uint8_t> frame = Bytes("frame");
    ASSERT_EQ(device_.Write(frame.data(), frame.size(), kLongWaitMs), SerialError::Ok);
    EXPECT_EQ(device_.Drain(kLongWaitMs), SerialError::Ok);
    std::vector<uint8_t> got(frame.size());
    EXPECT_EQ(pair_.ReadExactly(got.data(), got.size(), kLongWaitMs).error, SerialError::Ok);
    EXPECT_EQ(got, frame);
}

TEST_F(SerialDeviceTest, MovingHandsTheDeviceOver)
{
    PtyPair other;
    ASSERT_EQ(other.Open(), SerialError::Ok);
    OpenDevice();
    SerialDevice target;
    ASSERT_EQ(target.Open(other.SlavePath(), 9600), SerialError::Ok);

    target = std::move(device_);
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Read(nullptr, 0, 0).error, SerialError::NotOpen);
    EXPECT_EQ(target.Path(), pair_.SlavePath());
    EXPECT_EQ(target.Baud(), 115200u);
    // The device target held before was closed and released.
    SerialDevice third;
    EXPECT_EQ(third.Open(other.SlavePath(), 9600), SerialError::Ok);

    SerialDevice moved(std::move(target));
    uint8_t b = 7;
    ASSERT_EQ(pair_.Write(&b, 1, kLongWaitMs), SerialError::Ok);
    uint8_t got = 0;
    EXPECT_EQ(moved.Read(&got, 1, kLongWaitMs).count, 1u);
    EXPECT_EQ(got, 7);
}

// ---- flow control and modem lines -------------------------------------------

TEST_F(SerialDeviceTest, XonXoffHoldsOutputOnlyWhenAsked)
{
    // Another program left other flow characters behind.
    int fd = ::open(pair_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    t.c_cc[VSTART] = 'Q';
    t.c_cc[VSTOP] = 'S';
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);

    OpenDevice(115200, {8, 1, Parity::None, FlowControl::XonXoff});
    const uint8_t xoff = 0x13;
    const uint8_t xon = 0x11;
    // The terminal takes input in order: once the byte after XOFF has
    // arrived, XOFF has been acted on.
    const uint8_t held[] = {xoff, 'z'};
    ASSERT_EQ(pair_.Write(held, sizeof held, kLongWaitMs), SerialError::Ok);
    uint8_t z = 0;
    ASSERT_EQ(device_.ReadExactly(&z, 1, kLongWaitMs).error, SerialError::Ok);
    EXPECT_EQ(z, 'z');
    // Held output cannot leave: the write runs out its deadline instead of
    // blocking.
    uint8_t a = 'a';
    EXPECT_EQ(device_.Write(&a, 1, 150), SerialError::Timeout);
    uint8_t got = 0;
    EXPECT_EQ(pair_.Read(&got, 1, 100).error, SerialError::Timeout) << "output held after XOFF";
    ASSERT_EQ(pair_.Write(&xon, 1, kLongWaitMs), SerialError::Ok);
    EXPECT_EQ(device_.Write(&a, 1, kLongWaitMs), SerialError::Ok);
    EXPECT_EQ(pair_.Read(&got, 1, kLongWaitMs).count, 1u);
    EXPECT_EQ(got, 'a');
    // XON and XOFF were flow control, not data.
    EXPECT_EQ(device_.Read(&got, 1, 100).error, SerialError::Timeout);
}

TEST_F(SerialDeviceTest, ModemLinesAreUnsupportedOnAPseudoTerminal)
{
    OpenDevice();
    EXPECT_EQ(device_.SetRts(true), SerialError::Unsupported);
    EXPECT_EQ(device_.SetDtr(false), SerialError::Unsupported);
    EXPECT_TRUE(device_.IsOpen());
}

// ---- baud rates ---------------------------------------------------------------

TEST_F(SerialDeviceTest, AnyBaudRateIsSetAndReadBack)
{
    struct Case {
        uint32_t baud;
        speed_t code;  // what termios reports; CBAUDEX means "set as a number"
    };
    const Case cases[] = {
        {9600, B9600},     {115200, B115200},     {250000, CBAUDEX}, {256000, CBAUDEX},
        {4000000, B4000000}, {1234567, CBAUDEX}, {9600, B9600},  // back from a numeric rate
    };
    OpenDevice(250000);
    EXPECT_EQ(device_.Baud(), 250000u);
    EXPECT_EQ(device_.ActualBaud(), 250000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        ASSERT_EQ(device_.SetBaud(c.baud), SerialError::Ok);
        EXPECT_EQ(device_.Baud(), c.baud);
        EXPECT_EQ(device_.ActualBaud(), c.baud);
        termios t{};
        ASSERT_EQ(::tcgetattr(device_.Handle(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), c.code);
        ExpectPeerToDevice(Bytes("U"));
    }
    EXPECT_EQ(device_.SetBaud(0), SerialError::BadSettings);
    EXPECT_EQ(device_.Baud(), 9600u) << "a refused rate leaves the old one";
}

TEST(SerialBaud, StandardRatesHaveTheirOwnCode)
{
    struct Case {
        uint32_t baud;
        bool standard;
    };
    const Case cases[] = {
        {50, true},      {134, true},     {9600, true},   {38400, true},    {115200, true}, {4000000, true},
        {0, false},      {14400, false},  {250000, false}, {256000, false}, {4000001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serial::IsStandardBaud(c.baud), c.standard) << c.baud;
}

TEST(SerialBaud, ReportedRateMustBeWithinTwoPercent)
{
    struct Case {
        const char* name;
        uint32_t requested;
        uint32_t reported;
        bool matches;
    };
    const Case cases[] = {
        {"exact", 9600, 9600, true},
        {"divider rounding above", 256000, 256410, true},
        {"divider rounding below", 250000, 249600, true},
        {"2% above", 115200, 117504, true},
        {"just past 2%", 115200, 117505, false},
        {"2% below", 115200, 112896, true},
        {"just past 2% below", 115200, 112895, false},
        {"driver fell back to 9600", 250000, 9600, false},
        {"driver kept the old rate", 9600, 19200, false},
        {"nothing reported", 9600, 0, false},
        {"top of the range", 4294967295u, 4294967295u, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serial::BaudRateMatches(c.requested, c.reported), c.matches) << c.name;
}

}  // namespace
