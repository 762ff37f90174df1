#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/PeerTransport.h"
#include "platform/vcom/PortTransport.h"
#include "platform/vcom/SerialTransport.h"

#include "platform/serial/PtyPair.h"
#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vcom::PeerLink;
using vcom::PeerTransport;
using vcom::Transport;
using vcom::TransportError;
using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;

constexpr int kLongWaitMs = 3000;

Bytes ReadSome(Transport& t, size_t max, int timeoutMs, TransportError* error = nullptr)
{
    Bytes buf(max);
    vcom::TransportRead got = t.Read(buf, timeoutMs);
    if (error)
        *error = got.error;
    buf.resize(got.count);
    return buf;
}

// Collects n bytes from a transport within the long wait.
Bytes ReadBytes(Transport& t, size_t n)
{
    Bytes all;
    auto until = SteadyClock::now() + std::chrono::milliseconds(kLongWaitMs);
    while (all.size() < n && SteadyClock::now() < until) {
        Bytes part = ReadSome(t, n - all.size(), 100);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// ---------------------------------------------------------------- serial

class SerialTransportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pty_.Open(), serial::SerialError::Ok); }

    serial::PtyPair pty_;
};

TEST_F(SerialTransportTest, CarriesBytesBothWays)
{
    vcom::SerialTransport transport(pty_.SlavePath());
    EXPECT_EQ(transport.Baud(), 0u);
    ASSERT_EQ(transport.Open(115200, {}), TransportError::Ok) << transport.LastErrorText();
    EXPECT_TRUE(transport.IsOpen());
    EXPECT_EQ(transport.Baud(), 115200u);
    EXPECT_EQ(transport.Describe(), pty_.SlavePath());

    const Bytes request = {0xA5, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00};
    ASSERT_EQ(transport.Write(request, kLongWaitMs), TransportError::Ok);
    Bytes got(request.size());
    ASSERT_TRUE(pty_.ReadExactly(got.data(), got.size(), kLongWaitMs).Ok());
    EXPECT_EQ(got, request);

    Bytes answer(300);
    for (size_t i = 0; i < answer.size(); ++i)
        answer[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(pty_.Write(answer.data(), answer.size(), kLongWaitMs) == serial::SerialError::Ok);
    EXPECT_EQ(ReadBytes(transport, answer.size()), answer);

    EXPECT_EQ(transport.SetBaud(9600), TransportError::Ok);
    EXPECT_EQ(transport.Baud(), 9600u);
    transport.Close();
    transport.Close();
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_EQ(transport.Write(request, 100), TransportError::NotOpen);
}

TEST_F(SerialTransportTest, ReadWaitsOnlyItsTimeOutAndFlushDropsWhatCame)
{
    vcom::SerialTransport transport(pty_.SlavePath());
    ASSERT_EQ(transport.Open(38400, {}), TransportError::Ok);
    auto start = SteadyClock::now();
    TransportError error = TransportError::Ok;
    EXPECT_TRUE(ReadSome(transport, 16, 120, &error).empty());
    EXPECT_EQ(error, TransportError::Timeout);
    EXPECT_GE(SteadyClock::now() - start, 100ms);

    const uint8_t stale[] = {1, 2, 3};
    ASSERT_EQ(pty_.Write(stale, sizeof stale, kLongWaitMs), serial::SerialError::Ok);
    // Let the bytes reach the slave's input before flushing.
    uint8_t none = 0;
    EXPECT_EQ(pty_.Read(&none, 1, 50).error, serial::SerialError::Timeout);
    EXPECT_EQ(transport.FlushInput(), TransportError::Ok);
    EXPECT_TRUE(ReadSome(transport, 16, 50).empty());
}

TEST_F(SerialTransportTest, HangUpIsClosed)
{
    vcom::SerialTransport transport(pty_.SlavePath());
    ASSERT_EQ(transport.Open(9600, {}), TransportError::Ok);
    pty_.CloseMaster();
    TransportError error = TransportError::Ok;
    ReadSome(transport, 4, kLongWaitMs, &error);
    EXPECT_EQ(error, TransportError::Closed);
    EXPECT_EQ(vcom::ResultCodeOfTransport(error), vcom::kPortLost);
    EXPECT_FALSE(transport.LastErrorText().empty());
}

TEST_F(SerialTransportTest, OpenFailuresBecomeTheirCodes)
{
    testsupport::TempDir dir;
    std::string plain = dir.Write("plain.txt", "x");
    vcom::SerialTransport holder(pty_.SlavePath());
    ASSERT_EQ(holder.Open(9600, {}), TransportError::Ok);

    struct Case {
        const char* name;
        std::string path;
        uint32_t baud;
        TransportError error;
        int code;
    };
    const Case cases[] = {
        {"no such device", dir / "ttyNothing", 9600, TransportError::NotFound, vcom::kPortNotFound},
        {"a plain file", plain, 9600, TransportError::NotSerialPort, vcom::kNotSerialPort},
        {"a folder", dir.Path(), 9600, TransportError::NotSerialPort, vcom::kNotSerialPort},
        {"a device that is no serial port", "/dev/null", 9600, TransportError::NotSerialPort, vcom::kNotSerialPort},
        {"a 2 MB path", "/dev/" + std::string(2 * 1024 * 1024, 't'), 9600, TransportError::PathTooLong,
         vcom::kPortPathTooLong},
        {"held by another link", pty_.SlavePath(), 9600, TransportError::Busy, vcom::kPortBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vcom::SerialTransport transport(c.path);
        EXPECT_EQ(transport.Open(c.baud, {}), c.error);
        EXPECT_EQ(vcom::ResultCodeOfTransport(c.error), c.code);
        EXPECT_FALSE(transport.IsOpen());
        EXPECT_NE(transport.LastErrorText().find(c.path), std::string::npos) << transport.LastErrorText();
    }
    holder.Close();
    vcom::SerialTransport zeroBaud(pty_.SlavePath());
    EXPECT_EQ(zeroBaud.Open(0, {}), TransportError::BadSettings);
}

// ------------------------------------------------------------------ peer

// Answers every write with its bytes reversed; records what it is told.
class MirrorPeer : public vcom::Peer {
public:
    void LineOpened(uint32_t baud, const serial::SerialSettings&, PeerLink&) override { events.push_back("open " + std::to_string(baud)); }
    void LineChanged(uint32_t baud) override { events.push_back("baud " + std::to_string(baud)); }
    void Received(std::span<const uint8_t> bytes, PeerLink& link) override
    {
        Bytes reversed(bytes.rbegin(), bytes.rend());
        if (delay.count() > 0)
            link.SendAt(reversed, SteadyClock::now() + delay);
        else
            link.Send(reversed);
        if (hangUpAfterAnswer)
            link.HangUp();
    }
    void LineClosed() override { events.push_back("closed"); }

    std::vector<std::string> events;
    std::chrono::milliseconds delay{0};
    bool hangUpAfterAnswer = false;
};

TEST(PeerTransport, PeerAnswersWhatTheClientWrites)
{
    auto peer = std::make_shared<MirrorPeer>();
    PeerTransport transport(peer, "sim:test");
    EXPECT_EQ(transport.Describe(), "sim:test");
    EXPECT_EQ(transport.Write(Bytes{1}, 100), TransportError::NotOpen);
    ASSERT_EQ(transport.Open(19200, {}), TransportError::Ok);
    ASSERT_EQ(transport.Write(Bytes{1, 2, 3}, 100), TransportError::Ok);
    // A small buffer takes the answer in pieces, in order.
    EXPECT_EQ(ReadSome(transport, 2, 100), (Bytes{3, 2}));
    EXPECT_EQ(ReadSome(transport, 8, 100), (Bytes{1}));
    EXPECT_EQ(transport.SetBaud(57600), TransportError::Ok);
    EXPECT_EQ(transport.Baud(), 57600u);
    transport.Close();
    transport.Close();
    EXPECT_EQ(peer->events, (std::vector<std::string>{"open 19200", "baud 57600", "closed"}));
    EXPECT_EQ(transport.Baud(), 0u);
}

TEST(PeerTransport, LateBytesArriveAtTheirTimeAndSurviveAFlush)
{
    auto peer = std::make_shared<MirrorPeer>();
    peer->delay = 150ms;
    PeerTransport transport(peer, "sim:slow");
    ASSERT_EQ(transport.Open(9600, {}), TransportError::Ok);
    ASSERT_EQ(transport.Write(Bytes{7, 8}, 100), TransportError::Ok);
    TransportError error = TransportError::Ok;
    EXPECT_TRUE(ReadSome(transport, 8, 30, &error).empty());
    EXPECT_EQ(error, TransportError::Timeout);
    // Not arrived yet, so a flush cannot drop it (as on a real line).
    EXPECT_EQ(transport.FlushInput(), TransportError::Ok);
    EXPECT_EQ(ReadSome(transport, 8, kLongWaitMs), (Bytes{8, 7}));

    // Arrived bytes are dropped by a flush.
    peer->delay = 0ms;
    ASSERT_EQ(transport.Write(Bytes{9}, 100), TransportError::Ok);
    EXPECT_EQ(transport.FlushInput(), TransportError::Ok);
    EXPECT_TRUE(ReadSome(transport, 8, 20).empty());
}

TEST(PeerTransport, HangUpDeliversWhatWasSentThenClosed)
{
    auto peer = std::make_shared<MirrorPeer>();
    peer->hangUpAfterAnswer = true;
    PeerTransport transport(peer, "sim:gone");
    ASSERT_EQ(transport.Open(9600, {}), TransportError::Ok);
    ASSERT_EQ(transport.Write(Bytes{4, 5}, 100), TransportError::Ok);
    EXPECT_EQ(ReadSome(transport, 8, 100), (Bytes{5, 4}));
    TransportError error = TransportError::Ok;
    ReadSome(transport, 8, kLongWaitMs, &error);
    EXPECT_EQ(error, TransportError::Closed);
    EXPECT_EQ(transport.Write(Bytes{1}, 100), TransportError::Closed);
    // Opening again gives a fresh line.
    peer->hangUpAfterAnswer = false;
    ASSERT_EQ(transport.Open(9600, {}), TransportError::Ok);
    ASSERT_EQ(transport.Write(Bytes{6}, 100), TransportError::Ok);
    EXPECT_EQ(ReadSome(transport, 8, 100), (Bytes{6}));
}

// ------------------------------------------------------------ port map

class PortTransportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pty_.Open(), serial::SerialError::Ok); }
    void TearDown() override { vcom::SetSimulatorPeerFactory({}); }

    serial::PtyPair pty_;
};

TEST_F(PortTransportTest, PortNumbersBecomeTheirTransports)
{
    win::PortMap map;
    ASSERT_TRUE(map.Set(1, pty_.SlavePath()));
    ASSERT_TRUE(map.Set(3, "sim:kel"));
    ASSERT_TRUE(map.Set(4, "sim:nosuch"));

    // Without a simulator, a sim: port is not found and says why.
    vcom::PortTransport none = vcom::TransportForPort(3, map);
    EXPECT_EQ(none.code, vcom::kPortNotFound);
    EXPECT_EQ(none.transport, nullptr);
    EXPECT_NE(none.reason.find("sim:kel"), std::string::npos) << none.reason;

    auto peer = std::make_shared<MirrorPeer>();
    vcom::SetSimulatorPeerFactory([peer](const std::string& profile) -> std::shared_ptr<vcom::Peer> {
        return profile == "kel" ? peer : nullptr;
    });

    vcom::PortTransport serialPort = vcom::TransportForPort(1, map);
    ASSERT_EQ(serialPort.code, vcom::kOk);
    ASSERT_NE(serialPort.transport, nullptr);
    EXPECT_EQ(serialPort.transport->Describe(), pty_.SlavePath());
    EXPECT_EQ(serialPort.transport->Open(9600, {}), TransportError::Ok);

    vcom::PortTransport simPort = vcom::TransportForPort(3, map);
    ASSERT_EQ(simPort.code, vcom::kOk);
    EXPECT_EQ(simPort.transport->Describe(), "sim:kel");
    ASSERT_EQ(simPort.transport->Open(9600, {}), TransportError::Ok);
    ASSERT_EQ(simPort.transport->Write(Bytes{1, 2}, 100), TransportError::Ok);
    EXPECT_EQ(ReadSome(*simPort.transport, 4, 100), (Bytes{2, 1}));

    vcom::PortTransport unknownProfile = vcom::TransportForPort(4, map);
    EXPECT_EQ(unknownProfile.code, vcom::kPortNotFound);
    EXPECT_NE(unknownProfile.reason.find("sim:nosuch"), std::string::npos);

    // Outside the default rule and unmapped: no device at all.
    vcom::PortTransport unmapped = vcom::TransportForPort(99, map);
    EXPECT_EQ(unmapped.code, vcom::kPortNotFound);
    EXPECT_NE(unmapped.reason.find("COM99"), std::string::npos);
}

TEST_F(PortTransportTest, TheProgramFoldersMapIsRead)
{
    testsupport::TempDir home;
    win::SetProgramFolder(home.Path());
    home.Write("Config/ports.ini", "[PORTS]\r\n2=" + pty_.SlavePath() + "\r\n");
    vcom::PortTransport port = vcom::TransportForPort(2);
    win::SetProgramFolder("");
    ASSERT_EQ(port.code, vcom::kOk);
    EXPECT_EQ(port.transport->Describe(), pty_.SlavePath());
}

}  // namespace
