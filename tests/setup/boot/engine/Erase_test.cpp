// Erasing flash blocks (operations 3 and 4) against the simulated boot
// program: which blocks go, the summary, and that a block the drive did not
// erase never ends in the success summary.
#include "setup/boot/engine/FlashMaintenance.h"

#include "setup/boot/engine/BootTexts.h"
#include "tests/setup/boot/engine/BootPeerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace xfertest;
using bootsim::Exchange;
using bootsim::Fault;
using ::testing::ElementsAreArray;

constexpr uint32_t kBlockBytes = 0x40000 / 8;

class EraseTest : public ::testing::Test {
protected:
    void StartRun(BootPeerRun& run, uint16_t firmware = 0x0503) {
        bootsim::BootPeerConfig config;
        config.firmwareVersion = firmware;
        run.Start({config});
        ASSERT_FALSE(HasFatalFailure());
        // Data in every block, to see which ones the erase took.
        run.server.With([](bootsim::BootPeer& peer) {
            for (int block = 0; block < 8; ++block)
                peer.Memory().LoadFlash(block * kBlockBytes + 0x10, Pattern(16, static_cast<uint8_t>(block + 1)));
        });
    }
    static std::vector<int> BlocksWithData(const BootPeerRun& run) {
        std::vector<int> blocks;
        std::vector<uint8_t> flash = run.Peer().Memory().Flash();
        for (int block = 0; block < 8; ++block)
            if (flash[block * kBlockBytes + 0x10] != 0xFF)
                blocks.push_back(block);
        return blocks;
    }
    static std::string Text(BootPeerRun& run, int id) { return GetBootText(run.boot->Engine(), id); }
};

TEST_F(EraseTest, ErasesTheBlocksOfTheOperation) {
    struct Case {
        const char* name;
        int operation;
        uint16_t firmware;
        std::vector<int> erased;
        int steps;
    };
    const Case cases[] = {
        {"operation 3 below firmware 0x503: block 7", 3, 0x0502, {7}, 2},
        {"operation 3 from firmware 0x503: blocks 6 and 7", 3, 0x0503, {6, 7}, 3},
        {"operation 4: every block", 4, 0x0502, {0, 1, 2, 3, 4, 5, 6, 7}, 9},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        StartRun(run, test.firmware);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(run.Program(test.operation), 0) << run.report.pane;
        bootsim::BootPeer peer = run.Peer();
        EXPECT_THAT(peer.Log().erasedBlocks, ElementsAreArray(test.erased));
        std::vector<int> kept;
        for (int block = 0; block < 8; ++block)
            if (std::find(test.erased.begin(), test.erased.end(), block) == test.erased.end())
                kept.push_back(block);
        EXPECT_EQ(BlocksWithData(run), kept);
        EXPECT_EQ(peer.Log().closings, 1);
        ASSERT_EQ(run.report.boxes.size(), 1u);
        EXPECT_EQ(run.report.boxes[0].flags & win::MB_ICONMASK, win::MB_ICONINFORMATION);
        EXPECT_EQ(run.report.boxes[0].text, Text(run, 77));
        ASSERT_FALSE(run.report.progress.empty());
        EXPECT_EQ(run.report.progress.front().steps, test.steps);
        EXPECT_EQ(run.report.StepCount(), static_cast<int>(test.erased.size()));
        EXPECT_FALSE(run.PortOpen());
    }
}

// Whatever the drive answers for a block it did not erase, the run ends
// with the failure summary naming the block and a non-zero result.
TEST_F(EraseTest, ABlockTheDriveDidNotEraseIsAFailure) {
    struct Case {
        const char* name;
        bootsim::FaultRule rule;
        std::vector<std::string> boxes;  // parts of the boxes before the summary, in order
    };
    const Case cases[] = {
        {"not acknowledged", {Exchange::EraseRequest, Fault::Refuse, 1}, {}},
        {"acknowledged for another block", {Exchange::EraseRequest, Fault::WrongAnswer, 1}, {}},
        {"error report of kind 1", {Exchange::Erase, Fault::ErrorReport, 1, 1, 1}, {"Addres: 0x4320\r\nError: 0x5"}},
        {"error report of kind 2",
         {Exchange::Erase, Fault::ErrorReport, 1, 1, 2},
         {"Addres: 0x4320\r\nPattern: 0xabcd\r\nData: 0x789a"}},
        {"error report of kind 3", {Exchange::Erase, Fault::ErrorReport, 1, 1, 3},
         {"Addres1: 0x4320\r\nAddres2: 0x8000\r\n", "Addres1: 0x4320\r\nAddres2: 0x8000\r\n"}},
        {"error report of another kind", {Exchange::Erase, Fault::ErrorReport, 1, 1, 9}, {"<28>"}},
        {"another answer", {Exchange::Erase, Fault::WrongAnswer, 1}, {"<28>"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        StartRun(run);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(run.server.Inject(test.rule));
        EXPECT_NE(run.Program(boot::kOperationEraseUpper), 0);
        EXPECT_EQ(BlocksWithData(run), (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
        const auto& boxes = run.report.boxes;
        ASSERT_EQ(boxes.size(), test.boxes.size() + 1) << run.report.pane;
        for (size_t i = 0; i < test.boxes.size(); ++i) {
            const std::string part = test.boxes[i] == "<28>" ? Text(run, 28) : test.boxes[i];
            EXPECT_TRUE(Contains(boxes[i].text, part)) << boxes[i].text;
        }
        EXPECT_EQ(boxes.back().text, Text(run, 83) + "\n7\n ");
        EXPECT_EQ(boxes.back().flags & win::MB_ICONMASK, win::MB_ICONERROR);
        EXPECT_EQ(run.Peer().Log().closings, 1) << "the loader is still closed";
        EXPECT_FALSE(run.PortOpen());
    }
}

TEST_F(EraseTest, ADriveThatStaysSilentEndsTheRunInAFatalReport) {
    BootPeerRun run;
    StartRun(run);
    ASSERT_TRUE(run.server.Inject({Exchange::Erase, Fault::NoAnswer}));
    EXPECT_NE(run.Program(boot::kOperationEraseAll), 0);
    ASSERT_EQ(run.ErrorBoxes().size(), 1u);
    EXPECT_TRUE(Contains(run.ErrorBoxes()[0].text, Text(run, 24)));
    EXPECT_EQ(run.Peer().Log().erasedBlocks.size(), 0u);
    EXPECT_EQ(run.Peer().Log().closings, 0);
    EXPECT_FALSE(run.PortOpen());
}

TEST(EraseSummary, ListsTheFailedBlocks) {
    EXPECT_EQ(boot::EraseSummaryText("Failed:", {6, 7}), "Failed:\n6, 7\n ");
    EXPECT_EQ(boot::EraseSummaryText("Failed:", {0}), "Failed:\n0\n ");
}

}  // namespace
