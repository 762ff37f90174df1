#include "platform/pln/PLN.h"

#include "platform/serial/PtyPair.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <numeric>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using pln::PortSettings;
using serial::PtyPair;
using serial::SerialError;
using testsupport::TempDir;

// The port numbers the fixture's map names.
constexpr int kPort = 1;            // the peer's pseudo-terminal
constexpr int kSamePeer = 2;        // the same pseudo-terminal again
constexpr int kSimulator = 3;       // sim:kel
constexpr int kMissing = 4;         // a path with nothing behind it
constexpr int kPlainFile = 5;       // a file that is no terminal
constexpr int kLink = 7;            // a symlink in the program folder, as the boot simulator makes
constexpr int kUnmappedPort = 99;   // outside the default rule
constexpr int kDefaultOnly = 10;    // /dev/ttyUSB9 by the default rule

// Upper bound for a time-out beyond its deadline: 20 ms is what a time-out
// may overrun; the rest is slack for a loaded build machine.
constexpr long kTimeoutSlackMs = 100;
constexpr int kLongWaitMs = 30000;  // for things that should happen at once

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

double ElapsedMsExact(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

PortSettings Settings(int32_t baud, int32_t dataBits = 8, int32_t stopBits = 1, int32_t parity = 0)
{
    return PortSettings{baud, dataBits, stopBits, parity};
}

std::vector<uint8_t> AllByteValues()
{
    std::vector<uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class PlnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(peer_.Open(), SerialError::Ok);
        win::SetProgramFolder(home_.Path());
        home_.MakeFolder("TMP");
        ASSERT_EQ(::symlink(peer_.SlavePath().c_str(), (home_ / "TMP/boot.link").c_str()), 0);
        std::string plain = home_.Write("plain.txt", "x");
        WriteMap("1=" + peer_.SlavePath() + "\r\n" +
                 "2=" + peer_.SlavePath() + "\r\n" +
                 "3=sim:kel\r\n"
                 "4=/nonexistent/ttyTarvik\r\n"
                 "5=" + plain + "\r\n" +
                 "7=TMP\\boot.link\r\n");
    }

    void TearDown() override
    {
        for (int port = 0; port <= 100; ++port)
            PLN_ClosePort(port);
        win::SetProgramFolder("");
    }

    void WriteMap(const std::string& lines) { home_.Write("Config/ports.ini", "[PORTS]\r\n" + lines); }

    void OpenPeerPort(int32_t baud = 115200)
    {
        PortSettings s = Settings(baud);
        ASSERT_EQ(PLN_OpenPort(kPort, &s), 1) << PLN_GetLastErrorText(kPort);
    }

    // Collects n bytes through the wait-then-read pair the boot engine uses.
    std::vector<uint8_t> Receive(size_t n)
    {
        std::vector<uint8_t> got;
        while (got.size() < n) {
            int waited = PLN_WaitOneChar(kPort, kLongWaitMs);
            if (waited != pln::kDone) {
                ADD_FAILURE() << "wait gave " << win::FormatInt(waited) << " after " << win::FormatUnsigned(got.size());
                break;
            }
            uint8_t byte = 0;
            EXPECT_EQ(PLN_ReadOneChar(kPort, &byte), pln::kDone);
            got.push_back(byte);
        }
        return got;
    }

    TempDir home_;
    PtyPair peer_;
};

TEST_F(PlnTest, OpenAndCloseFollowThePort)
{
    EXPECT_EQ(PLN_IsPortOpen(kPort), 0);
    EXPECT_EQ(PLN_ClosePort(kPort), 0);
    OpenPeerPort(9600);
    EXPECT_EQ(PLN_IsPortOpen(kPort), 1);
    EXPECT_EQ(PLN_IsPortOpen(kSamePeer), 0);
    EXPECT_TRUE(PLN_GetLastErrorText(kPort).empty());
    EXPECT_EQ(PLN_ClosePort(kPort), 1);
    EXPECT_EQ(PLN_IsPortOpen(kPort), 0);
    // The boot engine closes twice on several paths.
    EXPECT_EQ(PLN_ClosePort(kPort), 0);
    // Closed means closed: the device is free for the next holder.
    PortSettings s = Settings(9600);
    EXPECT_EQ(PLN_OpenPort(kSamePeer, &s), 1) << PLN_GetLastErrorText(kSamePeer);
}

TEST_F(PlnTest, OpenRefusesWhatItCannotServe)
{
    struct Case {
        const char* name;
        int port;
        bool withSettings;
        PortSettings settings;
        std::string textPart;  // the reason the user reads
    };
    const Case cases[] = {
        {"port 0", 0, true, Settings(9600), "not a port number"},
        {"negative port", -3, true, Settings(9600), "not a port number"},
        {"port above range", 256, true, Settings(9600), "not a port number"},
        {"no settings", kPort, false, {}, "no serial settings"},
        {"baud 0", kPort, true, Settings(0), "baud rate 0"},
        {"negative baud", kPort, true, Settings(-9600), "baud rate -9600"},
        {"baud above the limit", kPort, true, Settings(256001), "baud rate 256001"},
        {"fast baud", kPort, true, Settings(1000000), "baud rate 1000000"},
        {"6 data bits", kPort, true, Settings(9600, 6), "data bits"},
        {"0 stop bits", kPort, true, Settings(9600, 8, 0), "data bits"},
        {"3 stop bits", kPort, true, Settings(9600, 8, 3), "data bits"},
        {"parity 5", kPort, true, Settings(9600, 8, 1, 5), "data bits"},
        {"negative parity", kPort, true, Settings(9600, 8, 1, -1), "data bits"},
        {"simulator", kSimulator, true, Settings(9600), "sim:kel"},
        {"missing device", kMissing, true, Settings(9600), "/nonexistent/ttyTarvik"},
        {"not a terminal", kPlainFile, true, Settings(9600), "not a serial device"},
        {"no device for the number", kUnmappedPort, true, Settings(9600), "Config/ports.ini"},
        {"default device missing", kDefaultOnly, true, Settings(9600), "/dev/ttyUSB9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PLN_OpenPort(c.port, c.withSettings ? &c.settings : nullptr), 0);
        EXPECT_EQ(PLN_IsPortOpen(c.port), 0);
        std::string text = PLN_GetLastErrorText(c.port);
        EXPECT_TRUE(Contains(text, c.textPart)) << text;
        EXPECT_TRUE(Contains(text, "COM" + win::FormatInt(c.port))) << text;
    }
}

TEST_F(PlnTest, RatesUpTo256000Open)
{
    for (int32_t baud : {300, 9600, 19200, 38400, 57600, 115200, 128000, 230400, 250000, 256000}) {
        SCOPED_TRACE(baud);
        PortSettings s = Settings(baud);
        EXPECT_EQ(PLN_OpenPort(kPort, &s), 1) << PLN_GetLastErrorText(kPort);
        EXPECT_EQ(PLN_ClosePort(kPort), 1);
    }
    PortSettings sevenEvenTwo = Settings(9600, 7, 2, 2);
    EXPECT_EQ(PLN_OpenPort(kPort, &sevenEvenTwo), 1) << PLN_GetLastErrorText(kPort);
}

TEST_F(PlnTest, OpenAgainAppliesNewSettingsAndFailureLeavesItClosed)
{
    OpenPeerPort(9600);
    OpenPeerPort(256000);
    EXPECT_EQ(PLN_IsPortOpen(kPort), 1);
    PortSettings bad = Settings(0);
    EXPECT_EQ(PLN_OpenPort(kPort, &bad), 0);
    EXPECT_EQ(PLN_IsPortOpen(kPort), 0);
}

TEST_F(PlnTest, OneDeviceServesOneHolder)
{
    OpenPeerPort();
    PortSettings s = Settings(115200);
    EXPECT_EQ(PLN_OpenPort(kSamePeer, &s), 0);
    EXPECT_TRUE(Contains(PLN_GetLastErrorText(kSamePeer), "in use")) << PLN_GetLastErrorText(kSamePeer);
    PLN_ClosePort(kPort);
    EXPECT_EQ(PLN_OpenPort(kSamePeer, &s), 1) << PLN_GetLastErrorText(kSamePeer);
}

TEST_F(PlnTest, MapIsReadAtEachOpenAndTakesProgramPaths)
{
    PortSettings s = Settings(9600);
    EXPECT_EQ(PLN_OpenPort(kLink, &s), 1) << PLN_GetLastErrorText(kLink);
    PLN_ClosePort(kLink);

    EXPECT_EQ(PLN_OpenPort(12, &s), 0);
    WriteMap("COM12=" + peer_.SlavePath() + "\r\n");
    EXPECT_EQ(PLN_OpenPort(12, &s), 1) << PLN_GetLastErrorText(12);
}

TEST_F(PlnTest, BytesTravelBothWays)
{
    OpenPeerPort();
    const std::vector<uint8_t> all = AllByteValues();

    ASSERT_EQ(PLN_SendMsg(kPort, all.data(), static_cast<int>(all.size())), pln::kDone);
    std::vector<uint8_t> atPeer(all.size());
    ASSERT_TRUE(peer_.ReadExactly(atPeer.data(), atPeer.size(), kLongWaitMs).Ok());
    EXPECT_EQ(atPeer, all);

    EXPECT_EQ(PLN_WriteOneChar(kPort, 0xA0), pln::kDone);
    uint8_t one = 0;
    ASSERT_TRUE(peer_.ReadExactly(&one, 1, kLongWaitMs).Ok());
    EXPECT_EQ(one, 0xA0);

    // Received in pieces, as a drive answers.
    ASSERT_EQ(peer_.Write(all.data(), 100, kLongWaitMs), SerialError::Ok);
    std::vector<uint8_t> first = Receive(50);
    ASSERT_EQ(peer_.Write(all.data() + 100, all.size() - 100, kLongWaitMs), SerialError::Ok);
    std::vector<uint8_t> rest = Receive(all.size() - 50);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, all);

    // Nothing more has come: no stale byte is left behind.
    uint8_t none = 0x55;
    EXPECT_EQ(PLN_ReadOneChar(kPort, &none), pln::kTimedOut);
    EXPECT_EQ(PLN_WaitOneChar(kPort, 10), pln::kTimedOut);

    // A large message, read by the peer as it comes.
    std::vector<uint8_t> big(64 * 1024);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7 + i / 256);
    std::vector<uint8_t> bigAtPeer(big.size());
    serial::ReadResult peerRead;
    std::thread reader([&] { peerRead = peer_.ReadExactly(bigAtPeer.data(), bigAtPeer.size(), 20000); });
    EXPECT_EQ(PLN_SendMsg(kPort, big.data(), static_cast<int>(big.size())), pln::kDone);
    reader.join();
    EXPECT_TRUE(peerRead.Ok());
    EXPECT_EQ(bigAtPeer, big);
}

// Each wait against a silent peer ends no earlier than its deadline and at
// most kTimeoutSlackMs after it.
TEST_F(PlnTest, WaitTimesOutOnTime)
{
    OpenPeerPort();
    double worstOverrun = 0;
    for (uint32_t waitMs : {1u, 20u, 100u, 250u, 500u, 1000u}) {
        SCOPED_TRACE(waitMs);
        Clock::time_point start = Clock::now();
        EXPECT_EQ(PLN_WaitOneChar(kPort, waitMs), pln::kTimedOut);
        double elapsed = ElapsedMsExact(start);
        EXPECT_GE(elapsed, static_cast<double>(waitMs));
        EXPECT_LE(elapsed, static_cast<double>(waitMs + kTimeoutSlackMs));
        worstOverrun = std::max(worstOverrun, elapsed - waitMs);
    }
    RecordProperty("worst_timeout_overrun_us", static_cast<int>(worstOverrun * 1000));
    std::cout << "worst time-out overrun: " << win::FormatDouble(worstOverrun, 4) << " ms\n";
    EXPECT_EQ(PLN_WaitOneChar(kPort, 0), pln::kTimedOut);
}

TEST_F(PlnTest, WaitEndsWhenAByteArrives)
{
    OpenPeerPort();
    std::thread drive([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const uint8_t answer = 0xA1;
        (void)peer_.Write(&answer, 1, kLongWaitMs);
    });
    Clock::time_point start = Clock::now();
    int waited = PLN_WaitOneChar(kPort, 60000);
    long elapsed = ElapsedMs(start);
    drive.join();
    EXPECT_EQ(waited, pln::kDone);
    EXPECT_GE(elapsed, 140);
    EXPECT_LT(elapsed, 30000) << "the wait ends with the byte, not at its deadline";
    uint8_t byte = 0;
    EXPECT_EQ(PLN_ReadOneChar(kPort, &byte), pln::kDone);
    EXPECT_EQ(byte, 0xA1);
}

TEST_F(PlnTest, PeerClosingIsALineFailure)
{
    OpenPeerPort();
    const uint8_t last[] = {'A', 'B'};
    ASSERT_EQ(peer_.Write(last, 2, kLongWaitMs), SerialError::Ok);
    // One write arrives whole: once its first byte is there, so is the second.
    ASSERT_EQ(PLN_WaitOneChar(kPort, kLongWaitMs), pln::kDone);
    peer_.CloseMaster();

    // What arrived before the hang-up is still delivered, then the failure.
    uint8_t byte = 0;
    EXPECT_EQ(PLN_ReadOneChar(kPort, &byte), pln::kDone);
    EXPECT_EQ(byte, 'A');
    EXPECT_EQ(PLN_WaitOneChar(kPort, kLongWaitMs), pln::kDone);
    EXPECT_EQ(PLN_ReadOneChar(kPort, &byte), pln::kDone);
    EXPECT_EQ(byte, 'B');

    Clock::time_point start = Clock::now();
    EXPECT_EQ(PLN_WaitOneChar(kPort, 60000), pln::kLineFailed);
    EXPECT_LT(ElapsedMs(start), 30000) << "a hang-up must not wait out the deadline";
    EXPECT_EQ(PLN_ReadOneChar(kPort, &byte), pln::kLineFailed);
    EXPECT_TRUE(Contains(PLN_GetLastErrorText(kPort), "disconnected")) << PLN_GetLastErrorText(kPort);
    EXPECT_EQ(PLN_SendMsg(kPort, last, 2), pln::kLineFailed);
    EXPECT_EQ(PLN_WriteOneChar(kPort, 'C'), pln::kLineFailed);

    EXPECT_EQ(PLN_IsPortOpen(kPort), 1);
    EXPECT_EQ(PLN_ClosePort(kPort), 1);
}

TEST_F(PlnTest, PeerClosingEndsAWaitInProgress)
{
    OpenPeerPort();
    std::thread unplug([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer_.CloseMaster();
    });
    Clock::time_point start = Clock::now();
    int waited = PLN_WaitOneChar(kPort, 60000);
    long elapsed = ElapsedMs(start);
    unplug.join();
    EXPECT_EQ(waited, pln::kLineFailed);
    EXPECT_LT(elapsed, 30000) << "the hang-up ends the wait, not its deadline";
}

TEST_F(PlnTest, StalledPeerCannotHangASend)
{
    OpenPeerPort(256000);
    // More than a pseudo-terminal holds unread (about 18 KiB).
    std::vector<uint8_t> bytes(32 * 1024, 0x5A);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(PLN_SendMsg(kPort, bytes.data(), static_cast<int>(bytes.size())), pln::kTimedOut);
    EXPECT_LT(ElapsedMs(start), 15000);
    EXPECT_TRUE(Contains(PLN_GetLastErrorText(kPort), "could not be sent")) << PLN_GetLastErrorText(kPort);
}

TEST_F(PlnTest, CallsOnClosedPortsAndBadArguments)
{
    uint8_t byte = 0;
    const uint8_t data[] = {1, 2, 3};
    EXPECT_EQ(PLN_WaitOneChar(kPort, 10), pln::kNotOpen);
    EXPECT_EQ(PLN_ReadOneChar(kPort, &byte), pln::kNotOpen);
    EXPECT_EQ(PLN_SendMsg(kPort, data, 3), pln::kNotOpen);
    EXPECT_EQ(PLN_WriteOneChar(kPort, 1), pln::kNotOpen);
    EXPECT_EQ(PLN_WaitOneChar(-1, 10), pln::kNotOpen);

    OpenPeerPort();
    EXPECT_EQ(PLN_ReadOneChar(kPort, nullptr), pln::kBadArgument);
    EXPECT_EQ(PLN_SendMsg(kPort, nullptr, 3), pln::kBadArgument);
    EXPECT_EQ(PLN_SendMsg(kPort, data, -1), pln::kBadArgument);
    EXPECT_EQ(PLN_SendMsg(kPort, nullptr, 0), pln::kDone);
    // Nothing was sent by any of them.
    EXPECT_EQ(peer_.WaitReadable(50), SerialError::Timeout);

    PLN_ClosePort(kPort);
    EXPECT_EQ(PLN_WaitOneChar(kPort, 10), pln::kNotOpen);
}

}  // namespace
