// The drive's side of the native protocol, driven by the library's own
// client over an in-process line, and by hand-made frames where the client
// would never send them.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"
#include "platform/vcom/NativeClient.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace vcom;
using namespace vcom::native;

namespace {

struct NameCase {
    const char* name;
    int code;
    const char* value;
};

TEST(NativeServer, AnswersTheConnectRunAtItsRate)
{
    simtest::PeerLine line(simtest::Simulator(simtest::Profile("kel-axis")), 57600);
    NativeClient client(*line.transport, 0);
    const NameCase cases[] = {
        {"GV2", kOk, "V06.02 AXIS"},
        {"GV9", kOk, "KEL-S0-3-15"},
        {"GP5", kOk, "0602"},
        {"GV35", kOk, "LGC0000"},
        {"GV36", kRefusedName, ""},
        {"RV7", kOk, "KEL-S0 power stage 15 A, resolver feedback"},
        {"GV8", kOk, "1"},
        {"GV7", kOk, "0"},
        {"%V99", kRefusedName, ""},
    };
    for (const NameCase& c : cases) {
        std::string value;
        EXPECT_EQ(client.ReadVar(c.name, value), c.code) << c.name;
        if (c.code == kOk) {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
    EXPECT_EQ(client.WriteVar("PP76", "300"), kRefusedValue);
    EXPECT_EQ(client.WriteVar("PP76", "194"), kOk);
    EXPECT_EQ(client.WriteVar("GC1", "3"), kOk);
    EXPECT_EQ(client.WriteVar("DC1", "3"), kDriveBusy) << "a command is running";
    std::string status;
    EXPECT_EQ(client.ReadVar("GC1", status), kOk);
    EXPECT_EQ(status, "4");
}

// A drive set to another rate hears noise: every request ends without an
// answer until the scan reaches its rate.
TEST(NativeServer, SilentAtRatesItDoesNotAnswerAt)
{
    simtest::PeerLine line(simtest::Simulator(simtest::Profile("kel-axis")), 9600);
    NativeClient client(*line.transport, 0);
    for (uint32_t baud : {9600u, 19200u, 38400u, 57600u}) {
        ASSERT_EQ(line.transport->SetBaud(baud), TransportError::Ok);
        std::string value;
        EXPECT_EQ(client.ReadVar("GV2", value), baud == 57600 ? kOk : kNoAnswer) << baud;
    }
    EXPECT_GT(line.sim->Counters().deafBytes, 0u);
}

// The log shows no access code, nor a byte that a terminal would act on.
TEST(NativeServer, TheLogMasksCodesAndEscapesBytes)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("kel-axis"));
    std::vector<std::string> lines;
    sim->SetLog([&](const std::string& line) { lines.push_back(line); });
    simtest::PeerLine line(sim, 57600);
    NativeClient client(*line.transport, 0);
    const drivesim::DriveProfile& profile = sim->Profile();
    std::string value;
    EXPECT_EQ(client.WriteVar("GV7", profile.accessCodes[1]), kOk);
    EXPECT_EQ(client.ReadVar("GV7", value), kOk);
    EXPECT_EQ(client.ReadVar("GV8", value), kOk);
    client.WriteVar("GV8", "2");
    client.WriteVar("PP76", profile.accessCodes[3]);  // a code typed into another variable
    client.WriteVar("ZZ\x1B[2J", "a\x07\\b\xFF");
    ASSERT_GE(lines.size(), 6u);
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    for (size_t level = 1; level < profile.accessCodes.size(); ++level)
        EXPECT_EQ(all.find(profile.accessCodes[level]), std::string::npos) << all;
    for (const std::string& l : lines)
        for (char c : l)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << l;
    EXPECT_NE(all.find("write GV7 = (masked)"), std::string::npos) << all;
    EXPECT_NE(all.find("ZZ\\x1B[2J = \"a\\x07\\x5Cb\\xFF\""), std::string::npos) << all;
}

TEST(NativeServer, AnswersItsOwnNodeAndNodeZero)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux"));
    simtest::PeerLine line(sim, 19200);
    struct Case {
        uint8_t node;
        int code;
    };
    for (Case c : {Case{2, kOk}, Case{0, kOk}, Case{3, kNoAnswer}, Case{255, kNoAnswer}}) {
        NativeClient client(*line.transport, c.node);
        std::string value;
        EXPECT_EQ(client.ReadVar("GV2", value), c.code) << int(c.node);
    }
}

TEST(NativeServer, FileTransfersBothWays)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux"));
    simtest::PeerLine line(sim, 19200);
    NativeClient client(*line.transport, 2);

    std::vector<std::string> names;
    ASSERT_EQ(client.ListFiles("*.*", names), kOk);
    EXPECT_EQ(names, (std::vector<std::string>{"1.PAR", "1.BEX", "1.MCC", "1.CFG"}));

    std::vector<uint8_t> content;
    std::string taken;
    ASSERT_EQ(client.ReadFile("1.PAR", content, taken, {}), kOk);
    std::string table;
    sim->With([&](drivesim::DriveModel& model) { table = model.ParameterTableText(); });
    EXPECT_EQ(std::string(content.begin(), content.end()), table);

    // 64 KiB of every byte value, in whole chunks and a last part each way.
    std::vector<uint8_t> program(64 * 1024);
    std::mt19937 random(3);
    for (uint8_t& b : program)
        b = static_cast<uint8_t>(random());
    int writeCalls = 0;
    ASSERT_EQ(client.WriteFile("7.MCC", program,
                               [&](int done, int total) {
                                   ++writeCalls;
                                   EXPECT_EQ(total, 65536);
                                   EXPECT_EQ(done, std::min<int>(writeCalls * static_cast<int>(kChunkBytes), 65536));
                                   return 0;
                               }),
              kOk);
    const int chunks = static_cast<int>((65536 + kChunkBytes - 1) / kChunkBytes);
    EXPECT_EQ(writeCalls, chunks);
    int readCalls = 0;
    ASSERT_EQ(client.ReadFile("7.mcc", content, taken, [&](int, int) { return ++readCalls, 0; }), kOk);
    EXPECT_EQ(readCalls, chunks);
    EXPECT_EQ(taken, "7.MCC");
    EXPECT_EQ(content, program);

    EXPECT_EQ(client.ReadFile("*.CAM", content, taken, {}), kFileNotFound);
    EXPECT_EQ(client.WriteFile("1.EXE", program, {}), kTransferFailed);
    // A stopped write leaves the drive's file as it was.
    std::vector<uint8_t> other(2000, 'x');
    EXPECT_EQ(client.WriteFile("7.MCC", other, [](int, int) { return 1; }), kTransferStopped);
    ASSERT_EQ(client.ReadFile("7.MCC", content, taken, {}), kOk);
    EXPECT_EQ(content, program);
}

TEST(NativeServer, DomainsInParts)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("kel-axis"));
    simtest::PeerLine line(sim, 57600);
    NativeClient client(*line.transport, 1);
    std::vector<uint8_t> data;
    uint32_t total = 0;
    ASSERT_EQ(client.ReadDomain("QV17", 65536, data, total), kOk);
    EXPECT_EQ(total, 4096u);
    std::vector<uint8_t> expected;
    sim->With([&](drivesim::DriveModel& model) { model.ReadDomain("QV17", expected); });
    EXPECT_EQ(data, expected);
    EXPECT_EQ(client.ReadDomain("GV2", 1024, data, total), kRefusedName);
}

// Requests the library would not send.
TEST(NativeServer, RequestsOutOfLayoutOrOrder)
{
    simtest::PeerLine line(simtest::Simulator(simtest::Profile("kel-axis")), 57600);
    NativeClient client(*line.transport, 0);
    struct Case {
        const char* what;
        Function function;
        Bytes payload;
        uint8_t status;
    };
    const Case cases[] = {
        {"unknown function", static_cast<Function>(0x7F), {}, 4},
        {"write without its NUL", Function::WriteVar, {'G', 'V', '7'}, 4},
        {"chunk without a transfer", Function::FileReadChunk, *FileReadChunkRequest(0, 16), 7},
        {"end without a transfer", Function::FileWriteEnd, FileWriteEndRequest(0), 7},
        {"a pattern to write", Function::FileWriteBegin, {0, 0, 0, 10, '*', '.', 'M', 'C', 'C'}, 6},
        {"a file too large", Function::FileWriteBegin, {0, 0x20, 0, 0, '2', '.', 'M', 'C', 'C'}, 6},
    };
    for (const Case& c : cases) {
        NativeClient::Exchange exchange = client.Transact(c.function, c.payload);
        ASSERT_EQ(exchange.code, kOk) << c.what;
        EXPECT_EQ(exchange.answer.status, c.status) << c.what;
        EXPECT_TRUE(exchange.answer.payload.empty()) << c.what;
    }
    // Chunks must come in order.
    ASSERT_EQ(client.Transact(Function::FileWriteBegin, *FileWriteBeginRequest("2.CFG", 10)).answer.status, 0);
    const uint8_t data[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(client.Transact(Function::FileWriteChunk, *FileWriteChunkRequest(5, data)).answer.status, 7);
    EXPECT_EQ(client.Transact(Function::FileWriteChunk, *FileWriteChunkRequest(0, data)).answer.status, 0);
    // The size announced is wrong at the end: the drive keeps nothing.
    EXPECT_EQ(client.Transact(Function::FileWriteEnd, FileWriteEndRequest(0)).answer.status, 6);
    std::vector<std::string> names;
    ASSERT_EQ(client.ListFiles("2.CFG", names), kOk);
    EXPECT_TRUE(names.empty());
}

Bytes RequestFrame(uint8_t node, Function function, uint8_t sequence, const Bytes& payload)
{
    Frame frame;
    frame.kind = FrameKind::Request;
    frame.node = node;
    frame.function = static_cast<uint8_t>(function);
    frame.sequence = sequence;
    frame.payload = payload;
    return EncodeFrame(frame);
}

std::optional<Frame> AnswerOf(const std::vector<drivesim::Outgoing>& out)
{
    FrameDecoder decoder(FrameKind::Answer);
    for (const drivesim::Outgoing& o : out)
        decoder.Feed(o.bytes);
    return decoder.Take();
}

// A retry carries the request unchanged; the drive answers it from memory
// and runs nothing twice.
TEST(NativeServer, ARepeatedRequestGetsTheSameAnswer)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("kel-axis"));
    std::unique_ptr<drivesim::DriveLine> line = sim->OpenLine();
    const drivesim::LineSettings at57600{57600, serial::SerialSettings{}};
    auto now = std::chrono::steady_clock::now();
    Bytes start = RequestFrame(1, Function::WriteVar, 5, *WriteVarRequest("GC1", "3"));
    std::optional<Frame> first = AnswerOf(line->Receive(start, at57600, now));
    std::optional<Frame> again = AnswerOf(line->Receive(start, at57600, now + std::chrono::milliseconds(200)));
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->status, 0);
    EXPECT_EQ(*again, *first);
    Bytes newRequest = RequestFrame(1, Function::WriteVar, 6, *WriteVarRequest("GC1", "3"));
    std::optional<Frame> busy = AnswerOf(line->Receive(newRequest, at57600, now + std::chrono::milliseconds(400)));
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, static_cast<uint8_t>(DriveStatus::NotNow));
    EXPECT_EQ(busy->node, 1);
}

TEST(NativeServer, FindsRequestsInNoiseAndSurvivesRandomBytes)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("kel-axis"));
    std::unique_ptr<drivesim::DriveLine> line = sim->OpenLine();
    const drivesim::LineSettings at57600{57600, std::nullopt};
    auto now = std::chrono::steady_clock::now();
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        Bytes noise(random() % 300);
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(random());
        now += std::chrono::milliseconds(10);
        line->Receive(noise, at57600, now);
    }
    // A stray start byte before a request hides it until the line goes
    // quiet; then the request is found and answered.
    now += std::chrono::milliseconds(10);
    Bytes bytes = {0xA5, 0x13, 0x00};
    Bytes request = RequestFrame(0, Function::ReadVar, 9, *ReadVarRequest("GV2"));
    bytes.insert(bytes.end(), request.begin(), request.end());
    std::vector<drivesim::Outgoing> out = line->Receive(bytes, at57600, now);
    EXPECT_TRUE(out.empty());
    out = line->Quiet(at57600, now + std::chrono::milliseconds(vcom::kStalledFrameMs - 1));
    EXPECT_TRUE(out.empty()) << "a pause shorter than a stall is no end of the stray frame";
    out = line->Quiet(at57600, now + std::chrono::milliseconds(vcom::kStalledFrameMs));
    std::optional<Frame> answer = AnswerOf(out);
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::string(answer->payload.begin(), answer->payload.end()), "V06.02 AXIS");
}

}  // namespace
