#include "setup/boot/engine/SegmentTransfer.h"

#include "platform/win/numbers.h"
#include "setup/boot/engine/BootLink.h"
#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "setup/boot/engine/WindowedTransfer.h"

#include <algorithm>
#include <vector>

using namespace boot;

namespace {

constexpr int kTextTransferCaption = 48;
constexpr int kTextBurning = 53;

// Fatal-report details of the transfer.
constexpr uint32_t kDetailNoBlockInSegment = 14;
constexpr uint32_t kDetailBlockCrossesSegment = 15;
constexpr uint32_t kDetailSegmentNotClosed = 22;
constexpr uint32_t kDetailChecksumNotStarted = 27;
constexpr uint32_t kDetailChecksumNotDone = 28;
constexpr uint32_t kDetailSegmentNotAcknowledged = 60;
constexpr uint32_t kDetailLineFailed = 70;
constexpr uint32_t kDetailNextLine = 75;
constexpr uint32_t kDetailBurnNotAcknowledged = 80;
constexpr uint32_t kDetailBurnWrongSegments = 85;
constexpr uint32_t kDetailBurnError = 95;
constexpr uint32_t kDetailBurnOtherAnswer = 100;
constexpr uint32_t kDetailBurnUnexpectedSegment = 105;

// The unprogrammed ranges a warning lists before it says "...".
constexpr size_t kWarningRanges = 8;

constexpr uint8_t kAck = 0x11;
constexpr uint8_t kOk = 0x12;
constexpr uint8_t kExtended = 0x1A;

std::string Hex(uint32_t value) { return win::FormatHex(value); }

int SegmentOf(uint32_t address) { return static_cast<int>(address >> 16); }

bool IsWindowedRegion(uint32_t id) { return id == kRegionSecond || id == kRegionThird; }

// Two blocks of one windowed region that share an address: the second
// window would erase what the first chunk programmed.
const HexBlock_st* FirstWindowedOverlap(const std::vector<HexBlock_st>& blocks) {
    const HexBlock_st* previous = nullptr;
    for (int number : BlocksInAddressOrder(blocks)) {
        const HexBlock_st& block = blocks[number - 1];
        if (!IsWindowedRegion(block.regionId))
            continue;
        if (previous != nullptr && previous->regionId == block.regionId && block.startAddress <= previous->endAddress)
            return &block;
        previous = &block;
    }
    return nullptr;
}

bool HasWindowedBlocks(const std::vector<HexBlock_st>& blocks) {
    return std::any_of(blocks.begin(), blocks.end(),
                       [](const HexBlock_st& block) { return IsWindowedRegion(block.regionId); });
}

// Requests (0x2B) or prepares (0x2E) one segment until the loader names it.
bool RequestSegment(BootEngine_st& engine, int segment, bool send, int* failed) {
    const uint8_t number = static_cast<uint8_t>(segment);
    BootDebugPrint(engine, std::string(send ? "\r\nVoy a mandar el segmento " : "\r\nVoy a preparar el segmento ") +
                               win::FormatInt(segment) + "\r\n");
    for (int attempt = 1;; ++attempt) {
        BootSendBytes(engine, {static_cast<uint8_t>(send ? 0x2B : 0x2E), number}).Mark(failed);
        int header = BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
        if (BootRunEnded(engine, failed))
            return false;
        if (header == 0x2C && engine.messageLength >= 2 && engine.message[1] == number)
            return true;
        BootDebugPrint(engine, "El segmento que esta esperando kdrv no es el que le quiero enviar", kPrintTrace);
        if (attempt >= kSegmentRequestTries) {
            BootFatal(engine, 43, 0, 0, kDetailSegmentNotAcknowledged, {}).Mark(failed);
            return false;
        }
    }
}

void ChecksumRequest(BootEngine_st& engine, int* failed) {
    BootDebugPrint(engine, "Preparado para hacer chk de version >= 4\r\n");
    BootSendBytes(engine, {0x2F, 0xA4}).Mark(failed);
    int header = BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return;
    if (header != kAck) {
        BootFatal(engine, 43, 0, 0, kDetailChecksumNotStarted, {}).Mark(failed);
        return;
    }
    BootDebugPrint(engine, "El kdrv ha empezado a calcular el chk\r\n");
    header = BootReceiveHeader(engine, BootWait(engine, 5)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return;
    if (header != kOk) {
        BootFatal(engine, 43, 0, 0, kDetailChecksumNotDone, {}).Mark(failed);
        return;
    }
    BootDebugPrint(engine, "\r\n El kdrv ha calculado el chk\r\n");
}

// Tells the user which parts of the image the run leaves out; the run goes on.
void WarnUnprogrammed(BootEngine_st& engine, const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    if (ranges.empty())
        return;
    std::string text = GetBootText(engine, 81) + "\r\nNot in the drive's flash, not programmed:\r\n";
    for (size_t i = 0; i < ranges.size() && i < kWarningRanges; ++i)
        text += "0x" + win::FormatHex(ranges[i].first, true) + " - 0x" + win::FormatHex(ranges[i].second, true) + "\r\n";
    if (ranges.size() > kWarningRanges)
        text += "...\r\n";
    BootPrint(engine, text, kPrintWarningBox);
}

}  // namespace

namespace boot {

std::array<bool, kPlannedSegments> UsedSegments(const std::vector<HexBlock_st>& blocks, uint32_t flashStart,
                                               uint32_t flashEnd) {
    std::array<bool, kPlannedSegments> marked{};
    for (int number : BlocksInAddressOrder(blocks)) {
        const HexBlock_st& block = blocks[number - 1];
        if (block.regionId != kRegionMain)
            continue;
        for (int s = SegmentOf(block.startAddress); s <= SegmentOf(block.endAddress) && s < kPlannedSegments; ++s)
            marked[s] = true;
    }
    for (int s = 0; s < kPlannedSegments; ++s) {
        const uint64_t start = static_cast<uint64_t>(s) * kSegmentBytes;
        if (start + kSegmentBytes > flashEnd || start < flashStart)
            marked[s] = false;
    }
    return marked;
}

SegmentPlan_st PlanSegments(const std::vector<HexBlock_st>& blocks, uint32_t flashStart, uint32_t flashEnd,
                            std::string* used) {
    std::array<bool, kPlannedSegments> marked = UsedSegments(blocks, flashStart, flashEnd);
    if (used != nullptr) {
        used->clear();
        for (int s = 0; s < kPlannedSegments; ++s)
            if (marked[s])
                *used += static_cast<char>('0' + s);
    }

    SegmentPlan_st plan;
    for (int s = 0; s < kPlannedSegments; s += 2) {
        if (marked[s] && marked[s + 1]) {
            marked[s] = marked[s + 1] = false;
            plan.entries[plan.count++] = {s, s + 1, -1};
        }
    }
    for (int s = 0; s < kPlannedSegments; ++s) {
        if (marked[s]) {
            marked[s] = false;
            plan.entries[plan.count++] = {-1, -1, s};
        }
    }
    // Segment 0 goes last: it holds what starts the drive, so a run cut short
    // leaves the old start-up code in place.
    for (int i = 0; i < plan.count; ++i) {
        SegmentPlanEntry& entry = plan.entries[i];
        if (entry.first != 0 && entry.second != 0 && entry.single != 0)
            continue;
        std::swap(entry, plan.entries[plan.count - 1]);
        SegmentPlanEntry& last = plan.entries[plan.count - 1];
        if (last.single < 0)
            std::swap(last.first, last.second);
        break;
    }
    return plan;
}

std::vector<std::pair<uint32_t, uint32_t>> UnprogrammedRanges(const std::vector<HexBlock_st>& blocks,
                                                              uint32_t flashStart, uint32_t flashEnd) {
    // A segment's transfer sends every block that lies in it, whatever its
    // region; the stamp's block is ours and goes only with its segment.
    const std::array<bool, kPlannedSegments> sent = UsedSegments(blocks, flashStart, flashEnd);
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (int number : BlocksInAddressOrder(blocks)) {
        const HexBlock_st& block = blocks[number - 1];
        if (IsWindowedRegion(block.regionId) || block.fileIndex >= kFirstMemoryFile)
            continue;
        bool programmed = SegmentOf(block.endAddress) < kPlannedSegments;
        for (int s = SegmentOf(block.startAddress); programmed && s <= SegmentOf(block.endAddress); ++s)
            programmed = sent[s];
        if (programmed)
            continue;
        if (!ranges.empty() && static_cast<uint64_t>(ranges.back().second) + 1 == block.startAddress)
            ranges.back().second = block.endAddress;
        else
            ranges.emplace_back(block.startAddress, block.endAddress);
    }
    return ranges;
}

}  // namespace boot

void BootPlanSegments(BootEngine_st& engine, SegmentPlan_st* out) {
    std::string used;
    SegmentPlan_st plan = PlanSegments(EngineImage(engine).blocks, engine.flashStart, engine.flashEnd, &used);
    BootDebugPrint(engine, "Segmentos utilizados: " + used + "\r\n");
    if (out != nullptr)
        *out = plan;
}

static int BootSendHexLineFlagged(BootEngine_st& engine, int fileIndex, BootError_st* record, uint32_t* characters,
                                  int* failed) {
    BootError_st scratchRecord;
    uint32_t scratchCharacters = 0;
    int scratchFailed = 0;
    if (record == nullptr)
        record = &scratchRecord;
    if (characters == nullptr)
        characters = &scratchCharacters;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return kReadFailed;
    ImageModel& model = EngineImage(engine);
    auto refuse = [&](int16_t message, uint32_t character, uint32_t detail, int result) {
        record->messageId = message;
        record->character = character;
        record->detail = detail;
        return result;
    };

    int error = 0;
    uint8_t c = ReadImageChar(model, fileIndex, &error);
    ++*characters;
    if (error != 0 || c != ':')
        return refuse(33, 0, kLineNoColon, kLineNoColon);
    uint32_t position = 1;

    std::vector<uint8_t> frame{':'};
    const uint8_t count = ReadHexByte(model, fileIndex, &error);
    *characters += 2;
    if (error != 0)
        return refuse(33, position, static_cast<uint32_t>(error), kLineBadHeader);
    position += 2;
    const uint16_t address = ReadHexWord(model, fileIndex, &error);
    *characters += 4;
    if (error != 0)
        return refuse(33, position, static_cast<uint32_t>(error), kLineBadHeader);
    position += 4;
    const uint8_t type = ReadHexByte(model, fileIndex, &error);
    *characters += 2;
    if (error != 0)
        return refuse(33, position, static_cast<uint32_t>(error), kLineBadHeader);
    position += 2;
    frame.push_back(count);
    frame.push_back(static_cast<uint8_t>(address >> 8));
    frame.push_back(static_cast<uint8_t>(address));
    frame.push_back(type);

    // Data bytes and the checksum.
    for (int i = 0; i <= count; ++i) {
        uint8_t byte = ReadHexByte(model, fileIndex, &error);
        *characters += 2;
        if (error != 0)
            return refuse(33, position, static_cast<uint32_t>(error), error);
        position += 2;
        frame.push_back(byte);
    }
    uint8_t sum = 0;
    for (size_t i = 1; i < frame.size(); ++i)
        sum = static_cast<uint8_t>(sum + frame[i]);
    if (sum != 0)
        return refuse(39, position, kLineChecksum, kLineChecksum);

    BootSendRaw(engine, frame.data(), static_cast<int>(frame.size()), kLogHex).Mark(failed);
    if (engine.fatal)
        return kLineWrongAnswer;

    engine.timeoutTolerance = true;
    int result = BootReceiveMessage(engine, BootWait(engine, 0.5)).Mark(failed);
    if (engine.fatal)
        return kLineWrongAnswer;
    if (result == kLinkTimedOut) {
        // The tolerance stays set until a line is answered again.
        *failed = 0;
        if (BootRecapture(engine).Mark(failed) != 0) {
            *failed = 1;
            return refuse(24, 0, kLineRecaptureFailed, kLineRecaptureFailed);
        }
        return kLineRecaptured;
    }
    if (result != 0)
        return kLineWrongAnswer;
    engine.timeoutTolerance = false;
    const uint8_t header = engine.message[0];
    if (header != kAck && header != kExtended)
        return refuse(38, position, kLineWrongAnswer, kLineWrongAnswer);
    if (type == 1) {
        BootDebugPrint(engine, "\r\nRegistro de fin de fichero enviado\r\n");
        return kLineEndOfFile;
    }
    return kLineAccepted;
}

static int BootSendBlockLinesFlagged(BootEngine_st& engine, const HexBlock_st& block, BootError_st* record,
                                     int* failed) {
    BootError_st scratchRecord;
    int scratchFailed = 0;
    if (record == nullptr)
        record = &scratchRecord;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return kReadFailed;
    ImageModel& model = EngineImage(engine);
    const int file = block.fileIndex;
    const std::string name = ImageFileName(model, file);
    auto complete = [&](uint32_t line, uint32_t detail, int result) {
        record->line = line;
        record->detail = detail;
        record->text = name;
        engine.timeoutTolerance = false;
        return result;
    };

    // A block without an extended-address record before it starts at its
    // own first record, not at the file's first one.
    uint32_t line = BlockFirstSentLine(block);
    if (SeekBlockRecord(model, block, line) != 0) {
        record->messageId = 33;
        record->character = 0;
        return complete(line, kDetailNextLine, kReadFailed);
    }
    int tries = 0;
    while (line <= block.lastLine) {
        const size_t start = TellImageFile(model, file);
        uint32_t characters = 0;
        int result = BootSendHexLine(engine, file, record, &characters).Mark(failed);
        if (engine.fatal)
            return complete(line, kDetailLineFailed, result != 0 ? result : kLineWrongAnswer);
        BootLineProgress(engine, &engine.progressStep);
        if (result != kLineAccepted) {
            // A failed recapture leaves nothing to retry with.
            if (++tries >= kLineTries || *failed)
                return complete(line, kDetailLineFailed, result);
            BootDebugPrint(engine, "Me ha dado error en una linea. La mando otra vez ");
            SeekImageFile(model, file, static_cast<long>(start), 0);
            continue;
        }
        tries = 0;
        ++engine.lineNumber;
        int error = 0;
        uint8_t c = 0;
        do {
            c = ReadImageChar(model, file, &error);
        } while (error == 0 && c != ':');
        if (error == kReadEnd)
            return kLineAccepted;
        if (error != 0) {
            record->messageId = 33;
            record->character = 0;
            return complete(line, kDetailNextLine, error);
        }
        SeekImageFile(model, file, -1, 1);
        ++line;
    }
    return kLineAccepted;
}

static void BootEndSegmentFlagged(BootEngine_st& engine, int* failed) {
    BootSendRaw(engine, kEndOfSegmentRecord.data(), static_cast<int>(kEndOfSegmentRecord.size()), kLogHex).Mark(failed);
    if (engine.fatal)
        return;
    BootReceiveHeader(engine, BootWait(engine, 5)).Mark(failed);
}

static int BootSendSegmentFlagged(BootEngine_st& engine, int segment, BootError_st* record, int* failed) {
    BootError_st scratchRecord;
    int scratchFailed = 0;
    if (record == nullptr)
        record = &scratchRecord;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return kReadFailed;
    ImageModel& model = EngineImage(engine);
    const std::vector<int> order = BlocksInAddressOrder(model.blocks);
    const uint64_t low = static_cast<uint64_t>(segment) * kSegmentBytes;
    const uint64_t high = low + kSegmentBytes;
    auto inSegment = [&](uint32_t address) { return address >= low && address < high; };
    if (order.empty()) {
        BootFatal(engine, 43, 0, 0, kDetailNoBlockInSegment, {}).Mark(failed);
        return kReadFailed;
    }
    size_t i = 0;
    while (i + 1 < order.size() && model.blocks[order[i] - 1].startAddress < low)
        ++i;
    {
        const HexBlock_st& block = model.blocks[order[i] - 1];
        if (!inSegment(block.startAddress)) {
            BootFatal(engine, 43, block.extLine, 0, kDetailNoBlockInSegment, ImageFileName(model, block.fileIndex))
                .Mark(failed);
            return kReadFailed;
        }
    }
    int result = kLineAccepted;
    for (; i < order.size(); ++i) {
        const HexBlock_st& block = model.blocks[order[i] - 1];
        if (!inSegment(block.startAddress))
            break;
        if (!inSegment(block.endAddress)) {
            BootFatal(engine, 43, block.extLine, block.lastLine, kDetailBlockCrossesSegment,
                      ImageFileName(model, block.fileIndex)).Mark(failed);
            return kReadFailed;
        }
        result = BootSendBlockLines(engine, block, record).Mark(failed);
        if (result != kLineAccepted || engine.fatal)
            break;
    }
    if (result != kLineAccepted) {
        BootFatal(engine, *record).Mark(failed);  // does nothing more when a link failure was reported
        return result;
    }
    if (BootRunEnded(engine, failed))
        return kReadFailed;
    BootEndSegment(engine).Mark(failed);
    int header = BootReceiveHeader(engine, BootWait(engine, 5)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return kReadFailed;
    if (header != kOk) {
        BootFatal(engine, 43, 0, 0, kDetailSegmentNotClosed, {}).Mark(failed);
        return kReadFailed;
    }
    return kLineAccepted;
}

static void BootBurnFlagged(BootEngine_st& engine, std::array<uint8_t, 4>& burnList, BootProgRequest_st* request,
                            int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return;
    BootSendBytes(engine, {'M', burnList[0], burnList[1], burnList[2]}).Mark(failed);
    int header = BootReceiveHeader(engine, BootWait(engine, 5)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return;
    if (header == 'D') {
        const bool same = engine.messageLength >= 4 && engine.message[1] == burnList[0] &&
                          engine.message[2] == burnList[1] && engine.message[3] == burnList[2];
        if (!same) {
            BootDebugPrint(engine, "\r\nlos segmentos que va a grabar el kdrv no son los ha dicho el pc\r\n",
                           kPrintTrace);
            BootFatal(engine, 40, 0, 0, kDetailBurnWrongSegments, {}).Mark(failed);
            return;
        }
    } else {
        BootDebugPrint(engine, "\r\nel kdrv no dice que va ha grabar segmentos\r\n", kPrintTrace);
        BootFatal(engine, 40, 0, 0, kDetailBurnNotAcknowledged, {}).Mark(failed);
        return;
    }
    BootSendBytes(engine, {kOk}).Mark(failed);
    if (BootRunEnded(engine, failed))
        return;
    BootPrint(engine, "\r\n" + GetBootText(engine, 60) + " " + win::FormatInt(engine.burnCounter) + "\r\n", kPrintInfo);
    ++engine.burnCounter;

    for (int k = 0; k < 3 && burnList[k] != 0xFF; ++k) {
        bool started = false;
        for (int wait = 0; wait < kBurnStartWaits && !started; ++wait) {
            header = BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
            if (BootRunEnded(engine, failed))
                return;
            started = header == '\'';
        }
        if (!started) {
            BootFatal(engine, 40, 0, 0, kDetailBurnStartMissing, {}).Mark(failed);
            return;
        }
        BootSendBytes(engine, {kOk}).Mark(failed);
        header = BootReceiveHeader(engine, BootWait(engine, 20)).Mark(failed);
        if (BootRunEnded(engine, failed))
            return;
        if (header == '#') {
            const uint8_t segment = BootMessageByte(engine, 1);
            BootDebugPrint(engine, "El regulador ha grabado el segmento " + win::FormatInt(segment));
            auto listed = std::find(burnList.begin(), burnList.begin() + 3, segment);
            if (engine.messageLength < 2 || listed == burnList.begin() + 3) {
                BootDebugPrint(engine, "\r\nkdrv ha grabado un segmento que no le he mandado\r\n", kPrintTrace);
                BootFatal(engine, 40, 0, 0, kDetailBurnUnexpectedSegment, {}).Mark(failed);
                return;
            }
            *listed = 0xFE;
            BootSendBytes(engine, {kOk}).Mark(failed);
            if (BootRunEnded(engine, failed))
                return;
            continue;
        }
        if (header == kExtended) {
            BootDebugPrint(engine, "\r\nNo ha mandado msg de segmento grabado\r\n");
            BootProgRequest_st scratch;
            BootProgRequest_st& out = request != nullptr ? *request : scratch;
            out.burnErrorKind = BootMessageByte(engine, 2);
            std::string text;
            if (out.burnErrorKind == 0) {
                out.burnDataFlash = BootMessageByte(engine, 3);
                out.burnDataRam = BootMessageByte(engine, 4);
                out.burnFlashErrorAddress = BootMessageWord(engine, 5, 4);
                out.burnRamErrorAddress = BootMessageWord(engine, 9, 4);
                text = "\n\rFlashErr 0x" + Hex(out.burnFlashErrorAddress) + "\n\rRamErr 0x" +
                       Hex(out.burnRamErrorAddress) + "\n\rDataRam 0x" + Hex(out.burnDataRam) + "\n\rDataFlash 0x" +
                       Hex(out.burnDataFlash) + "\n\r";
            } else {
                out.burnDataFlash = BootMessageByte(engine, 3);
                out.burnFlashErrorAddress = BootMessageWord(engine, 4, 4);
                text = "\n\rFlashErrDir=0x" + Hex(out.burnFlashErrorAddress) + "\n\rDataFlashErr=0x" +
                       Hex(out.burnDataFlash) + "\n\r";
            }
            BootFatal(engine, 41, 0, 0, kDetailBurnError, text).Mark(failed);
            return;
        }
        BootFatal(engine, 40, 0, 0, kDetailBurnOtherAnswer, {}).Mark(failed);
        return;
    }
}

static int BootTransferSegmentsFlagged(BootEngine_st& engine, BootProgRequest_st* request, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return 0;
    BootProgRequest_st scratchRequest;
    if (request == nullptr)
        request = &scratchRequest;
    ImageModel& model = EngineImage(engine);

    // Checks that refuse the image before any of it is sent.
    if (const HexBlock_st* overlap = FirstWindowedOverlap(model.blocks)) {
        BootFatal(engine, 81, overlap->line, 0, kDetailWindowedOverlap, ImageFileName(model, overlap->fileIndex))
            .Mark(failed);
        return 0;
    }
    SegmentPlan_st plan;
    BootPlanSegments(engine, &plan);
    if (plan.count == 0 && !HasWindowedBlocks(model.blocks)) {
        BootFatal(engine, 81, 0, 0, kDetailNothingToProgram, {}).Mark(failed);
        return 0;
    }
    WarnUnprogrammed(engine, UnprogrammedRanges(model.blocks, engine.flashStart, engine.flashEnd));

    if (engine.report != nullptr)
        engine.report->StartProgress(BootGroupText(engine, kTextTransferCaption) + model.versionText,
                                     static_cast<int>(std::clamp<uint32_t>(engine.totalLines, 1, 100)));
    engine.progressStep = 0;

    for (int i = 0; i < plan.count; ++i) {
        const SegmentPlanEntry& entry = plan.entries[i];
        std::array<uint8_t, 4> burnList;
        burnList.fill(0xFF);
        size_t listed = 0;
        struct Handling {
            int segment;
            bool send;
        };
        Handling order[2];
        if (entry.single < 0)
            order[0] = {entry.first, true}, order[1] = {entry.second, true};
        else
            order[0] = {entry.single, true}, order[1] = {entry.single ^ 1, false};  // the other half of its sector
        for (const Handling& h : order) {
            if (!RequestSegment(engine, h.segment, h.send, failed))
                return 0;
            if (h.send) {
                BootError_st record;
                if (BootSendSegment(engine, h.segment, &record).Mark(failed) != kLineAccepted ||
                    BootRunEnded(engine, failed))
                    return 0;
            }
            burnList[listed++] = static_cast<uint8_t>(h.segment);
        }
        if (engine.report != nullptr)
            engine.report->ShowProgressText(BootGroupText(engine, kTextBurning));
        BootBurn(engine, burnList, request).Mark(failed);
        if (BootRunEnded(engine, failed))
            return 0;
    }

    if (!(request->checksumTest != 0 && request->imageVersion == 0)) {
        ChecksumRequest(engine, failed);
        if (BootRunEnded(engine, failed))
            return 0;
    }

    WindowProgress_st progress;
    if (engine.totalLines != 0)
        progress.step = static_cast<int>(
            (static_cast<uint64_t>(engine.lineNumber) * 100 + engine.totalLines - 1) / engine.totalLines);
    const FlashGeometry_st geometry;
    for (uint32_t region : {kRegionSecond, kRegionThird}) {
        int result = BootProgramWindowed(engine, region, geometry, &progress).Mark(failed);
        if (BootRunEnded(engine, failed))
            return 0;
        if (result < 0) {
            // The transfer itself says nothing of a refusal; the user must
            // not take a half-programmed region for a finished one.
            BootFatal(engine, 38, 0, 0, kDetailWindowedFailed + static_cast<uint32_t>(-result),
                      region == kRegionSecond ? "0x3322" : "0x3323").Mark(failed);
            return 0;
        }
    }

    BootSendBytes(engine, {0x16}).Mark(failed);
    engine.message[0] = 0;
    BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return 0;
    BootClearProgress(engine);
    return 0;
}

// The steps' bodies above gather failures in a local flag; each step
// returns its result.

BootResult BootTransferSegments(BootEngine_st& engine, BootProgRequest_st* request) {
    int failed = 0;
    BootTransferSegmentsFlagged(engine, request, &failed);
    return BootFlagResult(engine, failed);
}

BootValue<int> BootSendSegment(BootEngine_st& engine, int segment, BootError_st* record) {
    int failed = 0;
    const int value = BootSendSegmentFlagged(engine, segment, record, &failed);
    return {value, BootFlagResult(engine, failed)};
}

BootValue<int> BootSendBlockLines(BootEngine_st& engine, const HexBlock_st& block, BootError_st* record) {
    int failed = 0;
    const int value = BootSendBlockLinesFlagged(engine, block, record, &failed);
    return {value, BootFlagResult(engine, failed)};
}

BootValue<int> BootSendHexLine(BootEngine_st& engine, int fileIndex, BootError_st* record, uint32_t* characters) {
    int failed = 0;
    const int value = BootSendHexLineFlagged(engine, fileIndex, record, characters, &failed);
    return {value, BootFlagResult(engine, failed)};
}

BootResult BootEndSegment(BootEngine_st& engine) {
    int failed = 0;
    BootEndSegmentFlagged(engine, &failed);
    return BootFlagResult(engine, failed);
}

BootResult BootBurn(BootEngine_st& engine, std::array<uint8_t, 4>& burnList, BootProgRequest_st* request) {
    int failed = 0;
    BootBurnFlagged(engine, burnList, request, &failed);
    return BootFlagResult(engine, failed);
}
