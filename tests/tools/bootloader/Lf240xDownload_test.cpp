// The download state machine against the LF240x peer's protocol logic, in
// process: every byte the machine sends goes to the peer, every answer comes
// back as the line would deliver it, and time is a fake clock.
#include "tools/bootloader/Lf240xDownload.h"

#include "platform/win/clock.h"
#include "sim/lf240x/Lf240xPeer.h"
#include "tests/support/TempDir.h"
#include "tests/tools/bootloader/HexWordFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using bootloader::Lf240xDownload;
using bootloaderfixtures::HexWordText;
using bootloaderfixtures::Segment;
using lf240xsim::PeerFaults;

// The window's side of the download, wired to the peer.
class PeerLink : public bootloader::DownloadIo {
public:
    bool Send(uint8_t byte) override
    {
        if (failSends)
            return false;
        sent.push_back(byte);
        std::vector<uint8_t> reply;
        peer.Receive(byte, reply);
        pending.insert(pending.end(), reply.begin(), reply.end());
        return true;
    }
    void AddStatusLine(std::string_view text) override
    {
        log += "\n";
        log += text;
    }
    void AppendStatus(std::string_view text) override { log += text; }
    void RunEnded(bool programmed) override
    {
        ++runsEnded;
        lastResult = programmed;
    }

    lf240xsim::Lf240xPeer peer;
    std::deque<uint8_t> pending;  // answers on their way to the tool
    std::vector<uint8_t> sent;
    std::string log;
    int runsEnded = 0;
    std::optional<bool> lastResult;
    bool failSends = false;
};

class Lf240xDownloadTest : public ::testing::Test {
protected:
    Lf240xDownloadTest() : scopedClock_(clock_)
    {
        bootloaderfixtures::WriteAlgorithmFiles(dir_);
        userFile_ = dir_.Write("user.hex", HexWordText(bootloaderfixtures::UserSegments()));
    }

    // Runs the download to its end as the window does: answers delivered as
    // they come, an autobaud tick every 100 ms, the reply timer when the DSP
    // keeps quiet.
    void RunToEnd()
    {
        for (int guard = 0; download_.Running() && guard < 1000000; ++guard) {
            if (!link_.pending.empty()) {
                std::vector<uint8_t> bytes(link_.pending.begin(), link_.pending.end());
                link_.pending.clear();
                download_.HandleInput(bytes.data(), bytes.size());
            } else if (download_.CurrentPhase() == Lf240xDownload::Phase::Autobaud) {
                clock_.Advance(bootloader::kAutobaudIntervalMs);
                download_.AutobaudTick();
            } else {
                clock_.Advance(static_cast<uint32_t>(download_.ReplyTimeoutMs()));
                download_.ReplyTimedOut();
            }
        }
    }

    bool Program()
    {
        const bool started = download_.Start(dir_.Path(), userFile_);
        RunToEnd();
        return started;
    }

    void ExpectIdleAfterOneRun(bool programmed)
    {
        EXPECT_EQ(link_.runsEnded, 1);
        EXPECT_EQ(link_.lastResult, programmed);
        EXPECT_FALSE(download_.Running());
        EXPECT_EQ(download_.ReceiveState(), Lf240xDownload::kIdle);
    }

    testsupport::TempDir dir_;
    win::FakeClock clock_;
    win::ScopedClock scopedClock_;
    std::string userFile_;
    PeerLink link_;
    Lf240xDownload download_{link_};
};

TEST_F(Lf240xDownloadTest, ProgramsTheUserFileAndThePeerHoldsItsWords)
{
    ASSERT_TRUE(Program());
    ExpectIdleAfterOneRun(true);
    EXPECT_TRUE(link_.peer.Programmed()) << link_.log;

    // Kernel, three algorithms, then the user's 192 + 8 + 10 words.
    const std::vector<lf240xsim::ReceivedBlock>& blocks = link_.peer.Blocks();
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_EQ(blocks[0].address, 0x0300);
    EXPECT_EQ(blocks[0].words, Segment(0x0300, 6, 0xC000).words);
    EXPECT_EQ(blocks[3].words, Segment(0x8000, 4, 0xC300).words);
    EXPECT_EQ(blocks[5].address, 0x00C0);
    EXPECT_EQ(blocks[5].words.size(), 8u);

    size_t words = 0;
    for (const bootloader::HexWordSegment& segment : bootloaderfixtures::UserSegments()) {
        for (size_t i = 0; i < segment.words.size(); ++i, ++words)
            EXPECT_EQ(link_.peer.ProgramWord(static_cast<uint16_t>(segment.address + i)), segment.words[i]) << i;
    }
    EXPECT_EQ(link_.peer.ProgramMemory().size(), words);

    // Blocks 5 and 6 each waited for the handshake; three 0x00 end the run.
    EXPECT_NE(link_.log.find("\nPrograming Block  5 "), std::string::npos);
    EXPECT_NE(link_.log.find("\nPrograming Block  6 "), std::string::npos);
    EXPECT_EQ(link_.log.find("Programing Block  4"), std::string::npos);
    const std::vector<uint8_t> tail(link_.sent.end() - 4, link_.sent.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xEE, 0x00, 0x00, 0x00}));
}

TEST_F(Lf240xDownloadTest, LogsAOneBlockProgramWordForWord)
{
    // The DSP locks on the third carriage return; blocks 0-4 follow one
    // another without a handshake, and the end comes right after block 4.
    link_.peer.Reset(PeerFaults{.lockAtCarriageReturn = 3});
    userFile_ = dir_.Write("one.hex", HexWordText({Segment(0x0010, 2)}));
    download_.SetBlockName(4, userFile_);
    ASSERT_TRUE(Program());
    ExpectIdleAfterOneRun(true);

    auto loaded = [](const std::string& path, const char* length, const char* address, const char* end) {
        return "\n------ Opened " + path + "\nLen = " + length + "\nDest Addr = " + address + "\nDone with " + path +
               ". Read '" + end + "' from file ";
    };
    const std::string d = dir_.Path() + "/";
    const std::string expected =
        loaded(d + "krnl24xx.hex", "6", "300", "kernel") + loaded(d + "clr24_x1.hex", "3", "8000", "clear") +
        loaded(d + "era24_x1.hex", "3", "8000", "erase") + loaded(d + "prg24_x1.hex", "4", "8000", "program") +
        loaded(userFile_, "2", "10", "END") +
        "\n------ Programming ------"
        "\nWaiting reply from DSP\n"
        "===\n--0xAA received"
        "\n---- Locked at  3th Char"
        "\n------ Downloading Kernel \nDownloaded!"
        "\n------ Downloading Clear \nDownloaded!"
        "\n------ Downloading Erase \nDownloaded!"
        "\n------ Downloading Prog \nDownloaded!"
        "\n------ Downloading " + userFile_ + "\nDownloaded!"
        "\n------ DSP programmed in  0.3 Seconds ------";
    EXPECT_EQ(link_.log, expected);
    EXPECT_EQ(link_.peer.ProgramWord(0x0011), Segment(0x0010, 2).words[1]);
}

TEST_F(Lf240xDownloadTest, EachFaultEndsTheRunWithItsMessageAndTheNextRunWorks)
{
    // Block 0 (the kernel, 6 words) is 16 bytes long.
    struct Row {
        const char* name;
        PeerFaults faults;
        const char* says;
    };
    const Row rows[] = {
        {"no lock byte", {.lockAtCarriageReturn = 0}, "=\nBaud Did not Match. Exiting..."},
        {"wrong echo", {.wrongEchoAt = 10}, "\n------ Serial Communications Error at  10\nReceived "},
        {"block refused", {.refuseBlock = 2}, "\n------ Did Not receive Acknowledge for Algo/Block 2 Exiting"},
        {"bad handshake", {.badHandshakeBefore = 6}, "\n------ Failed at WAIT_FOR_MORE_BLOCKS. Ending"},
        {"silent within a block", {.silentAfter = 20},
         "\n------ No reply from DSP within 2000 ms to the echo of byte 20. Exiting"},
        {"silent at the acknowledge", {.silentAfter = 16},
         "\n------ No reply from DSP within 30000 ms to the acknowledge of block 0. Exiting"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        link_ = PeerLink();
        link_.peer.Reset(row.faults);
        Program();
        ExpectIdleAfterOneRun(false);
        EXPECT_NE(link_.log.find(row.says), std::string::npos) << link_.log;
        EXPECT_EQ(link_.log.find("DSP programmed"), std::string::npos);

        // The DSP board is reset; the same download runs again.
        link_.peer.Reset();
        link_.pending.clear();
        link_.log.clear();
        ASSERT_TRUE(Program());
        EXPECT_EQ(link_.runsEnded, 2);
        EXPECT_EQ(link_.lastResult, true) << link_.log;
        EXPECT_TRUE(link_.peer.Programmed());
    }
}

TEST_F(Lf240xDownloadTest, TheBadEchoLineNamesBothBytes)
{
    link_.peer.Reset(PeerFaults{.wrongEchoAt = 10});
    Program();
    const uint8_t expected = download_.Image().Bytes()[10];
    EXPECT_NE(link_.log.find("Received " + bootloader::HexText(static_cast<uint8_t>(~expected)) + " instead of " +
                             bootloader::HexText(expected) + " EXITING"),
              std::string::npos)
        << link_.log;
    // One carriage return, image bytes 0-10, and nothing after the bad echo.
    EXPECT_EQ(link_.sent.size(), 12u);
}

TEST_F(Lf240xDownloadTest, NoLockSendsThirtyOneCarriageReturnsAndNothingElse)
{
    link_.peer.Reset(PeerFaults{.lockAtCarriageReturn = 0});
    Program();
    EXPECT_EQ(link_.sent, std::vector<uint8_t>(31, 0x0D));
    EXPECT_NE(link_.log.find("\nWaiting reply from DSP\n" + std::string(31, '=') + "\nBaud Did not Match"),
              std::string::npos);
}

TEST_F(Lf240xDownloadTest, EveryByteThatArrivesIsJudged)
{
    // The lock byte right behind the echo of its carriage return, in one read.
    link_.peer.Reset(PeerFaults{.lockAtCarriageReturn = 2, .echoBeforeLock = true});
    ASSERT_TRUE(Program());
    EXPECT_EQ(link_.lastResult, true) << link_.log;
    EXPECT_NE(link_.log.find("---- Locked at  2th Char"), std::string::npos);

    // A stray byte behind an echo is judged as the next echo, not dropped.
    link_ = PeerLink();
    ASSERT_TRUE(download_.Start(dir_.Path(), userFile_));
    const uint8_t lock = bootloader::kLockByte;
    download_.HandleInput(&lock, 1);
    download_.AutobaudTick();
    ASSERT_EQ(download_.ReceiveState(), Lf240xDownload::kSendingBlock);
    const uint8_t first = download_.Image().Bytes()[0];
    const uint8_t stray = static_cast<uint8_t>(download_.Image().Bytes()[1] ^ 0x55);
    const uint8_t both[] = {first, stray};
    download_.HandleInput(both, sizeof both);
    EXPECT_NE(link_.log.find("Serial Communications Error at  1\n"), std::string::npos) << link_.log;
    EXPECT_FALSE(download_.Running());
}

TEST_F(Lf240xDownloadTest, FileProblemsEndTheRunBeforeAnythingIsSent)
{
    struct Row {
        const char* name;
        std::string removeAlgorithm;  // an algorithm file to delete first
        std::string userText;         // empty: the user file is a folder
        std::string says;
    };
    const Row rows[] = {
        {"missing algorithm file", "era24_x1.hex", HexWordText({Segment(0, 2)}), "era24_x1.hex cannot be opened"},
        {"user file is a folder", "", "", "cannot be opened (it is a folder)"},
        {"value of five digits", "", "t\r\n1\r\n0\r\nx\r\n12345\r\n0\r\n", "has an error on line 5"},
        {"no words", "", HexWordText({}), "holds no words to program"},
        {"segment past FFFF", "", HexWordText({Segment(0xFFF0, 0x20)}), "runs past address FFFF"},
        {"file ends early", "", "t\r\n4\r\n0\r\nx\r\n1\r\n", "ends before the word count of 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir dir;
        bootloaderfixtures::WriteAlgorithmFiles(dir);
        if (!row.removeAlgorithm.empty())
            std::filesystem::remove(dir / row.removeAlgorithm);
        const std::string user = row.userText.empty() ? dir.MakeFolder("user.hex") : dir.Write("user.hex", row.userText);
        link_ = PeerLink();
        EXPECT_FALSE(download_.Start(dir.Path(), user));
        ExpectIdleAfterOneRun(false);
        EXPECT_TRUE(link_.sent.empty());
        EXPECT_NE(link_.log.find(row.says), std::string::npos) << link_.log;
    }
}

TEST_F(Lf240xDownloadTest, AMissingAlgorithmFileSaysWhereTheyBelong)
{
    std::filesystem::remove(dir_ / "krnl24xx.hex");
    EXPECT_FALSE(download_.Start(dir_.Path(), userFile_));
    EXPECT_NE(link_.log.find("krnl24xx.hex, clr24_x1.hex, era24_x1.hex and prg24_x1.hex belong in " + dir_.Path()),
              std::string::npos)
        << link_.log;
}

TEST_F(Lf240xDownloadTest, AlgorithmFilesAreFoundWhateverTheirCase)
{
    std::filesystem::rename(dir_ / "krnl24xx.hex", dir_ / "KRNL24XX.HEX");
    ASSERT_TRUE(Program());
    EXPECT_EQ(link_.lastResult, true) << link_.log;
}

TEST_F(Lf240xDownloadTest, ASecondStartDuringARunIsRefused)
{
    ASSERT_TRUE(download_.Start(dir_.Path(), userFile_));
    const std::vector<uint8_t> sentBefore = link_.sent;
    EXPECT_FALSE(download_.Start(dir_.Path(), userFile_));
    EXPECT_EQ(link_.sent, sentBefore);
    RunToEnd();
    ExpectIdleAfterOneRun(true);
}

TEST_F(Lf240xDownloadTest, ALineThatCannotSendEndsTheRun)
{
    link_.failSends = true;
    EXPECT_FALSE(download_.Start(dir_.Path(), userFile_));
    ExpectIdleAfterOneRun(false);
    EXPECT_NE(link_.log.find("Could not send to the DSP"), std::string::npos);
}

TEST_F(Lf240xDownloadTest, AbortEndsTheRunOnceAndLaterBytesAreDropped)
{
    ASSERT_TRUE(download_.Start(dir_.Path(), userFile_));
    download_.Abort("The window was closed");
    download_.Abort("again");
    ExpectIdleAfterOneRun(false);
    EXPECT_NE(link_.log.find("\n------ The window was closed. Exiting"), std::string::npos);
    EXPECT_EQ(link_.log.find("again"), std::string::npos);

    const std::string logBefore = link_.log;
    const uint8_t lock = bootloader::kLockByte;
    download_.HandleInput(&lock, 1);
    EXPECT_EQ(link_.log, logBefore);
    EXPECT_EQ(download_.ReceiveState(), Lf240xDownload::kIdle);
}

}  // namespace
