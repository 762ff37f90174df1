#include "platform/serial/PtyPair.h"

#include "platform/serial/SerialDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>

namespace {

using serial::PtyPair;
using serial::SerialDevice;
using serial::SerialError;

constexpr int kLongWaitMs = 3000;

TEST(PtyPair, ServesClientsThatCloseAndReopen)
{
    PtyPair pair;
    ASSERT_EQ(pair.Open(), SerialError::Ok);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SerialDevice client;
        ASSERT_EQ(client.Open(pair.SlavePath(), 9600 * (round + 1)), SerialError::Ok);
        const uint8_t request[] = {'?', static_cast<uint8_t>(round)};
        ASSERT_EQ(client.Write(request, sizeof request, kLongWaitMs), SerialError::Ok);
        uint8_t got[2] = {};
        ASSERT_EQ(pair.ReadExactly(got, sizeof got, kLongWaitMs).error, SerialError::Ok);
        EXPECT_EQ(got[1], round);
        ASSERT_EQ(pair.Write(got, sizeof got, kLongWaitMs), SerialError::Ok);
        uint8_t answer[2] = {};
        EXPECT_EQ(client.ReadExactly(answer, sizeof answer, kLongWaitMs).error, SerialError::Ok);
        client.Close();
        // The client's close is no hang-up for the master: it waits for the next.
        uint8_t none = 0;
        EXPECT_EQ(pair.Read(&none, 1, 50).error, SerialError::Timeout);
    }
}

TEST(PtyPair, MasterReadHonoursTheDeadline)
{
    PtyPair pair;
    ASSERT_EQ(pair.Open(), SerialError::Ok);
    uint8_t buf[4];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pair.Read(buf, sizeof buf, 150).error, SerialError::Timeout);
    EXPECT_EQ(pair.WaitReadable(0), SerialError::Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
}

TEST(PtyPair, CloseEndsBothSidesAndIsSafeToRepeat)
{
    PtyPair pair;
    ASSERT_EQ(pair.Open(), SerialError::Ok);
    std::string slave = pair.SlavePath();
    struct stat st{};
    ASSERT_EQ(::stat(slave.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    pair.Close();
    pair.Close();
    EXPECT_FALSE(pair.IsOpen());
    EXPECT_EQ(pair.MasterHandle(), -1);
    EXPECT_TRUE(pair.SlavePath().empty());
    uint8_t b = 0;
    EXPECT_EQ(pair.Read(&b, 1, 0).error, SerialError::NotOpen);
    EXPECT_EQ(pair.Write(&b, 1, 0), SerialError::NotOpen);
    SerialDevice client;
    EXPECT_EQ(client.Open(slave, 9600), SerialError::NotFound);

    // The object can serve again.
    ASSERT_EQ(pair.Open(), SerialError::Ok);
    EXPECT_EQ(client.Open(pair.SlavePath(), 9600), SerialError::Ok);
}

}  // namespace
