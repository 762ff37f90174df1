// The module download (operation 8) against the simulated boot program:
// the files of module entry 8 line by line, the 2B FF handshake after a
// file's end-of-file record, the closing, and failures that end in a report.
#include "setup/boot/engine/FlashMaintenance.h"

#include "setup/boot/engine/BootTexts.h"
#include "platform/win/numbers.h"
#include "setup/boot/engine/HexImage.h"
#include "setup/boot/engine/SegmentTransfer.h"
#include "tests/setup/boot/engine/BootPeerRun.h"

#include <gtest/gtest.h>

namespace {

using namespace xfertest;
using bootsim::Exchange;
using bootsim::Fault;

std::string Lines(size_t records, uint32_t address, bool endRecord) {
    bootsim::HexWriteOptions options;
    options.recordBytes = 16;
    options.endRecord = endRecord;
    return bootsim::FormatIntelHex(bootsim::MakeHexData(address, Pattern(records * 16, 7)), options);
}

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_.Start();
        ASSERT_FALSE(HasFatalFailure());
    }
    std::string Text(int id) { return GetBootText(run_.boot->Engine(), id); }

    BootPeerRun run_;
};

TEST(Modules, SendsEachFileAndHandshakesAfterAnEndRecord) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        int starts;                       // 2B FF handshakes
        std::vector<size_t> records;      // records the drive took, per file it saw
        std::vector<bool> endRecords;
    };
    const Case cases[] = {
        {"with, then without an end record",
         {{"A.HEX", Lines(3, 0x0000, true)}, {"B.HEX", Lines(2, 0x1000, false)}},
         2,
         {4, 2},
         {true, false}},
        {"without, then with: one stream",
         {{"A.HEX", Lines(3, 0x0000, false)}, {"B.HEX", Lines(2, 0x1000, true)}},
         1,
         {6},
         {true}},
        {"one file", {{"ONE.HEX", Lines(5, 0x2000, true)}}, 1, {6}, {true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        run.Start();
        ASSERT_FALSE(HasFatalFailure());
        run.WriteModule(8, test.files);
        ASSERT_EQ(run.Program(boot::kOperationModules), 0) << run.report.pane;
        bootsim::BootPeer peer = run.Peer();
        EXPECT_TRUE(peer.Log().violations.empty()) << peer.Log().violations.front();
        EXPECT_EQ(peer.Log().moduleStarts, test.starts);
        ASSERT_EQ(peer.Log().moduleFiles.size(), test.records.size());
        for (size_t i = 0; i < test.records.size(); ++i) {
            EXPECT_EQ(peer.Log().moduleFiles[i].records.size(), test.records[i]) << i;
            EXPECT_EQ(peer.Log().moduleFiles[i].endRecord, test.endRecords[i]) << i;
        }
        EXPECT_EQ(peer.Log().closings, 1);
        EXPECT_TRUE(run.report.boxes.empty());
        EXPECT_FALSE(run.PortOpen());
    }
}

TEST_F(ModulesTest, TheRecordsGoOutAsTheFileHoldsThem) {
    const std::string text = Lines(2, 0x0100, true);
    run_.WriteModule(8, {{"M.HEX", text}});
    ASSERT_EQ(run_.Program(boot::kOperationModules), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    std::string sent;
    for (const Bytes& record : peer.Log().moduleFiles.at(0).records) {
        sent += ":";
        for (size_t i = 1; i < record.size(); ++i)
            sent += win::FormatHex(record[i], true, 2);
        sent += "\r\n";
    }
    EXPECT_EQ(sent, text);
}

TEST_F(ModulesTest, ALineWithoutAnswerIsSentAgainAfterTheRecapture) {
    run_.WriteModule(8, {{"M.HEX", Lines(4, 0x0100, true)}});
    ASSERT_TRUE(run_.server.Inject({Exchange::ImageLine, Fault::NoAnswer, 2}));
    ASSERT_EQ(run_.Program(boot::kOperationModules), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    EXPECT_EQ(peer.Log().recaptures, 1);
    EXPECT_EQ(peer.Log().moduleFiles.at(0).records.size(), 5u);
}

TEST(Modules, FailuresEndInOneReport) {
    struct Case {
        const char* name;
        bootsim::FaultRule rule;
        int message;
        uint32_t detail;
    };
    const Case cases[] = {
        {"second file not started", {Exchange::ModuleStart, Fault::Refuse, 1}, 43, boot::kDetailModuleStart},
        {"second file started for another segment", {Exchange::ModuleStart, Fault::WrongAnswer, 1}, 43,
         boot::kDetailModuleStart},
        {"the last file not closed", {Exchange::ModuleClose, Fault::Refuse, 1}, 43, boot::kDetailModuleClose},
        {"a line refused", {Exchange::ImageLine, Fault::Refuse, 3}, 38, boot::kLineWrongAnswer},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        run.Start();
        ASSERT_FALSE(HasFatalFailure());
        run.WriteModule(8, {{"A.HEX", Lines(3, 0x0000, true)}, {"B.HEX", Lines(2, 0x1000, true)}});
        ASSERT_TRUE(run.server.Inject(test.rule));
        EXPECT_NE(run.Program(boot::kOperationModules), 0);
        ASSERT_EQ(run.ErrorBoxes().size(), 1u) << run.report.pane;
        EXPECT_TRUE(run.FatalWith(GetBootText(run.boot->Engine(), test.message), test.detail))
            << run.ErrorBoxes()[0].text;
        EXPECT_EQ(run.result.messageId, test.message);
        EXPECT_FALSE(run.PortOpen());
        EXPECT_EQ(run.Peer().Log().closings, 0);
    }
}

TEST_F(ModulesTest, AMalformedFileIsRefusedBeforeAnyLine) {
    run_.WriteModule(8, {{"GOOD.HEX", Lines(2, 0, true)}, {"BAD.HEX", ":10000000abcdef\r\n"}});
    EXPECT_NE(run_.Program(boot::kOperationModules), 0);
    EXPECT_TRUE(run_.FatalWith(Text(33), boot::kDetailScanFailed));
    EXPECT_EQ(run_.Peer().Log().moduleStarts, 0);
}

TEST_F(ModulesTest, AMissingModuleTableIsReported) {
    EXPECT_NE(run_.Program(boot::kOperationModules), 0);
    EXPECT_TRUE(run_.FatalWith(Text(32), 110));
    EXPECT_EQ(run_.Peer().Log().moduleStarts, 0);
}

TEST(ModulesHlox2, TheHlox2FlagReadsItsOwnTable) {
    BootPeerRun run;
    RunOptions options;
    options.hlox2 = 1;
    run.Start(options);
    run.WriteModule(8, {{"H.HEX", Lines(2, 0, true)}}, boot::kHlox2ModuleTableFile);
    ASSERT_EQ(run.Program(boot::kOperationModules), 0) << run.report.pane;
    EXPECT_EQ(run.Peer().Log().moduleFiles.at(0).records.size(), 3u);
}

}  // namespace
