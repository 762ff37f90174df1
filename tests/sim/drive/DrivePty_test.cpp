// The drive on a pseudo-terminal, reached as a serial port: the library's
// client through its serial transport, the line hung up by a fault, and the
// tarvik-drivesim program itself.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeClient.h"
#include "platform/vcom/SerialTransport.h"
#include "sim/drive/DrivePtyServer.h"
#include "tests/sim/drive/SimTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vcom;

namespace {

namespace fs = std::filesystem;

TEST(DrivePty, AnswersAtTheRateTheClientSet)
{
    drivesim::DrivePtyServer server;
    ASSERT_EQ(server.Start(simtest::Simulator(simtest::Profile("kel-axis"))), serial::SerialError::Ok);
    SerialTransport transport(server.PortPath());
    ASSERT_EQ(transport.Open(9600, {}), TransportError::Ok);
    native::NativeClient client(transport, 0);
    std::string value;
    EXPECT_EQ(client.ReadVar("GV2", value), kNoAnswer);
    ASSERT_EQ(transport.SetBaud(57600), TransportError::Ok);
    ASSERT_EQ(client.ReadVar("GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    std::vector<uint8_t> content;
    std::string taken;
    ASSERT_EQ(client.ReadFile("*.MOT", content, taken, {}), kOk);
    EXPECT_EQ(taken, "1.MOT");
}

// Forwards to a transport and counts the reads: each is one wake-up of the
// waiting client.
class CountingTransport : public Transport {
public:
    explicit CountingTransport(Transport& inner) : inner_(inner) {}
    TransportError Open(uint32_t baud, const serial::SerialSettings& s) override { return inner_.Open(baud, s); }
    void Close() override { inner_.Close(); }
    bool IsOpen() const override { return inner_.IsOpen(); }
    TransportError SetBaud(uint32_t baud) override { return inner_.SetBaud(baud); }
    uint32_t Baud() const override { return inner_.Baud(); }
    TransportError Write(std::span<const uint8_t> bytes, int timeoutMs) override { return inner_.Write(bytes, timeoutMs); }
    TransportRead Read(std::span<uint8_t> buffer, int timeoutMs) override
    {
        ++reads;
        return inner_.Read(buffer, timeoutMs);
    }
    TransportError FlushInput() override { return inner_.FlushInput(); }
    std::string Describe() const override { return inner_.Describe(); }
    std::string LastErrorText() const override { return inner_.LastErrorText(); }

    int reads = 0;

private:
    Transport& inner_;
};

TEST(DrivePty, NeitherAnIdleServerNorAnUnansweredClientWakesAtAFixedRate)
{
    using Clock = std::chrono::steady_clock;
    constexpr double kMaxWakeUpsPerSecond = 50;
    drivesim::DrivePtyServer server;
    ASSERT_EQ(server.Start(simtest::Simulator(simtest::Profile("kel-axis"))), serial::SerialError::Ok);
    SerialTransport device(server.PortPath());
    CountingTransport transport(device);
    ASSERT_EQ(transport.Open(9600, {}), TransportError::Ok);  // a rate the drive does not hear

    // Serving nothing, with a client on the line.
    const uint64_t before = server.WakeUps();
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LE(double(server.WakeUps() - before), kMaxWakeUpsPerSecond * seconds);

    // A read never answered: each attempt waits in one read for its deadline.
    native::NativeClient client(transport, 0);
    std::string value;
    start = Clock::now();
    EXPECT_EQ(client.ReadVar("GV2", value), kNoAnswer);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LE(transport.reads, 2 * kAttempts);
    EXPECT_LE(double(transport.reads), kMaxWakeUpsPerSecond * seconds);
}

TEST(DrivePty, ARequestCutShortIsLookedAtOnceAfterItsStall)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        const char* profile;
        int protocol;
        std::vector<uint8_t> cut;  // the start of a request, then silence
    };
    const Case cases[] = {
        {"native", "kel-axis", drivesim::kProtocolNative, {0xA5, 0x00, 0x01, 0x07, 0x00}},
        {"Modbus RTU", "pux-modbus", drivesim::kProtocolModbusRtu, {0x01, 0x03, 0x00}},
        // Silence never ends an ASCII frame: it stays held until its next character.
        {"Modbus ASCII", "pux-modbus", drivesim::kProtocolModbusAscii, {':', '0', '1', '0'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drivesim::DriveProfile profile = simtest::Profile(c.profile);
        profile.protocol = c.protocol;
        profile.bauds = {57600};
        drivesim::DrivePtyServer server;
        ASSERT_EQ(server.Start(simtest::Simulator(profile)), serial::SerialError::Ok);
        SerialTransport transport(server.PortPath());
        ASSERT_EQ(transport.Open(57600, {}), TransportError::Ok);
        ASSERT_EQ(transport.Write(c.cut, 1000), TransportError::Ok);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * vcom::kStalledFrameMs));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The bytes, the stall, and nothing more.
        EXPECT_LE(double(server.WakeUps()), 5 + 50 * seconds);
    }
}

TEST(DrivePty, PacedAnswersReachTheClient)
{
    drivesim::DriveProfile profile = simtest::Profile("pux");
    profile.bauds = {115200};
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(profile);
    sim->SetPacing(true);
    drivesim::DrivePtyServer server;
    ASSERT_EQ(server.Start(sim), serial::SerialError::Ok);
    SerialTransport transport(server.PortPath());
    ASSERT_EQ(transport.Open(115200, {}), TransportError::Ok);
    native::NativeClient client(transport, 2);
    std::vector<uint8_t> content;
    std::string taken;
    EXPECT_EQ(client.ReadFile("1.PAR", content, taken, {}), kOk);
    EXPECT_GT(content.size(), 1000u);
}

// The drive hangs up in the middle of a transfer: the client sees the line
// lost, the server opens a new port and says where.
TEST(DrivePty, AHungUpLineComesBackOnANewPort)
{
    drivesim::DriveProfile profile = simtest::Profile("pux");
    profile.faults.dropLinkAfterChunks = 1;
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(profile);
    drivesim::DrivePtyServer server;
    std::mutex mutex;
    std::string reported;
    server.SetPortChanged([&](const std::string& path) {
        std::lock_guard lock(mutex);
        reported = path;
    });
    ASSERT_EQ(server.Start(sim), serial::SerialError::Ok);
    {
        SerialTransport transport(server.PortPath());
        ASSERT_EQ(transport.Open(19200, {}), TransportError::Ok);
        native::NativeClient client(transport, 2);
        std::vector<uint8_t> content;
        std::string taken;
        EXPECT_EQ(client.ReadFile("1.PAR", content, taken, {}), kPortLost);
    }
    std::string path;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        std::lock_guard lock(mutex);
        path = reported;
        return server.HangUps() > 0 && !path.empty();
    }));
    EXPECT_EQ(path, server.PortPath());
    SerialTransport transport(path);
    ASSERT_EQ(transport.Open(19200, {}), TransportError::Ok);
    native::NativeClient client(transport, 2);
    std::vector<uint8_t> content;
    std::string taken;
    EXPECT_EQ(client.ReadFile("1.PAR", content, taken, {}), kOk) << "the fault fires once";
}

TEST(DrivesimProgram, ServesOnItsLinkAndEndsCleanlyOnSigterm)
{
    std::string program = simtest::DrivesimProgram();
    if (program.empty())
        GTEST_SKIP() << "tarvik-drivesim is not built beside the tests";
    testsupport::TempDir dir;
    const std::string link = dir / "drive.link";
    const std::string log = dir / "out.txt";
    bool linked = false;
    pid_t child = simtest::StartDrivesim(program, simtest::ProfilePath("kel-axis"), link, log, {"--verbose"}, &linked);
    ASSERT_GT(child, 0);
    std::error_code ec;
    ASSERT_TRUE(linked);
    {
        SerialTransport transport(link);
        ASSERT_EQ(transport.Open(57600, {}), TransportError::Ok);
        native::NativeClient client(transport, 1);
        std::string value;
        EXPECT_EQ(client.ReadVar("GV9", value), kOk);
        EXPECT_EQ(value, "KEL-S0-3-15");
    }
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(link, ec) || fs::is_symlink(link, ec)) << "the link is removed";
    const std::string text = simtest::ReadWholeFile(log);
    EXPECT_NE(text.find("read GV9 = \"KEL-S0-3-15\" -> done"), std::string::npos) << text;
    EXPECT_NE(text.find("stopped"), std::string::npos) << text;
}

// The program's exit code for args, or -1 when it still ran after three
// seconds (it is killed then).
int ExitCode(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0)
        return -2;
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (testsupport::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }))
        return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

TEST(DrivesimProgram, RefusesBadArgumentsAndProfiles)
{
    std::string program = simtest::DrivesimProgram();
    if (program.empty())
        GTEST_SKIP() << "tarvik-drivesim is not built beside the tests";
    testsupport::TempDir dir;
    std::string bad = dir.Write("bad.ini", "[Drive]\nFamily=NOPE\n");
    const std::string good = simtest::ProfilePath("kel-axis");
    const std::string data = testsupport::SourcePath("data");
    // What is at the link path and is no link of an earlier run stays.
    const std::string file = dir.Write("taken.txt", "not a port");
    const std::string folder = dir.MakeFolder("empty");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"--link", dir / "x"}, 2},
        {{"--profile", bad, "--link", dir / "x", "--fast"}, 2},
        {{"--profile", bad, "--link", dir / "x"}, 1},
        {{"--profile", simtest::ProfilePath("pux"), "--link", dir / "x", "--data", dir.Path()}, 1},
        {{"--profile", good, "--link", file, "--data", data}, 1},
        {{"--profile", good, "--link", folder, "--data", data}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() > 3 ? 3 : 1]);
        EXPECT_EQ(ExitCode(program, c.args), c.code);
    }
    EXPECT_EQ(dir.Read("taken.txt"), "not a port");
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
