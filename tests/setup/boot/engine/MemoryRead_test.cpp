// Reading drive memory into memoria.hex (operation 5): the request forms,
// the file's lines, refused records, and a failed read that leaves the old
// file as it was.
#include "setup/boot/engine/FlashMaintenance.h"

#include "setup/boot/engine/BootTexts.h"
#include "tests/setup/boot/engine/BootPeerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace xfertest;
using bootsim::Exchange;
using bootsim::Fault;
using ::testing::ElementsAreArray;

TEST(MemoryReadRequest, ShortBelow0x900000AndLongAbove) {
    struct Case {
        const char* name;
        uint32_t from, to;
        Bytes request;
    };
    const Case cases[] = {
        {"both below: from and to", 0x100, 0x17F, {0xAF, 0xA3, 0x00, 0x01, 0x00, 0x00, 0x7F, 0x01, 0x00, 0x00}},
        {"to at 0x900000: start = from", 0x8FFFF0, 0x900010, {0x90, 0xF0, 0xFF, 0x8F, 0x00, 0x20, 0x00, 0x00, 0x00}},
        {"from at 0x900000: less 0x800000", 0x900000, 0x900100, {0x90, 0x00, 0x00, 0x10, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"from at 0x1000000: less 0x1000000", 0x1000010, 0x1000020, {0x90, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_THAT(boot::MemoryReadRequest(test.from, test.to), ElementsAreArray(test.request));
    }
}

TEST(MemoryRecordLine, UpperCaseHexAndALineFeed) {
    Bytes record = {0x10, 0x01, 0x00, 0x00};
    for (int i = 0; i < 16; ++i)
        record.push_back(static_cast<uint8_t>(0xA0 + i));
    uint8_t sum = 0;
    for (uint8_t b : record)
        sum = static_cast<uint8_t>(sum + b);
    record.push_back(static_cast<uint8_t>(-sum));
    std::string line = boot::MemoryRecordLine(record.data(), record.size());
    EXPECT_EQ(line.size(), 1u + 42 + 1);
    EXPECT_EQ(line.substr(0, 11), ":1001000" "0A0");
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\r'), std::string::npos);
}

class MemoryReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_.Start({config_});
        ASSERT_FALSE(HasFatalFailure());
        run_.server.With([this](bootsim::BootPeer& peer) { peer.Memory().LoadFlash(0x100, data_); });
    }
    int Read(uint32_t from, uint32_t to) {
        BootProgRequest_st request = run_.Request(boot::kOperationReadMemory);
        request.fromAddress = from;
        request.toAddress = to;
        return run_.Program(request);
    }
    std::string Text(int id) { return GetBootText(run_.boot->Engine(), id); }
    std::string MemoryFile() const { return run_.dir.Read("work/memoria.hex"); }
    // A temporary file left beside memoria.hex.
    bool LeftoverPart() const {
        for (const auto& entry : std::filesystem::directory_iterator(run_.working))
            if (entry.path().filename().string().rfind("memoria.hex.", 0) == 0)
                return true;
        return false;
    }

    bootsim::BootPeerConfig config_;
    Bytes data_ = Pattern(0x80, 4);
    BootPeerRun run_;
};

TEST_F(MemoryReadTest, WritesTheRecordsAsTheDriveSendsThem) {
    ASSERT_EQ(Read(0x100, 0x180), 0) << run_.report.pane;
    std::string text = MemoryFile();
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::optional<bootsim::HexData> read = bootsim::ParseIntelHex(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bootsim::MakeHexData(0x100, data_));
    EXPECT_EQ(text.substr(text.size() - 12), ":00000001FF\n");
    bootsim::BootPeer peer = run_.Peer();
    ASSERT_EQ(peer.Log().memoryReads.size(), 1u);
    EXPECT_FALSE(peer.Log().memoryReads[0].longRequest);
    EXPECT_TRUE(run_.ErrorBoxes().empty());
    EXPECT_FALSE(LeftoverPart());
    EXPECT_FALSE(run_.PortOpen());
}

TEST_F(MemoryReadTest, ReadsTheExternalMemoryWithTheLongRequest) {
    const Bytes external = Pattern(0x40, 8);
    run_.server.With([&](bootsim::BootPeer& peer) {
        for (size_t i = 0; i < external.size(); ++i)
            peer.Memory().ProgramExternal(static_cast<uint32_t>(i), external[i]);
    });
    ASSERT_EQ(Read(0x1000000, 0x1000040), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    ASSERT_EQ(peer.Log().memoryReads.size(), 1u);
    EXPECT_TRUE(peer.Log().memoryReads[0].longRequest);
    EXPECT_EQ(peer.Log().memoryReads[0].from, 0u);
    std::optional<bootsim::HexData> read = bootsim::ParseIntelHex(MemoryFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bootsim::MakeHexData(0, external));
}

TEST_F(MemoryReadTest, ARecordWithAWrongChecksumIsAskedForAgain) {
    ASSERT_TRUE(run_.server.Inject({Exchange::MemoryRecord, Fault::WrongChecksum, 1, 6}));
    ASSERT_TRUE(run_.server.Inject({Exchange::MemoryRecord, Fault::Noise, 9}));
    ASSERT_EQ(Read(0x100, 0x180), 0) << run_.report.pane;
    EXPECT_EQ(run_.Peer().Log().memoryReads[0].refusals, 6);
    std::optional<bootsim::HexData> read = bootsim::ParseIntelHex(MemoryFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bootsim::MakeHexData(0x100, data_));
}

// A read that fails ends in one fatal report and keeps memoria.hex as it was.
TEST_F(MemoryReadTest, AFailedReadKeepsTheOldFile) {
    run_.dir.Write("work/memoria.hex", ":00000001FF\n");
    ASSERT_TRUE(run_.server.Inject({Exchange::MemoryRecord, Fault::WrongChecksum, 1, 7}));
    EXPECT_NE(Read(0x100, 0x180), 0);
    EXPECT_TRUE(run_.FatalWith(Text(38), 26));
    EXPECT_TRUE(Contains(run_.ErrorBoxes()[0].text, " 1 0 26\n")) << "the line is the records written";
    EXPECT_EQ(MemoryFile(), ":00000001FF\n");
    EXPECT_FALSE(LeftoverPart());
    EXPECT_FALSE(run_.PortOpen());
}

TEST_F(MemoryReadTest, AnEmptyRangeIsReportedAndAReversedOneRefused) {
    EXPECT_NE(Read(0x200, 0x200), 0);
    EXPECT_TRUE(run_.FatalWith(Text(38), 26));
    EXPECT_TRUE(run_.Peer().Log().memoryReads.empty());

    BootPeerRun reversed;
    reversed.Start();
    BootProgRequest_st request = reversed.Request(boot::kOperationReadMemory);
    request.fromAddress = 0x300;
    request.toAddress = 0x200;
    EXPECT_NE(reversed.Program(request), 0);
    ASSERT_EQ(reversed.ErrorBoxes().size(), 1u);
    EXPECT_EQ(reversed.ErrorBoxes()[0].text, GetBootText(reversed.boot->Engine(), 84));
    EXPECT_TRUE(reversed.Peer().Log().memoryReads.empty());
    EXPECT_FALSE(reversed.PortOpen());
}

TEST(MemoryReadLongRecords, RecordsTooLongForTheBufferAreRefused) {
    bootsim::BootPeerConfig config;
    config.memoryRecordBytes = 124;
    BootPeerRun run;
    run.Start({config});
    BootProgRequest_st request = run.Request(boot::kOperationReadMemory);
    request.fromAddress = 0;
    request.toAddress = 0x100;
    EXPECT_NE(run.Program(request), 0);
    EXPECT_EQ(run.Peer().Log().memoryReads[0].refusals, 6) << "seven records taken, the seventh ends the read";
    EXPECT_TRUE(run.FatalWith(GetBootText(run.boot->Engine(), 38), 26));
}

// A link planted where the temporary file would go is never written through.
TEST_F(MemoryReadTest, ALinkBesideTheFileIsNotFollowed) {
    const std::string victim = run_.dir.Write("victim.txt", "keep");
    for (const char* name : {"memoria.hex.part", "memoria.hex.tmp"})
        std::filesystem::create_symlink(victim, run_.working + "/" + name);
    ASSERT_EQ(Read(0x100, 0x180), 0) << run_.report.pane;
    EXPECT_EQ(run_.dir.Read("victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(run_.working + "/memoria.hex"));
    std::optional<bootsim::HexData> read = bootsim::ParseIntelHex(MemoryFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bootsim::MakeHexData(0x100, data_));
}

TEST(MemoryReadFolder, AFileThatCannotBeCreatedIsShown) {
    BootPeerRun run;
    run.Start();
    std::filesystem::remove_all(run.working);  // nowhere to create the file
    BootProgRequest_st request = run.Request(boot::kOperationReadMemory);
    request.fromAddress = 0;
    request.toAddress = 0x10;
    EXPECT_NE(run.Program(request), 0);
    ASSERT_EQ(run.ErrorBoxes().size(), 1u);
    EXPECT_TRUE(Contains(run.ErrorBoxes()[0].text, "memoria.hex"));
    EXPECT_TRUE(run.Peer().Log().memoryReads.empty());
}

}  // namespace
