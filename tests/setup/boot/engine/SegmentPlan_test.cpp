// The segment plan, the ranges a run leaves out, and the line reader's
// refusals of records it cannot send (no drive needed for either).
#include "setup/boot/engine/SegmentTransfer.h"

#include "setup/boot/engine/ImageAnalysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using boot::HexBlock_st;
using boot::SegmentPlanEntry;
using ::testing::ElementsAreArray;

struct Span {
    uint32_t start, end;
    uint32_t region = boot::kRegionMain;
    int32_t file = 0;
};

// Blocks linked in the order given (which must be address order).
std::vector<HexBlock_st> Blocks(const std::vector<Span>& spans) {
    std::vector<HexBlock_st> blocks;
    for (size_t i = 0; i < spans.size(); ++i) {
        HexBlock_st block;
        block.startAddress = spans[i].start;
        block.endAddress = spans[i].end;
        block.byteCount = spans[i].end - spans[i].start + 1;
        block.regionId = spans[i].region;
        block.fileIndex = spans[i].file;
        block.previousBlock = static_cast<int32_t>(i);
        block.nextBlock = i + 1 < spans.size() ? static_cast<int32_t>(i + 2) : -1;
        blocks.push_back(block);
    }
    return blocks;
}

Span InSegment(int s, uint32_t region = boot::kRegionMain) {
    return {static_cast<uint32_t>(s) << 16 | 0x100, static_cast<uint32_t>(s) << 16 | 0x1FF, region};
}

TEST(SegmentPlan, PairsFirstThenSinglesSegmentZeroLast) {
    struct Case {
        const char* name;
        std::vector<Span> spans;
        uint32_t flashStart, flashEnd;
        std::vector<SegmentPlanEntry> plan;
        std::string used;
    };
    const Case cases[] = {
        {"segments 0, 1, 2 and 5",
         {InSegment(0), InSegment(1), InSegment(2), InSegment(5)},
         0,
         0x100000,
         {{-1, -1, 5}, {-1, -1, 2}, {1, 0, -1}},
         "0125"},
        {"a 256 KiB flash drops segment 5",
         {InSegment(0), InSegment(1), InSegment(2), InSegment(5)},
         0,
         0x40000,
         {{-1, -1, 2}, {1, 0, -1}},
         "012"},
        {"no segment 0: the plan as built", {InSegment(2), InSegment(3), InSegment(6)}, 0, 0x100000,
         {{2, 3, -1}, {-1, -1, 6}}, "236"},
        {"a single segment 0 keeps its order", {InSegment(0), InSegment(3)}, 0, 0x100000,
         {{-1, -1, 3}, {-1, -1, 0}}, "03"},
        {"a flash starting at 64 KiB drops segment 0", {InSegment(0), InSegment(1)}, 0x10000, 0x100000,
         {{-1, -1, 1}}, "1"},
        {"segments above 15 and other regions are not planned",
         {InSegment(1), InSegment(4, 0), {0x100000, 0x1000FF, boot::kRegionSecond}},
         0,
         0x100000,
         {{-1, -1, 1}},
         "1"},
        {"a block over a segment's end marks both", {{0x1FF00, 0x200FF}}, 0, 0x100000, {{-1, -1, 1}, {-1, -1, 2}},
         "12"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string used;
        SegmentPlan_st plan = boot::PlanSegments(Blocks(test.spans), test.flashStart, test.flashEnd, &used);
        std::vector<SegmentPlanEntry> entries(plan.entries.begin(), plan.entries.begin() + plan.count);
        EXPECT_THAT(entries, ElementsAreArray(test.plan));
        EXPECT_EQ(used, test.used);
    }
}

TEST(SegmentPlan, NamesTheRangesARunLeavesOut) {
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* name;
        std::vector<Span> spans;
        uint32_t flashEnd;
        Ranges left;
    };
    const Case cases[] = {
        {"all inside", {InSegment(0), InSegment(3)}, 0x40000, {}},
        {"beyond the flash, adjacent blocks joined",
         {InSegment(0), {0x48000, 0x480FF}, {0x48100, 0x481FF}},
         0x40000,
         {{0x48000, 0x481FF}}},
        {"outside every region", {InSegment(0), {0x250000, 0x2500FF, 0}}, 0x100000, {{0x250000, 0x2500FF}}},
        {"a region-0 block in a sent segment goes with it", {InSegment(0), {0x200, 0x2FF, 0}}, 0x40000, {}},
        {"windowed regions and the stamp's block do not count",
         {{0xBF82, 0xBF89, 0, boot::kFirstMemoryFile}, {0x100000, 0x1000FF, boot::kRegionSecond}},
         0x100000,
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(boot::UnprogrammedRanges(Blocks(test.spans), 0, test.flashEnd), test.left);
    }
}

// A record the line sender cannot send is refused before anything goes
// out, with the result and the record's message, character and detail.
TEST(HexLine, RefusesRecordsItCannotSend) {
    struct Case {
        const char* name;
        std::string text;
        int result;
        int message;
        uint32_t character;
    };
    const Case cases[] = {
        {"no ':'", "X10000000", boot::kLineNoColon, 33, 0},
        {"bad digit in the count", ":G0010000", boot::kLineBadHeader, 33, 1},
        {"bad digit in the address", ":020X10000102EA", boot::kLineBadHeader, 33, 3},
        {"lower-case data", ":0201000001a2FA", boot::kReadBadDigit, 33, 11},
        {"file ends inside the data", ":04010000010203", boot::kReadEnd, 33, 15},
        {"wrong checksum", ":0201000001020A", boot::kLineChecksum, 39, 15},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootEngine_st engine;
        engine.port = 99;  // never opened: a line that got as far as sending would fail fatally
        BootImageModel& model = boot::EngineImage(engine);
        int file = boot::AddImageBytes(model, "L.HEX", test.text);
        BootError_st record;
        uint32_t characters = 0;
        const boot::BootValue<int> line = BootSendHexLine(engine, file, &record, &characters);
        EXPECT_EQ(line.value, test.result);
        EXPECT_EQ(record.messageId, test.message);
        EXPECT_EQ(record.character, test.character);
        // A refused line is the caller's to report: the step itself is ok.
        EXPECT_TRUE(line.IsOk());
        EXPECT_FALSE(engine.fatal);
    }
}

}  // namespace
