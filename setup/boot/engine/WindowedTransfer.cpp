#include "setup/boot/engine/WindowedTransfer.h"

#include "setup/boot/engine/BootLink.h"
#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/ImageAnalysis.h"

#include <algorithm>
#include <cmath>

using namespace boot;

namespace {

constexpr uint8_t kAck = 0x11;
constexpr uint8_t kOk = 0x12;
constexpr std::array<uint8_t, 8> kChunkEndRecord = {':', 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFD};

// An extended answer of `length` bytes whose status bytes 2-5 are all 0.
bool ConfirmedAnswer(const BootEngine_st& engine, size_t length) {
    if (engine.messageLength != length || engine.message[0] != 0x1A || engine.message[1] != length)
        return false;
    return engine.message[2] == 0 && engine.message[3] == 0 && engine.message[4] == 0 && engine.message[5] == 0;
}

void Send(BootEngine_st& engine, const std::vector<uint8_t>& message, int* failed) {
    BootSendMessage(engine, message).Mark(failed);
}

struct Run {
    const HexBlock_st* first = nullptr;
    const HexBlock_st* last = nullptr;
};

}  // namespace

namespace boot {

uint32_t ChooseSize(const uint32_t* sizes, int count, uint32_t needed) {
    if (sizes == nullptr || count <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        if (sizes[i] >= needed)
            return sizes[i];
    return sizes[count - 1];
}

uint32_t WindowedOffset(uint32_t regionId) { return regionId == kRegionThird ? 0xFF000000u : 0u; }

std::vector<WindowStep> PlanWindowedRun(uint32_t first, uint32_t last, const FlashGeometry_st& geometry,
                                        OpenWindowState& window) {
    std::vector<WindowStep> steps;
    const int sectors = std::clamp(geometry.sectorCount, 0, 3);
    const int chunks = std::clamp(geometry.chunkCount, 0, 1);
    if (sectors == 0 || chunks == 0 || last < first)
        return {};
    uint64_t x = first;
    const uint64_t end = static_cast<uint64_t>(last) + 1;  // exclusive
    while (x < end) {
        if (!(window.open && window.start <= x && x < window.end)) {
            // Below the open window: only overlapping blocks lead here.
            if (window.open && x < window.end)
                return {};
            const uint64_t needed = end - x;
            int index = 0;
            while (index + 1 < sectors && geometry.sectorSizes[index] < needed)
                ++index;
            uint64_t size = geometry.sectorSizes[index];
            uint64_t start = size != 0 ? x / size * size : 0;
            // A larger sector would reach back over the window before; take
            // a smaller one that starts at or after its end.
            while (window.open && start < window.end && index > 0) {
                size = geometry.sectorSizes[--index];
                start = x / size * size;
            }
            if (size == 0 || (window.open && start < window.end))
                return {};
            window.open = true;
            window.start = static_cast<uint32_t>(start);
            window.end = start + size;
            steps.push_back({WindowStep::OpenWindow, window.start, static_cast<uint32_t>(size), 0, false});
        }
        while (x < end && x < window.end) {
            const uint64_t rest = end - x;
            uint64_t length = std::min<uint64_t>(
                ChooseSize(geometry.chunkSizes, chunks, static_cast<uint32_t>(std::min<uint64_t>(rest, 0xFFFFFFFFu))),
                rest);
            // A chunk never runs past its window: the next window's erase
            // would take its tail.
            length = std::min(length, window.end - x);
            if (length == 0)
                return {};
            const bool lastChunk = x + length >= end || x + length >= window.end;
            steps.push_back({WindowStep::Chunk, static_cast<uint32_t>(x), static_cast<uint32_t>(length),
                             static_cast<uint16_t>(x - window.start), lastChunk});
            x += length;
        }
    }
    return steps;
}

int BootReadImageRange(ImageModel& model, uint32_t address, uint32_t length, uint8_t* buffer) {
    if (length == 0)
        return 0;
    if (buffer == nullptr)
        return -1;
    const uint64_t end = static_cast<uint64_t>(address) + length;  // exclusive
    std::vector<bool> have(length, false);
    uint32_t stored = 0;
    for (int number : BlocksInAddressOrder(model.blocks)) {
        const HexBlock_st& block = model.blocks[number - 1];
        if (block.endAddress < address || block.startAddress >= end)
            continue;
        const int file = block.fileIndex;
        if (SeekImageFile(model, file, static_cast<long>(block.charPosition), 0) != 0)
            return -1;
        // The base is the block's own: a block of a file without extended
        // records must not inherit the page of another file's block.
        uint32_t base = 0;
        uint32_t remaining = block.byteCount;
        while (remaining > 0 && stored < length) {
            int error = 0;
            uint8_t c = 0;
            do {
                c = ReadImageChar(model, file, &error);
            } while (error == 0 && c != ':');
            if (error != 0)
                break;
            const uint8_t count = ReadHexByte(model, file, &error);
            const uint16_t field = ReadHexWord(model, file, &error);
            const uint8_t type = ReadHexByte(model, file, &error);
            uint8_t sum = static_cast<uint8_t>(count + (field >> 8) + (field & 0xFF) + type);
            std::vector<uint8_t> data(count);
            for (uint8_t& byte : data) {
                byte = ReadHexByte(model, file, &error);
                sum = static_cast<uint8_t>(sum + byte);
            }
            sum = static_cast<uint8_t>(sum + ReadHexByte(model, file, &error));
            if (error != 0 || sum != 0)
                return -1;
            if (type == 1)
                break;
            if (type == 2 && count >= 2) {
                base = ((static_cast<uint32_t>(data[0]) << 8) | data[1]) * 16u;
                continue;
            }
            if (type == 4 && count >= 2) {
                base = ((static_cast<uint32_t>(data[0]) << 8) | data[1]) * 65536u;
                continue;
            }
            if (type != 0)
                continue;
            const uint32_t recordStart = base + field;
            if (recordStart >= end && recordStart >= block.startAddress && recordStart <= block.endAddress)
                break;  // a block's records rise: nothing further of the range follows
            for (size_t j = 0; j < data.size(); ++j) {
                const uint32_t at = recordStart + static_cast<uint32_t>(j);
                // Only the block's own bytes count against it: records of
                // another block read on the way do not cut it short.
                if (at >= block.startAddress && at <= block.endAddress && remaining > 0)
                    --remaining;
                if (at >= address && at < end && !have[at - address]) {
                    have[at - address] = true;
                    buffer[at - address] = data[j];
                    ++stored;
                }
            }
        }
        if (stored == length)
            break;
    }
    return stored == length ? 0 : -1;
}

}  // namespace boot

static int BootSendDataPacketsFlagged(BootEngine_st& engine, const uint8_t* bytes, uint32_t length,
                                      WindowProgress_st* progress, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    WindowProgress_st scratchProgress;
    if (progress == nullptr)
        progress = &scratchProgress;
    if (engine.fatal || (length > 0 && bytes == nullptr)) {
        *failed = engine.fatal ? 1 : *failed;
        return kWindowedRefused;
    }
    uint32_t offset = 0;
    int tries = 0;
    std::vector<uint8_t> record;
    while (offset < length) {
        const uint32_t n = std::min<uint32_t>(length - offset, kDataRecordBytes);
        record.assign({':', static_cast<uint8_t>(n), static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset),
                       0x00});
        record.insert(record.end(), bytes + offset, bytes + offset + n);
        uint8_t sum = 0;
        for (size_t i = 1; i < record.size(); ++i)
            sum = static_cast<uint8_t>(sum + record[i]);
        record.push_back(static_cast<uint8_t>(-sum));

        BootSendRaw(engine, record.data(), static_cast<int>(record.size()), kLogHex).Mark(failed);
        if (engine.fatal)
            return kWindowedRefused;
        engine.timeoutTolerance = true;
        int result = BootReceiveMessage(engine, BootWait(engine, 0.5)).Mark(failed);
        if (engine.fatal)
            return kWindowedRefused;
        if (result == kLinkTimedOut) {
            *failed = 0;
            if (BootRecapture(engine).Mark(failed) != 0) {
                engine.timeoutTolerance = false;
                BootFatal(engine, 24, engine.lineNumber, 0, 0, {}).Mark(failed);
                return kWindowedRefused;
            }
            // A record that keeps getting no answer counts as refused, so
            // a drive that answers only the recapture cannot hold us here.
            if (++tries >= kDataRecordTries) {
                engine.timeoutTolerance = false;
                return kWindowedRefused;
            }
            continue;
        }
        engine.timeoutTolerance = false;
        if (result != 0)
            return kWindowedRefused;
        BootLineProgress(engine, &progress->step, true);
        if (engine.message[0] == kAck) {
            progress->accumulator += n * progress->linesPerByte;
            const double whole = std::floor(progress->accumulator);
            if (whole >= 1) {
                engine.lineNumber += static_cast<uint32_t>(whole);
                progress->accumulator -= whole;
            }
            tries = 0;
            offset += n;
            continue;
        }
        if (++tries >= kDataRecordTries)
            return kWindowedRefused;
    }
    BootSendRaw(engine, kChunkEndRecord.data(), static_cast<int>(kChunkEndRecord.size()), kLogHex).Mark(failed);
    if (engine.fatal)
        return kWindowedRefused;
    int header = BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
    if (engine.fatal)
        return kWindowedRefused;
    return header == kOk ? kWindowedDone : kWindowedEraseFailed;
}

static int BootProgramWindowedFlagged(BootEngine_st& engine, uint32_t regionId, const FlashGeometry_st& geometry,
                                      WindowProgress_st* progress, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    WindowProgress_st scratchProgress;
    if (progress == nullptr)
        progress = &scratchProgress;
    if (engine.fatal) {
        *failed = 1;
        return kWindowedRefused;
    }
    if (regionId != kRegionSecond && regionId != kRegionThird)
        return kWindowedRefused;
    ImageModel& model = EngineImage(engine);
    const uint32_t offset = WindowedOffset(regionId);
    OpenWindowState window;
    uint8_t handle = 0;

    auto transfer = [&](const Run& run) -> int {
        const uint32_t first = run.first->startAddress + offset;
        const uint32_t last = run.last->endAddress + offset;
        const int64_t lines = static_cast<int64_t>(run.last->lastLine) -
                              static_cast<int64_t>(BlockFirstSentLine(*run.first)) + 1;
        const double bytes = static_cast<double>(last) - static_cast<double>(first) + 1;
        progress->linesPerByte = lines > 0 ? static_cast<double>(lines) / bytes : 0;

        // A run may go on in the window the previous run left open.
        uint32_t sectorSize = window.open ? static_cast<uint32_t>(window.end - window.start) : 0;
        const std::vector<WindowStep> steps = PlanWindowedRun(first, last, geometry, window);
        if (steps.empty())
            return kWindowedRefused;
        std::vector<uint8_t> chunk;
        std::vector<uint8_t> message;
        for (const WindowStep& step : steps) {
            if (step.kind == WindowStep::OpenWindow) {
                sectorSize = step.size;
                message = {0xB1};
                AppendLittleEndian(message, step.address, 4);
                message.push_back(0x00);
                message.push_back(0x00);
                AppendLittleEndian(message, step.size, 4);
                Send(engine, message, failed);
                int header = BootReceiveHeader(engine, BootWait(engine, 2) + 1000).Mark(failed);
                if (engine.fatal)
                    return kWindowedRefused;
                if (header != 0x2C || engine.messageLength < 2)
                    return kWindowedRefused;
                handle = engine.message[1];
                message = {0x70};
                AppendLittleEndian(message, step.address, 4);
                AppendLittleEndian(message, (step.size + 1023) / 1024, 2);
                Send(engine, message, failed);
                BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
                if (engine.fatal)
                    return kWindowedRefused;
                if (!ConfirmedAnswer(engine, 6))
                    return kWindowedEraseFailed;
                continue;
            }
            chunk.assign(step.size, 0);
            if (BootReadImageRange(model, step.address - offset, step.size, chunk.data()) != 0)
                return kWindowedRefused;
            message = {0x60};
            AppendLittleEndian(message, step.address & (sectorSize - 1), 4);
            message.push_back(handle);
            Send(engine, message, failed);
            if (engine.fatal)
                return kWindowedRefused;
            int result = BootSendDataPackets(engine, chunk.data(), step.size, progress).Mark(failed);
            if (engine.fatal || result != kWindowedDone)
                return result != kWindowedDone ? result : kWindowedRefused;
            message = {0xB0};
            AppendLittleEndian(message, step.address, 4);
            AppendLittleEndian(message, step.windowOffset, 2);
            AppendLittleEndian(message, step.size, 2);
            message.push_back(handle);
            message.push_back(step.last ? 1 : 0);
            Send(engine, message, failed);
            BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
            if (engine.fatal)
                return kWindowedRefused;
            if (!ConfirmedAnswer(engine, 7))
                return kWindowedCommitFailed;
        }
        return kWindowedDone;
    };

    Run run;
    for (int number : BlocksInAddressOrder(model.blocks)) {
        const HexBlock_st& block = model.blocks[number - 1];
        const bool ours = block.regionId == regionId;
        const bool continues = ours && run.last != nullptr &&
                               static_cast<uint64_t>(run.last->endAddress) + 1 == block.startAddress;
        if (run.first != nullptr && !continues) {
            int result = transfer(run);
            if (engine.fatal) {
                *failed = 1;
                return kWindowedRefused;
            }
            if (result != kWindowedDone)
                return result;
            run = {};
        }
        if (!ours)
            continue;
        if (run.first == nullptr)
            run.first = &block;
        run.last = &block;
    }
    if (run.first != nullptr) {
        int result = transfer(run);
        if (engine.fatal) {
            *failed = 1;
            return kWindowedRefused;
        }
        return result;
    }
    return kWindowedDone;
}

// The steps' bodies above gather failures in a local flag; each step
// returns its result.

BootValue<int> BootProgramWindowed(BootEngine_st& engine, uint32_t regionId, const FlashGeometry_st& geometry,
                                   WindowProgress_st* progress) {
    int failed = 0;
    const int value = BootProgramWindowedFlagged(engine, regionId, geometry, progress, &failed);
    return {value, BootFlagResult(engine, failed)};
}

BootValue<int> BootSendDataPackets(BootEngine_st& engine, const uint8_t* bytes, uint32_t length,
                                   WindowProgress_st* progress) {
    int failed = 0;
    const int value = BootSendDataPacketsFlagged(engine, bytes, length, progress, &failed);
    return {value, BootFlagResult(engine, failed)};
}
