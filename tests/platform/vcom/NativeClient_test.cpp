// The native client's exchange against a small scripted drive behind an
// in-process transport: retries, time-outs, stale and foreign answers, drive
// statuses, chunked transfers with progress.
#include "platform/vcom/NativeClient.h"

#include "platform/vcom/Checksums.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/vcom/PeerTransport.h"
#include "platform/win/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vcom::native;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr uint32_t kBaud = 115200;

// A drive that knows a few variables, files and one domain, with faults a
// test switches on. It executes a request once and answers a repeat of it
// from memory, as the protocol asks of a drive.
class ScriptedDrive : public vcom::Peer {
public:
    // The faults, each counting down per answer it spoils.
    int loseAnswers = 0;       // executes, sends nothing
    int corruptAnswers = 0;    // sends the answer with a broken CRC
    int malformedAnswers = 0;  // sends a good frame with a payload cut to one byte
    bool staleAnswerFirst = false;   // an answer with the previous sequence comes first
    bool foreignAnswerFirst = false; // another node's answer comes first
    bool echoRequests = false;       // the line echoes the request (RS-485)
    uint32_t answersAtBaud = kBaud;  // other rates read as noise
    uint8_t node = 0;
    std::chrono::milliseconds answerDelay{0};

    std::map<std::string, std::string> vars{{"GV2", "V06.02 AXIS"}, {"GV7", "5817"}};
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<uint8_t> domain;
    std::optional<size_t> domainSizeAfterFirstPart;  // the domain changes its size mid-read
    std::map<std::string, int> executed;  // by name of variable written
    int requestsSeen = 0;
    std::vector<uint8_t> sequences;  // of the requests it took
    bool corruptStoredFileCrc = false;

    void LineOpened(uint32_t baud, const serial::SerialSettings&, vcom::PeerLink&) override { baud_ = baud; }
    void LineChanged(uint32_t baud) override { baud_ = baud; }
    void LineClosed() override {}

    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override
    {
        if (echoRequests)
            link.Send(bytes);
        if (baud_ != answersAtBaud)
            return;
        decoder_.Feed(bytes);
        while (std::optional<Frame> request = decoder_.Take()) {
            if (request->node != 0 && request->node != node)
                continue;
            ++requestsSeen;
            sequences.push_back(request->sequence);
            Frame answer;
            auto window = std::chrono::milliseconds(vcom::RepeatWindowMs(kMaxFrameBytes, baud_));
            if (last_ && last_->first.function == request->function && last_->first.sequence == request->sequence &&
                last_->first.payload == request->payload && SteadyClock::now() - lastAt_ < window) {
                answer = last_->second;
            } else {
                answer = Execute(*request);
                last_ = std::make_pair(*request, answer);
            }
            lastAt_ = SteadyClock::now();
            Send(answer, link);
        }
    }

private:
    void Send(Frame answer, vcom::PeerLink& link)
    {
        if (loseAnswers > 0) {
            --loseAnswers;
            return;
        }
        if (staleAnswerFirst) {
            Frame stale = answer;
            stale.sequence = static_cast<uint8_t>(answer.sequence - 1);
            stale.payload = {'s', 't', 'a', 'l', 'e'};
            link.Send(EncodeFrame(stale));
        }
        if (foreignAnswerFirst) {
            Frame foreign = answer;
            foreign.node = static_cast<uint8_t>(answer.node + 1);
            foreign.payload = {'f', 'o', 'r', 'e', 'i', 'g', 'n'};
            link.Send(EncodeFrame(foreign));
        }
        if (malformedAnswers > 0) {
            --malformedAnswers;
            answer.payload.resize(1);
        }
        std::vector<uint8_t> bytes = EncodeFrame(answer);
        if (corruptAnswers > 0) {
            --corruptAnswers;
            bytes.back() ^= 0x5A;
        }
        link.SendAt(bytes, SteadyClock::now() + answerDelay);
    }

    Frame Reply(const Frame& request, DriveStatus status, Bytes payload = {})
    {
        return Frame{FrameKind::Answer, node, request.function, request.sequence, static_cast<uint8_t>(status),
                     status == DriveStatus::Done ? std::move(payload) : Bytes{}};
    }

    Frame Execute(const Frame& frame)
    {
        std::optional<DriveRequest> r = ParseRequest(frame.function, frame.payload);
        if (!r)
            return Reply(frame, DriveStatus::BadRequest);
        switch (r->function) {
        case Function::ReadVar: {
            auto it = vars.find(r->name);
            if (it == vars.end())
                return Reply(frame, DriveStatus::UnknownName);
            return Reply(frame, DriveStatus::Done, *ReadVarAnswer(it->second));
        }
        case Function::WriteVar: {
            auto it = vars.find(r->name);
            if (it == vars.end())
                return Reply(frame, DriveStatus::UnknownName);
            if (r->value == "refuse")
                return Reply(frame, DriveStatus::ValueRefused);
            it->second = r->value;
            ++executed[r->name];
            return Reply(frame, DriveStatus::Done);
        }
        case Function::ReadDomain: {
            if (r->name != "OSC")
                return Reply(frame, DriveStatus::UnknownName);
            size_t from = std::min<size_t>(r->offset, domain.size());
            size_t n = std::min<size_t>(r->count, domain.size() - from);
            std::span<const uint8_t> part(domain.data() + from, n);
            Frame reply = Reply(frame, DriveStatus::Done, *ReadDomainAnswer(static_cast<uint32_t>(domain.size()), part));
            if (domainSizeAfterFirstPart)
                domain.resize(*std::exchange(domainSizeAfterFirstPart, std::nullopt));
            return reply;
        }
        case Function::FileList:
            return Reply(frame, DriveStatus::Done, FileListAnswer(Matches(r->name), r->firstIndex));
        case Function::FileReadBegin: {
            std::vector<std::string> found = Matches(r->name);
            if (found.empty())
                return Reply(frame, DriveStatus::NoSuchFile);
            reading_ = found.front();
            const std::vector<uint8_t>& content = files[reading_];
            uint16_t crc = vcom::Crc16(content);
            if (corruptStoredFileCrc)
                crc = static_cast<uint16_t>(crc ^ 1);
            return Reply(frame, DriveStatus::Done,
                         *FileReadBeginAnswer(static_cast<uint32_t>(content.size()), crc, reading_));
        }
        case Function::FileReadChunk: {
            if (reading_.empty())
                return Reply(frame, DriveStatus::OutOfOrder);
            const std::vector<uint8_t>& content = files[reading_];
            size_t from = std::min<size_t>(r->offset, content.size());
            size_t n = std::min<size_t>(r->count, content.size() - from);
            return Reply(frame, DriveStatus::Done, *FileReadChunkAnswer(std::span(content).subspan(from, n)));
        }
        case Function::FileWriteBegin:
            writing_ = r->name;
            writeSize_ = r->size;
            incoming_.clear();
            return Reply(frame, DriveStatus::Done);
        case Function::FileWriteChunk:
            if (writing_.empty() || r->offset != incoming_.size())
                return Reply(frame, DriveStatus::OutOfOrder);
            incoming_.insert(incoming_.end(), r->data.begin(), r->data.end());
            return Reply(frame, DriveStatus::Done);
        case Function::FileWriteEnd:
            if (writing_.empty() || incoming_.size() != writeSize_ || vcom::Crc16(incoming_) != r->crc)
                return Reply(frame, DriveStatus::FileRefused);
            files[writing_] = incoming_;
            writing_.clear();
            return Reply(frame, DriveStatus::Done);
        case Function::FileClose:
            ++closes;
            reading_.clear();
            writing_.clear();
            incoming_.clear();
            return Reply(frame, DriveStatus::Done);
        }
        return Reply(frame, DriveStatus::BadRequest);
    }

    std::vector<std::string> Matches(const std::string& pattern)
    {
        std::vector<std::string> found;
        for (const auto& [name, content] : files) {
            bool ext = pattern.size() > 1 && pattern[0] == '*';
            if (ext ? win::EqualNoCase(name.substr(name.size() - std::min(name.size(), pattern.size() - 1)), pattern.substr(1))
                    : win::EqualNoCase(name, pattern))
                found.push_back(name);
        }
        return found;
    }

    FrameDecoder decoder_{FrameKind::Request};
    std::optional<std::pair<Frame, Frame>> last_;
    SteadyClock::time_point lastAt_{};
    uint32_t baud_ = 0;
    std::string reading_;
    std::string writing_;
    uint32_t writeSize_ = 0;
    std::vector<uint8_t> incoming_;

public:
    int closes = 0;
};

class NativeClientTest : public ::testing::Test {
protected:
    void Open(uint8_t clientNode = 0, uint32_t baud = kBaud)
    {
        ASSERT_EQ(transport_.Open(baud, {}), vcom::TransportError::Ok);
        client_ = std::make_unique<NativeClient>(transport_, clientNode);
    }

    std::shared_ptr<ScriptedDrive> drive_ = std::make_shared<ScriptedDrive>();
    vcom::PeerTransport transport_{drive_, "sim:scripted"};
    std::unique_ptr<NativeClient> client_;
};

TEST_F(NativeClientTest, ReadsAndWritesVariables)
{
    Open();
    std::string value;
    EXPECT_EQ(client_->ReadVar("GV2", value), vcom::kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(client_->WriteVar("GV7", "3961"), vcom::kOk);
    EXPECT_EQ(client_->ReadVar("GV7", value), vcom::kOk);
    EXPECT_EQ(value, "3961");
    EXPECT_EQ(client_->Stats().sends, 3u);
}

TEST_F(NativeClientTest, DriveStatusesAndBadArgumentsGiveTheirCodesWithoutRetry)
{
    Open();
    struct Case {
        const char* name;
        std::function<int(NativeClient&)> call;
        int code;
        int sends;  // frames on the line
    };
    const Case cases[] = {
        {"unknown name", [](NativeClient& c) { std::string v; return c.ReadVar("GV9", v); }, vcom::kRefusedName, 1},
        {"refused value", [](NativeClient& c) { return c.WriteVar("GV7", "refuse"); }, vcom::kRefusedValue, 1},
        {"empty name", [](NativeClient& c) { std::string v; return c.ReadVar("", v); }, vcom::kBadArgument, 0},
        {"value too long", [](NativeClient& c) { return c.WriteVar("GV7", std::string(kMaxValueBytes + 1, '1')); },
         vcom::kRefusedValue, 0},
        {"no such file", [](NativeClient& c) { std::vector<uint8_t> d; std::string n; return c.ReadFile("*.MOT", d, n, {}); },
         vcom::kFileNotFound, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = client_->Stats().sends;
        EXPECT_EQ(c.call(*client_), c.code);
        EXPECT_EQ(client_->Stats().sends - before, static_cast<size_t>(c.sends));
    }
}

TEST_F(NativeClientTest, LostOrDamagedAnswersAreRetriedWithoutRepeatingTheWrite)
{
    struct Case {
        const char* name;
        int lose, corrupt, malformed;
        int code;
        size_t sends;
    };
    const Case cases[] = {
        {"first answer lost", 1, 0, 0, vcom::kOk, 2},
        {"two answers lost", 2, 0, 0, vcom::kOk, 3},
        {"first answer damaged", 0, 1, 0, vcom::kOk, 2},
        {"lost then damaged", 1, 1, 0, vcom::kOk, 3},
        {"every answer lost", 3, 0, 0, vcom::kNoAnswer, 3},
        {"every answer damaged", 0, 3, 0, vcom::kBadFrame, 3},
        {"lost, lost, damaged", 2, 1, 0, vcom::kBadFrame, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive_->executed.clear();
        drive_->loseAnswers = c.lose;
        drive_->corruptAnswers = c.corrupt;
        Open();
        EXPECT_EQ(client_->WriteVar("GV7", "7048"), c.code);
        EXPECT_EQ(client_->Stats().sends, c.sends);
        // However often it was sent, the drive executed it once.
        EXPECT_EQ(drive_->executed["GV7"], 1);
        drive_->loseAnswers = drive_->corruptAnswers = 0;
    }
}

TEST_F(NativeClientTest, MalformedAnswerIsRetriedAtOnce)
{
    drive_->malformedAnswers = 1;
    drive_->files["1.PAR"] = {'P', 'P', '1'};
    Open();
    std::vector<uint8_t> content;
    std::string name;
    EXPECT_EQ(client_->ReadFile("1.PAR", content, name, {}), vcom::kOk);
    EXPECT_EQ(content, (std::vector<uint8_t>{'P', 'P', '1'}));

    drive_->malformedAnswers = 3;
    EXPECT_EQ(client_->ReadFile("1.PAR", content, name, {}), vcom::kBadFrame);
}

TEST_F(NativeClientTest, AnswersNotForTheRequestAreSkipped)
{
    drive_->staleAnswerFirst = true;
    drive_->foreignAnswerFirst = true;
    drive_->echoRequests = true;
    drive_->node = 4;
    Open(4);
    std::string value;
    EXPECT_EQ(client_->ReadVar("GV2", value), vcom::kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(client_->Stats().sends, 1u);
    EXPECT_EQ(client_->Stats().skippedAnswers, 2u);
}

TEST_F(NativeClientTest, SilenceIsNoAnswerAtEveryAttempt)
{
    struct Case {
        const char* name;
        uint8_t clientNode;
        uint32_t baud;
    };
    // The drive is node 2 at 115200.
    const Case cases[] = {
        {"another baud rate", 0, 57600},
        {"another node", 3, kBaud},
    };
    drive_->node = 2;
    drive_->echoRequests = true;  // its own echo is no answer either
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.clientNode, c.baud);
        std::string value;
        EXPECT_EQ(client_->ReadVar("GV2", value), vcom::kNoAnswer);
        EXPECT_EQ(client_->Stats().sends, static_cast<size_t>(vcom::kAttempts));
        // 'Z' is the answer start byte: inside the echo it starts no answer.
        EXPECT_EQ(client_->ReadVar("ZV9Z", value), vcom::kNoAnswer);
    }
    // The right node answers, and node 0 reaches whichever drive is there.
    for (uint8_t clientNode : {uint8_t{2}, uint8_t{0}}) {
        Open(clientNode);
        std::string value;
        EXPECT_EQ(client_->ReadVar("GV2", value), vcom::kOk) << int{clientNode};
    }
}

TEST_F(NativeClientTest, SlowAnswersAreTakenWhileTheRequestIsStillBeingTried)
{
    // At 1200 baud an attempt waits 210 ms for the first byte of the answer
    // to a 12-byte request, then 33 ms of gap before the next.
    struct Case {
        const char* name;
        std::chrono::milliseconds delay;
        int code;
        size_t sends;
    };
    const Case cases[] = {
        {"within the first attempt", 50ms, vcom::kOk, 1},
        // The answer to the first send arrives during the second attempt; a
        // retry is the same request, so it is the answer.
        {"during the second attempt", 350ms, vcom::kOk, 2},
        {"after the last attempt", 3000ms, vcom::kNoAnswer, 3},
    };
    drive_->answersAtBaud = 1200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive_->answerDelay = c.delay;
        Open(0, 1200);
        std::string value;
        EXPECT_EQ(client_->ReadVar("GV2", value), c.code);
        EXPECT_EQ(client_->Stats().sends, c.sends);
    }
}

TEST_F(NativeClientTest, SequenceNumbersAdvanceAndRunOnAcrossReopenedLinks)
{
    std::string value;
    Open();
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(client_->ReadVar(i % 2 ? "GV2" : "GV7", value), vcom::kOk) << i;
    ASSERT_EQ(drive_->sequences.size(), 300u);
    for (size_t i = 1; i < drive_->sequences.size(); ++i)
        ASSERT_EQ(drive_->sequences[i], static_cast<uint8_t>(drive_->sequences[i - 1] + 1)) << i;

    // The same request as the first on a reopened link, which the drive must
    // not take for a retry of the last one: it is executed again.
    EXPECT_EQ(client_->WriteVar("GV7", "6293"), vcom::kOk);
    uint8_t last = drive_->sequences.back();
    Open();
    EXPECT_EQ(client_->WriteVar("GV7", "6293"), vcom::kOk);
    EXPECT_NE(drive_->sequences.back(), last);
    EXPECT_EQ(drive_->executed["GV7"], 2);
}

TEST_F(NativeClientTest, FilesTravelInChunksWithProgressPerChunk)
{
    // Two whole chunks and a part.
    const int total = static_cast<int>(2 * kChunkBytes + 268);
    const int chunk = static_cast<int>(kChunkBytes);
    const std::vector<std::pair<int, int>> perChunk{{chunk, total}, {2 * chunk, total}, {total, total}};
    std::vector<uint8_t> content(static_cast<size_t>(total));
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i * 7);
    Open();
    std::vector<std::pair<int, int>> calls;
    auto progress = [&calls](int done, int total) { calls.emplace_back(done, total); return 0; };
    ASSERT_EQ(client_->WriteFile("1.MOT", content, progress), vcom::kOk);
    EXPECT_EQ(drive_->files["1.MOT"], content);
    EXPECT_EQ(calls, perChunk);

    calls.clear();
    std::vector<uint8_t> back;
    std::string taken;
    ASSERT_EQ(client_->ReadFile("*.mot", back, taken, progress), vcom::kOk);
    EXPECT_EQ(back, content);
    EXPECT_EQ(taken, "1.MOT");
    EXPECT_EQ(calls, perChunk);

    // An empty file: one call, nothing to send.
    calls.clear();
    ASSERT_EQ(client_->WriteFile("EMPTY.CAM", {}, progress), vcom::kOk);
    EXPECT_TRUE(drive_->files.count("EMPTY.CAM"));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(NativeClientTest, FailedTransfersAreNeverSuccess)
{
    std::vector<uint8_t> content(2000, 'x');
    drive_->files["1.PAR"] = std::vector<uint8_t>(1500, 'o');
    Open();

    // Stopped by the progress callback: the drive keeps its old file.
    int calls = 0;
    auto stopAtSecond = [&calls](int, int) { return ++calls == 2 ? 1 : 0; };
    EXPECT_EQ(client_->WriteFile("1.PAR", content, stopAtSecond), vcom::kTransferStopped);
    EXPECT_EQ(drive_->files["1.PAR"], std::vector<uint8_t>(1500, 'o'));
    EXPECT_GE(drive_->closes, 1);

    // A read stopped gives nothing.
    calls = 0;
    std::vector<uint8_t> back = {1, 2, 3};
    std::string taken;
    EXPECT_EQ(client_->ReadFile("1.PAR", back, taken, stopAtSecond), vcom::kTransferStopped);
    EXPECT_TRUE(back.empty());

    // Content that does not match its CRC is refused.
    drive_->corruptStoredFileCrc = true;
    EXPECT_EQ(client_->ReadFile("1.PAR", back, taken, {}), vcom::kTransferFailed);
    EXPECT_TRUE(back.empty());
    drive_->corruptStoredFileCrc = false;

    // A drive that never answers a chunk: no answer, and the drive's file stays.
    drive_->files["2.PAR"] = {'k', 'e', 'e', 'p'};
    drive_->loseAnswers = 0;
    int chunksDone = 0;
    auto silenceAfterFirst = [this, &chunksDone](int, int) {
        if (++chunksDone == 1)
            drive_->loseAnswers = 1000;
        return 0;
    };
    EXPECT_EQ(client_->WriteFile("2.PAR", content, silenceAfterFirst), vcom::kNoAnswer);
    EXPECT_EQ(drive_->files["2.PAR"], (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    drive_->loseAnswers = 0;
}

TEST_F(NativeClientTest, DomainsAndListsSpanSeveralAnswers)
{
    drive_->domain.resize(2500);
    for (size_t i = 0; i < drive_->domain.size(); ++i)
        drive_->domain[i] = static_cast<uint8_t>(i ^ 0x5A);
    for (int i = 0; i < 120; ++i)
        drive_->files["PROGRAM" + std::to_string(100 + i) + ".MOT"] = {1};
    drive_->files["OTHER.CAM"] = {2};
    Open();

    std::vector<uint8_t> data;
    uint32_t total = 0;
    ASSERT_EQ(client_->ReadDomain("OSC", 4096, data, total), vcom::kOk);
    EXPECT_EQ(total, 2500u);
    EXPECT_EQ(data, drive_->domain);
    // A smaller buffer takes the start of it and learns the whole size.
    ASSERT_EQ(client_->ReadDomain("OSC", 1500, data, total), vcom::kOk);
    EXPECT_EQ(total, 2500u);
    EXPECT_EQ(data, std::vector<uint8_t>(drive_->domain.begin(), drive_->domain.begin() + 1500));
    EXPECT_EQ(client_->ReadDomain("NONE", 100, data, total), vcom::kRefusedName);
    // Parts that give two sizes are not one domain's bytes, whether it shrank
    // below what came or grew.
    for (size_t changed : {size_t{1100}, size_t{100}, size_t{3000}}) {
        SCOPED_TRACE(changed);
        drive_->domain.resize(2500);
        drive_->domainSizeAfterFirstPart = changed;
        EXPECT_EQ(client_->ReadDomain("OSC", 4096, data, total), vcom::kBadFrame);
    }

    std::vector<std::string> names;
    ASSERT_EQ(client_->ListFiles("*.MOT", names), vcom::kOk);
    ASSERT_EQ(names.size(), 120u);
    EXPECT_EQ(names.front(), "PROGRAM100.MOT");
    EXPECT_EQ(names.back(), "PROGRAM219.MOT");
}

}  // namespace
