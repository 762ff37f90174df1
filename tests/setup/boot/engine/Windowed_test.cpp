// The windowed transfer of the regions 0x3322 and 0x3323: which windows and
// chunks a run takes, the image bytes it reads, and the exchange with the
// simulated boot program, faults included.
#include "setup/boot/engine/WindowedTransfer.h"

#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/SegmentTransfer.h"
#include "tests/setup/boot/engine/BootPeerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace xfertest;
using boot::OpenWindowState;
using boot::WindowStep;
using bootsim::Exchange;
using bootsim::Fault;
using bootsim::HexData;
using ::testing::ElementsAreArray;

WindowStep Open(uint32_t start, uint32_t size) { return {WindowStep::OpenWindow, start, size, 0, false}; }
WindowStep Chunk(uint32_t address, uint32_t length, uint16_t offset, bool last) {
    return {WindowStep::Chunk, address, length, offset, last};
}

OpenWindowState Window(uint32_t start, uint32_t size) { return {true, start, uint64_t{start} + size}; }

TEST(WindowedPlan, WindowsAndChunksOfARun) {
    struct Case {
        const char* name;
        uint32_t first, last;
        OpenWindowState window;
        std::vector<WindowStep> steps;
        bool firstStepOnly = false;  // only steps[0] is compared
    };
    const Case cases[] = {
        {"256 bytes: one window, one chunk", 0x100000, 0x1000FF, {}, {Open(0x100000, 4096), Chunk(0x100000, 256, 0, true)}},
        {"257 bytes: two chunks", 0x100000, 0x100100, {},
         {Open(0x100000, 4096), Chunk(0x100000, 256, 0, false), Chunk(0x100100, 1, 0x100, true)}},
        {"across a 4 KiB boundary: two windows", 0x100F00, 0x1010FF, {},
         {Open(0x100000, 4096), Chunk(0x100F00, 256, 0xF00, true), Open(0x101000, 4096), Chunk(0x101000, 256, 0, true)}},
        {"a chunk stops at its window's end", 0x100F80, 0x10107F, {},
         {Open(0x100000, 4096), Chunk(0x100F80, 0x80, 0xF80, true), Open(0x101000, 4096),
          Chunk(0x101000, 0x80, 0, true)}},
        {"sent as region 0x3323 from 0", 0x0, 0x1F, {}, {Open(0x0, 4096), Chunk(0x0, 32, 0, true)}},
        {"goes on in the window left open", 0x100200, 0x1002FF, Window(0x100000, 4096),
         {Chunk(0x100200, 256, 0x200, true)}},
        {"finishes the open window, then opens the next", 0x100F00, 0x1010FF, Window(0x100000, 4096),
         {Chunk(0x100F00, 256, 0xF00, true), Open(0x101000, 4096), Chunk(0x101000, 256, 0, true)}},
        {"a large sector that would reach back takes a smaller one", 0x101000, 0x101000 + 20000 - 1,
         Window(0x100000, 4096), {Open(0x101000, 4096)}, true},
        {"a large sector where it reaches back over nothing", 0x108000, 0x108000 + 20000 - 1, {},
         {Open(0x108000, 32768)}, true},
        {"below the open window: refused", 0x100000, 0x1000FF, Window(0x101000, 4096), {}},
    };
    const FlashGeometry_st geometry;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        OpenWindowState window = test.window;
        std::vector<WindowStep> steps = boot::PlanWindowedRun(test.first, test.last, geometry, window);
        if (test.firstStepOnly) {
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps[0], test.steps[0]);
            continue;
        }
        EXPECT_THAT(steps, ElementsAreArray(test.steps));
    }
}

// Every plan covers its run once, in order, each chunk inside the window
// opened last, no window below an earlier one.
TEST(WindowedPlan, CoversEveryRunOnceWithoutOverlappingWindows) {
    const FlashGeometry_st geometry;
    const std::pair<uint32_t, uint32_t> runs[] = {{0x100010, 0x100FFF}, {0x101005, 0x109FFF}, {0x10A000, 0x10A000},
                                                  {0x10F000, 0x12FFFF}, {0x130001, 0x1FFFFF}};
    OpenWindowState window;
    uint64_t previousWindowEnd = 0;
    uint32_t windowStart = 0;
    uint64_t windowEnd = 0;
    for (auto [first, last] : runs) {
        std::vector<WindowStep> steps = boot::PlanWindowedRun(first, last, geometry, window);
        ASSERT_FALSE(steps.empty());
        uint64_t next = first;
        for (const WindowStep& step : steps) {
            if (step.kind == WindowStep::OpenWindow) {
                EXPECT_GE(step.address, previousWindowEnd);
                EXPECT_EQ(step.address % step.size, 0u);
                windowStart = step.address;
                windowEnd = uint64_t{step.address} + step.size;
                previousWindowEnd = windowEnd;
                continue;
            }
            EXPECT_EQ(step.address, next);
            EXPECT_GE(step.address, windowStart);
            EXPECT_LE(uint64_t{step.address} + step.size, windowEnd);
            EXPECT_LE(step.size, 256u);
            next += step.size;
        }
        EXPECT_EQ(next, uint64_t{last} + 1);
    }
}

TEST(WindowedSizes, TheFirstBigEnoughOrTheLast) {
    const uint32_t sectors[] = {4096, 32768, 65536};
    EXPECT_EQ(boot::ChooseSize(sectors, 3, 1), 4096u);
    EXPECT_EQ(boot::ChooseSize(sectors, 3, 4096), 4096u);
    EXPECT_EQ(boot::ChooseSize(sectors, 3, 4097), 32768u);
    EXPECT_EQ(boot::ChooseSize(sectors, 3, 100000), 65536u);
    EXPECT_EQ(boot::ChooseSize(sectors, 0, 1), 0u);
}

// Two blocks behind one extended-address record: the second one's bytes are
// read whole although the first one's records come first.
TEST(WindowedImageRange, ReadsABlockWholeBehindAnotherOfItsPage) {
    const Bytes a = Pattern(32, 1), b = Pattern(48, 2);
    HexData data = bootsim::MakeHexData(0x100000, a);
    for (const auto& [address, byte] : bootsim::MakeHexData(0x100100, b))
        data[address] = byte;
    bootsim::HexWriteOptions options;
    options.recordBytes = 16;
    boot::ImageModel model;
    int file = boot::AddImageBytes(model, "R.HEX", bootsim::FormatIntelHex(data, options));
    uint32_t line = 0;
    ASSERT_EQ(boot::ScanHexFile(model, file, model.blocks, &line), 0);
    ASSERT_TRUE(boot::SortBlocks(nullptr, model).IsOk());
    ASSERT_EQ(model.blocks.size(), 2u);
    ASSERT_EQ(model.blocks[1].charPosition, model.blocks[0].charPosition) << "one record names both blocks' page";

    Bytes read(b.size());
    ASSERT_EQ(boot::BootReadImageRange(model, 0x100100, static_cast<uint32_t>(b.size()), read.data()), 0);
    EXPECT_EQ(read, b);
    Bytes part(12);
    ASSERT_EQ(boot::BootReadImageRange(model, 0x100010, 12, part.data()), 0);
    EXPECT_EQ(part, Bytes(a.begin() + 16, a.begin() + 28));
    Bytes gap(4);
    EXPECT_EQ(boot::BootReadImageRange(model, 0x100080, 4, gap.data()), -1) << "bytes no block holds";
}

// --- against the simulated boot program --------------------------------------

class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = bootsim::MakeHexData(0x100, Pattern(0x40, 1));
        second_ = bootsim::MakeHexData(0x100000, Pattern(256, 2));
        third_ = bootsim::MakeHexData(0x1000000, Pattern(257, 3));
    }
    // A 1 MiB drive with loader type 5, the image's three regions analysed.
    void StartRun(BootPeerRun& run, std::vector<std::pair<std::string, std::string>> files = {}) {
        bootsim::BootPeerConfig config;
        config.deviceCodeLow = config.deviceCodeHigh = 0x21;
        config.loaderVersion = 5;
        run.Start({config});
        ASSERT_FALSE(HasFatalFailure());
        if (files.empty()) {
            HexData all = image_;
            all.insert(second_.begin(), second_.end());
            all.insert(third_.begin(), third_.end());
            files = {{"FIVE.HEX", bootsim::FormatIntelHex(all)}};
        }
        run.WriteModule(1, files);
        ASSERT_EQ(run.Analyse(1), 0) << run.report.pane;
    }
    static std::string Text(BootPeerRun& run, int id) { return GetBootText(run.boot->Engine(), id); }

    BootPeerRun run_;
    HexData image_, second_, third_;
};

TEST_F(WindowedTest, ProgramsBothRegionsThroughWindows) {
    StartRun(run_);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    const bootsim::BootPeerLog& log = peer.Log();
    EXPECT_TRUE(log.violations.empty()) << log.violations.front();
    ASSERT_EQ(log.windows.size(), 2u);
    EXPECT_EQ(log.windows[0].start, 0x100000u);
    EXPECT_EQ(log.windows[0].sectorBytes, 4096u);
    EXPECT_EQ(log.windows[1].start, 0x0u) << "region 0x3323 goes out from 0";
    ASSERT_EQ(log.chunks.size(), 3u);
    EXPECT_EQ(log.chunks[0].length, 256);
    EXPECT_TRUE(log.chunks[0].last);
    EXPECT_EQ(log.chunks[0].records, 8);
    EXPECT_EQ(log.chunks[1].length, 256);
    EXPECT_FALSE(log.chunks[1].last);
    EXPECT_EQ(log.chunks[2].address, 0x100u);
    EXPECT_EQ(log.chunks[2].windowOffset, 0x100);
    EXPECT_EQ(log.chunks[2].length, 1);
    EXPECT_TRUE(log.chunks[2].last);
    EXPECT_EQ(log.closings, 1);

    std::map<uint32_t, uint8_t> expected;
    for (const auto& [address, byte] : second_)
        expected[address] = byte;
    for (const auto& [address, byte] : third_)
        expected[address - 0x1000000] = byte;
    EXPECT_EQ(peer.Memory().External(), expected);
}

TEST_F(WindowedTest, ARefusedOrUnansweredRecordIsSentAgain) {
    StartRun(run_);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run_.server.Inject({Exchange::DataRecord, Fault::Refuse, 2}));
    ASSERT_TRUE(run_.server.Inject({Exchange::DataRecord, Fault::NoAnswer, 12}));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    EXPECT_TRUE(peer.Log().violations.empty()) << peer.Log().violations.front();
    EXPECT_EQ(peer.Log().recaptures, 1);
    int fullRecords = 0;
    for (const bootsim::Frame& frame : peer.Transcript())
        fullRecords += frame.fromPc && frame.bytes.size() == 32 + 6 && frame.bytes[0] == ':' ? 1 : 0;
    EXPECT_EQ(fullRecords, 2 + 16 + 2) << "the main region's two, the chunks' sixteen, two of those twice";
    EXPECT_EQ(peer.Memory().External().size(), second_.size() + third_.size());
}

TEST_F(WindowedTest, ARegionThatFailsEndsTheRunInAReport) {
    struct Case {
        const char* name;
        bootsim::FaultRule rule;
        int result;
    };
    const Case cases[] = {
        {"window not opened", {Exchange::WindowOpen, Fault::Refuse}, boot::kWindowedRefused},
        {"window not erased", {Exchange::WindowErase, Fault::ErrorReport}, boot::kWindowedEraseFailed},
        {"record refused five times", {Exchange::DataRecord, Fault::Refuse, 0, 5}, boot::kWindowedRefused},
        {"chunk end refused", {Exchange::ChunkEnd, Fault::Refuse}, boot::kWindowedEraseFailed},
        {"chunk not written", {Exchange::ChunkCommit, Fault::ErrorReport}, boot::kWindowedCommitFailed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        StartRun(run);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(run.server.Inject(test.rule));
        EXPECT_NE(run.Program(boot::kOperationProgram), 0);
        ASSERT_EQ(run.ErrorBoxes().size(), 1u);
        EXPECT_TRUE(run.FatalWith(Text(run, 38), boot::kDetailWindowedFailed + static_cast<uint32_t>(-test.result)))
            << run.ErrorBoxes()[0].text;
        EXPECT_TRUE(Contains(run.ErrorBoxes()[0].text, "0x3322"));
        EXPECT_FALSE(run.PortOpen());
        EXPECT_EQ(run.Peer().Log().closings, 0);
    }
}

TEST_F(WindowedTest, OverlappingBlocksOfARegionAreRefusedBeforeAnyWindow) {
    BootPeerRun run;
    StartRun(run, {{"MAIN.HEX", bootsim::FormatIntelHex(image_)},
                   {"SECOND.HEX", bootsim::FormatIntelHex(second_)},
                   {"OVER.HEX", bootsim::FormatIntelHex(bootsim::MakeHexData(0x100080, Pattern(16, 9)))}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(run.Program(boot::kOperationProgram), 0);
    EXPECT_TRUE(run.FatalWith(Text(run, 81), boot::kDetailWindowedOverlap));
    EXPECT_TRUE(run.Peer().Log().windows.empty());
    EXPECT_TRUE(run.Peer().Log().segments.empty());
}

}  // namespace
