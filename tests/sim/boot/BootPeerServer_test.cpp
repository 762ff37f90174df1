// The simulated boot program on a pseudo-terminal, driven by a plain serial
// device as the engine would open it: answers arrive, faults reach the line,
// a dropped link hangs the port up, and the port map names the server.
#include "sim/boot/BootPeerServer.h"

#include "platform/serial/SerialDevice.h"
#include "platform/win/ports.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace bootsim {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int kAnswerMs = 3000;

class BootPeerServerTest : public ::testing::Test {
protected:
    void Open(const BootPeerConfig& config = {})
    {
        ASSERT_EQ(server_.Start(config), serial::SerialError::Ok);
        ASSERT_EQ(port_.Open(server_.PortPath(), 115200), serial::SerialError::Ok);
    }
    void TearDown() override
    {
        port_.Close();
        server_.Stop();
    }

    // Sends the bytes and reads exactly n answer bytes.
    Bytes Exchange(const Bytes& send, size_t n, int timeoutMs = kAnswerMs)
    {
        EXPECT_EQ(port_.Write(send.data(), send.size(), kAnswerMs), serial::SerialError::Ok);
        Bytes answer(n);
        serial::ReadResult r = port_.ReadExactly(answer.data(), n, timeoutMs);
        answer.resize(r.count);
        return answer;
    }

    void BringUp()
    {
        ASSERT_THAT(Exchange({0x00}, 1), ElementsAre(0x5A));
        ASSERT_THAT(Exchange({'B'}, 1), ElementsAre(1));
        ASSERT_THAT(Exchange({'A'}, 1), ElementsAre('3'));
        ASSERT_THAT(Exchange({0xAA}, 1), ElementsAre(0x55));
        Bytes id = Exchange({0x00}, 21);
        ASSERT_EQ(id.size(), 21u);
        ASSERT_EQ(id.back(), 0xA0);
    }

    BootPeerServer server_;
    serial::SerialDevice port_;
};

TEST_F(BootPeerServerTest, AnswersOverThePseudoTerminal)
{
    BootPeerConfig config;
    config.loader1Bytes = 300;
    Open(config);
    ASSERT_THAT(Exchange({0x00}, 1), ElementsAre(0x5A));
    const Bytes loader(300, 'B');
    ASSERT_EQ(port_.Write(loader.data(), loader.size(), kAnswerMs), serial::SerialError::Ok);
    uint8_t byte = 0;
    EXPECT_EQ(port_.Read(&byte, 1, 200).error, serial::SerialError::Timeout) << "loader bytes get no answer";
    ASSERT_THAT(Exchange({'B'}, 1), ElementsAre(1));
    ASSERT_THAT(Exchange({'A'}, 1), ElementsAre('3'));
    ASSERT_THAT(Exchange({0xAA}, 1), ElementsAre(0x55));
    ASSERT_EQ(Exchange({0x00}, 21).size(), 21u);
    EXPECT_THAT(Exchange({0x12}, 5), ElementsAre(0x1A, 5, 0, 0, 4));

    BootPeer peer = server_.Snapshot();
    EXPECT_EQ(peer.Log().loader1.size(), 300u);
    EXPECT_EQ(peer.CurrentStage(), BootPeer::Stage::Commands);
    EXPECT_EQ(server_.BytesReceived(), 1u + 300 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(server_.BytesSent(), 1u + 1 + 1 + 1 + 21 + 5);
    EXPECT_DOUBLE_EQ(server_.LineSeconds(115200), double(306 + 30) * 10 / 115200);
}

TEST_F(BootPeerServerTest, PacedAnswersStillArriveWhole)
{
    Open();
    server_.SetPaceBaud(9600);
    BringUp();
    EXPECT_THAT(Exchange({0x2F, 0xA4}, 2), ElementsAre(0x11, 0x12));
}

TEST_F(BootPeerServerTest, ALateAnswerComesAfterItsDelay)
{
    Open();
    BringUp();
    ASSERT_TRUE(server_.Inject({Exchange::ProtocolQuery, Fault::Late, 0, 1, 400}));
    EXPECT_THAT(Exchange({0x12}, 5, 50), ::testing::IsEmpty()) << "not within 50 ms of a 400 ms delay";
    Bytes rest(5);
    EXPECT_EQ(port_.ReadExactly(rest.data(), rest.size(), kAnswerMs).count, 5u);
    EXPECT_THAT(rest, ElementsAre(0x1A, 5, 0, 0, 4));
}

TEST_F(BootPeerServerTest, ADroppedLinkHangsThePortUp)
{
    Open();
    BringUp();
    ASSERT_TRUE(server_.Inject({Exchange::SegmentRequest, Fault::DropLink}));
    ASSERT_EQ(port_.Write(Bytes{0x2B, 0x00}.data(), 2, kAnswerMs), serial::SerialError::Ok);
    uint8_t byte = 0;
    serial::ReadResult r = port_.Read(&byte, 1, kAnswerMs);
    EXPECT_EQ(r.error, serial::SerialError::Closed);
    EXPECT_TRUE(server_.LinkDropped());
}

TEST_F(BootPeerServerTest, ClosesASilentModuleFile)
{
    BootPeerConfig config;
    config.moduleIdleMs = 50;
    Open(config);
    BringUp();
    ASSERT_THAT(Exchange({0x12}, 5), ElementsAre(0x1A, 5, 0, 0, 4));
    ASSERT_THAT(Exchange({0x2B, 0xFF}, 2), ElementsAre(0x2C, 0xFF));
    // One line of a file without its end record, then silence: 0x11, and
    // the drive's own 0x12 once the PC is quiet.
    EXPECT_THAT(Exchange({':', 0x01, 0x00, 0x00, 0x00, 0x42, 0xBD}, 2), ElementsAre(0x11, 0x12));
    EXPECT_THAT(Exchange({0x16}, 1), ElementsAre(0x12));
    EXPECT_THAT(server_.Snapshot().Log().violations, ::testing::IsEmpty());
}

TEST_F(BootPeerServerTest, ThePortMapNamesTheServer)
{
    Open();
    testsupport::TempDir home;
    ASSERT_TRUE(server_.WritePortMap(home.Path(), 7));
    win::PortMap map = win::PortMap::LoadFrom(home / "Config/ports.ini");
    win::PortTarget target = map.Resolve(7);
    EXPECT_EQ(target.kind, win::PortKind::Device);
    EXPECT_EQ(target.device, server_.PortPath());
}

TEST_F(BootPeerServerTest, WithGivesThePeerUnderTheLock)
{
    Open();
    server_.With([](BootPeer& peer) { ASSERT_TRUE(peer.Memory().LoadFlash(0x100, {0xAB, 0xCD})); });
    BringUp();
    Bytes record = Exchange({0xAF, 0xA3, 0x00, 0x01, 0, 0, 0x02, 0x01, 0, 0}, 8);
    EXPECT_THAT(record, ElementsAreArray(Bytes{':', 0x02, 0x01, 0x00, 0x00, 0xAB, 0xCD, 0x85}));
    server_.Reset();
    EXPECT_EQ(server_.Snapshot().CurrentStage(), BootPeer::Stage::BootProgram);
}

}  // namespace
}  // namespace bootsim
