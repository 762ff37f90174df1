// Takes any bytes as a firmware image file: the record scan refuses it or
// cuts it into blocks, and then the blocks must agree with the file (a
// second reader finds the same bytes), sort into address order, and survive
// the version scan, the flash layout and the stamp's insertion. The same
// bytes also go through the memory-read record decoder and the stamp check.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "setup/boot/engine/BootStamp.h"
#include "setup/boot/engine/HexImage.h"
#include "setup/boot/engine/ImageAnalysis.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

class QuietContext : public boot::ImageContext {
public:
    std::string WorkingFolder() override { return "/nonexistent"; }
    bool DebugFlag() override { return false; }
    void DebugLog(std::string_view) override {}
    void Print(std::string_view, int) override {}
    void Fatal(const boot::ImageError&) override { ++fatals; }
    void TraceFailure(unsigned) override {}
    boot::BootValue<std::string> ModuleList(int, bool) override { return boot::BootValue<std::string>::Ok({}); }
    std::string ProgressCaption() override { return "p"; }
    void StartProgress(std::string_view, int) override {}
    void StepProgress(std::string_view) override {}
    void ClearProgress() override {}
    int fatals = 0;
};

// The data bytes of records line..lastLine, read again with the version
// scan's reader.
uint32_t BytesOfBlock(boot::ImageModel& model, const boot::HexBlock_st& block) {
    if (boot::SeekBlockRecord(model, block, block.line) != 0)
        return 0;
    uint32_t number = block.line - 1;
    uint32_t base = 0;
    uint32_t total = 0;
    boot::HexRecord record;
    while (boot::ReadHexRecord(model, block.fileIndex, &base, record, &number) != 0 && number <= block.lastLine)
        total += static_cast<uint32_t>(record.data.size());
    return total;
}

void CheckImage(const std::string& text) {
    QuietContext context;
    boot::ImageModel model;
    int index = boot::AddImageBytes(model, "fuzz.hex", text);
    uint32_t errorLine = 0;
    int code = boot::ScanHexFile(model, index, model.blocks, &errorLine, &context);
    if (code != 0) {
        Check(model.blocks.size() <= boot::kMaxBlocks);
        return;
    }
    Check(model.blocks.size() <= boot::kMaxBlocks);
    uint64_t totalBytes = 0;
    for (const boot::HexBlock_st& b : model.blocks) {
        Check(b.byteCount > 0);
        Check(b.startAddress <= b.endAddress);
        Check(static_cast<uint64_t>(b.endAddress) - b.startAddress + 1 == b.byteCount);
        Check(b.line >= 1 && b.line <= b.lastLine);
        Check(b.extLine < b.line);
        Check(b.charPosition < text.size());
        Check(b.extLine == 0 || text[b.charPosition] == ':');
        Check(BytesOfBlock(model, b) == b.byteCount);
        totalBytes += b.byteCount;
    }

    boot::CrossCheckImage(model);
    Check(model.crossBlocks.size() <= boot::kMaxBlocks + 1);

    if (boot::SortBlocks(&context, model).IsFailed()) {
        Check(context.fatals == 1);
        return;
    }
    std::vector<int> order = boot::BlocksInAddressOrder(model.blocks);
    Check(order.size() == model.blocks.size());
    for (size_t i = 1; i < order.size(); ++i)
        Check(model.blocks[order[i - 1] - 1].startAddress <= model.blocks[order[i] - 1].startAddress);

    int type = 0;
    const boot::BootValue<int> found = boot::FindImageVersion(&context, model, &type);
    const int version = found.value;
    Check(model.versionText.size() <= boot::kMaxVersionText);
    Check(model.regionTables.size() <= boot::kMaxRegionTables);
    size_t pairs = 0;
    for (const boot::RegionTable_st& t : model.regionTables) {
        Check(t.pairCount <= boot::kMaxPairsPerTable);
        pairs += t.pairs.size();
    }
    Check(pairs <= boot::kMaxRegionPairs);
    if (found.IsFailed())
        return;
    Check(version == 0 || type == boot::kImageTypeAxis || type == boot::kImageTypeHlox2);

    std::array<uint32_t, 3> totals{};
    boot::FlashAssignment assigned = boot::AssignFlashRegions(&context, model, boot::FlashLayoutFor(5), totals);
    Check(static_cast<uint64_t>(totals[0]) + totals[1] + totals[2] + assigned.bytesOutside == totalBytes);

    boot::Stamp stamp{};
    boot::HexBlock_st stampBlock;
    Check(boot::WriteStampHex(model, boot::kStampAddress, boot::kStampLength, stamp.data(), &stampBlock) == 0);
    size_t before = model.blocks.size();
    int inserted = boot::InsertBlock(model, stampBlock);
    Check(model.blocks.size() == before + (inserted == 0 ? 1 : 0));
    Check(boot::BlocksInAddressOrder(model.blocks).size() == model.blocks.size());
}

void CheckRecords(const uint8_t* data, size_t size) {
    // The input cut into records by their count bytes, as a memory read.
    size_t at = 0;
    boot::StampRecordSource source = [&](std::vector<uint8_t>& record) {
        if (at >= size)
            return boot::RecordResult::End;
        size_t n = std::min<size_t>(size - at, static_cast<size_t>(data[at]) + 5);
        record.assign(data + at, data + at + n);
        at += n;
        return boot::RecordResult::Record;
    };
    const boot::BootValue<int> valid = boot::ReadDriveStamp(source, nullptr, size + 1);
    Check(valid.IsOk() && (valid.value == 0 || valid.value == 1));
    boot::MemoryRecord record;
    if (boot::DecodeMemoryRecord(data, size, &record) == 0)
        Check(record.data.size() + 5 == size && record.type <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckImage(std::string(reinterpret_cast<const char*>(data), size));
    CheckRecords(data, size);
    return 0;
}
