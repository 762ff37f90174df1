#include "setup/boot/engine/ProgramSequence.h"

#include "platform/win/numbers.h"
#include "setup/boot/engine/BootLink.h"
#include "setup/boot/engine/BootStamp.h"
#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/FlashMaintenance.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "setup/boot/engine/SegmentTransfer.h"

#include <algorithm>
#include <array>

using namespace boot;

namespace {

constexpr uint32_t kDetailProtocolVersion = 135;
constexpr uint32_t kDetailDriveStatus = 30;
constexpr uint32_t kDetailHandshake = 165;
constexpr uint32_t kDetailRegionTable = 170;

constexpr uint8_t kAck = 0x11;
constexpr uint8_t kOk = 0x12;
constexpr uint8_t kExtended = 0x1A;

// The protocol query; false when the sequence is to end.
bool QueryProtocol(BootEngine_st& engine, const BootProgRequest_st& request, int* failed) {
    bool answered = false;
    for (int attempt = 0; attempt < kProtocolQueryTries && !answered; ++attempt) {
        BootSendBytes(engine, {kOk}).Mark(failed);
        engine.message[4] = 0;
        int header = BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
        if (BootRunEnded(engine, failed))
            return false;
        answered = header == kExtended;
    }
    if (!answered) {
        BootFatal(engine, 79, 0, 0, kDetailProtocolQueryTries, {}).Mark(failed);
        return false;
    }
    // A reply too short for its version or status byte reads 0 there.
    const uint8_t status = BootMessageByte(engine, 2);
    const uint8_t version = BootMessageByte(engine, 4);
    if (version != kProtocolVersion) {
        if (!engine.debug) {
            BootFatal(engine, 79, 0, 0, kDetailProtocolVersion, {}).Mark(failed);
            return false;
        }
        BootPrint(engine, "\r\nLas versiones de soft no coinciden\r\n", kPrintInfo);
    }
    if (request.programming && status != 0) {
        BootFatal(engine, 36, 0, status, kDetailDriveStatus, {}).Mark(failed);
        return false;
    }
    return true;
}

bool SendLoadCommand(BootEngine_st& engine, const BootProgRequest_st& request, int* failed) {
    const uint8_t low = static_cast<uint8_t>(request.imageVersion);
    const uint8_t high = static_cast<uint8_t>(request.imageVersion >> 8);
    const uint8_t loader = static_cast<uint8_t>(request.loaderType);
    bool echoed = false;
    for (int attempt = 0; attempt < kLoadCommandTries && !echoed; ++attempt) {
        BootSendBytes(engine, {'E', low, high, loader}).Mark(failed);
        engine.message[0] = 0;
        engine.context[0] = 43;
        int header = BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
        engine.context[0] = 0;
        if (BootRunEnded(engine, failed))
            return false;
        echoed = header == 'E';
    }
    if (!echoed) {
        BootFatal(engine, 43, 0, 0, kDetailLoadCommandTries, {}).Mark(failed);
        return false;
    }
    const uint32_t answered = BootMessageWord(engine, 1, 2);
    if (answered != (request.imageVersion & 0xFFFF))
        BootPrint(engine, "\r\n" + GetBootText(engine, 68) + "\r\n", kPrintWarningBox);
    BootDebugPrint(engine, "Voy a cargar la version " + win::FormatHex(request.imageVersion) +
                               "\r\nEl kdrv va a cargar la version " + win::FormatHex(answered) + "\r\n");
    BootDebugPrint(engine, "Voy a enviar informacion chk\r\n");
    return true;
}

// The stamp check of a full programming: a drive without a valid stamp gets
// a new one linked into the image. A valid stamp is linked in as the drive
// holds it: its segment's burn erases the sector, so it is programmed back
// unchanged. False when the stamp read failed.
bool LinkStamp(BootEngine_st& engine, int* failed) {
    ImageModel& model = EngineImage(engine);
    if (BootHasRegion(model.blocks, kRegionMain) != 1)
        return true;
    EngineImageContext context(engine);
    MemoryReadState_st state;
    const StampRecordSource source = BootStampRecordSource(engine, &state);
    Stamp held{};
    const BootValue<int> valid = ReadDriveStamp(source, &held, 4096, &context);
    if (valid.IsFailed() || engine.fatal) {
        *failed = 1;
        return false;
    }
    uint8_t stamp[kStampLength] = {};
    if (valid.value == 1)
        std::copy(held.begin(), held.end(), stamp);
    else
        MakeStamp(stamp);
    HexBlock_st block;
    if (WriteStampHex(model, kStampAddress, kStampLength, stamp, &block) != 0) {
        BootDebugPrint(engine, "\r\nNo puedo crear el sello\r\n");
        return true;
    }
    // Image data at the stamp's place is programmed instead of a stamp.
    if (InsertBlock(model, block) != 0)
        BootDebugPrint(engine, "\r\nEl sello se solapa con la imagen\r\n");
    return true;
}

}  // namespace


std::vector<uint8_t> BuildChecksumRegionMessage(const RegionTable_st& table, int index) {
    const size_t pairs = table.pairs.size();
    if (pairs == 0 || pairs > static_cast<size_t>(kMaxPairsPerTable) ||
        static_cast<size_t>(table.pairCount) != pairs)
        return {};
    std::vector<uint8_t> message = {kExtended, static_cast<uint8_t>(7 + 8 * pairs),
                                    static_cast<uint8_t>(table.pairCount), static_cast<uint8_t>(index)};
    AppendLittleEndian(message, table.value, 4);
    for (const auto& pair : table.pairs) {
        AppendLittleEndian(message, pair.first, 4);
        AppendLittleEndian(message, pair.second, 4);
    }
    uint8_t sum = 0;
    for (size_t i = 2; i < message.size(); ++i)
        sum = static_cast<uint8_t>(sum + message[i]);
    message.push_back(static_cast<uint8_t>(-sum));
    return message;
}

int BootHasRegion(const std::vector<HexBlock_st>& blocks, uint32_t regionId) {
    for (int number : BlocksInAddressOrder(blocks))
        if (blocks[number - 1].regionId == regionId)
            return 1;
    return 0;
}

static void BootSendChecksumRegionsFlagged(BootEngine_st& engine, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return;
    bool answered = false;
    for (int attempt = 0; attempt < kChecksumHandshakeTries && !answered; ++attempt) {
        BootSendBytes(engine, {0x2F, 0xA6}).Mark(failed);
        int header = BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
        if (BootRunEnded(engine, failed))
            return;
        answered = header == kOk;
    }
    if (!answered) {
        BootFatal(engine, 25, 0, 0, kDetailHandshake, {}).Mark(failed);
        return;
    }
    const std::vector<RegionTable_st>& tables = EngineImage(engine).regionTables;
    for (size_t i = 0; i < tables.size() && tables[i].pairCount != 0; ++i) {
        const std::vector<uint8_t> message = BuildChecksumRegionMessage(tables[i], static_cast<int>(i));
        if (message.empty()) {
            BootFatal(engine, 81, 0, static_cast<uint32_t>(i), kDetailRegionTableTooLarge, {}).Mark(failed);
            return;
        }
        bool acknowledged = false;
        for (int attempt = 0; attempt < kRegionTableTries && !acknowledged; ++attempt) {
            BootSendMessage(engine, message).Mark(failed);
            int header = BootReceiveHeader(engine, BootWait(engine, 2)).Mark(failed);
            if (BootRunEnded(engine, failed))
                return;
            acknowledged = header == kAck;
        }
        if (!acknowledged) {
            BootFatal(engine, 25, 0, 0, kDetailRegionTable, {}).Mark(failed);
            return;
        }
    }
    BootSendBytes(engine, {kOk}).Mark(failed);
}

static void BootProgramFlagged(BootEngine_st& engine, BootProgRequest_st* request, int hlox2, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    auto finish = [&]() {
        // Port and log are closed whichever way the sequence ended; a fatal
        // report has closed them already, and closing again does nothing.
        engine.debugLog.Close();
        BootPortClose(engine, engine.port);
        if (engine.image)
            CloseImageFiles(*engine.image);
    };
    if (request == nullptr || BootRunEnded(engine, failed)) {
        *failed = 1;
        return finish();
    }

    if (!QueryProtocol(engine, *request, failed) || !SendLoadCommand(engine, *request, failed))
        return finish();
    BootSendChecksumRegions(engine).Mark(failed);
    if (BootRunEnded(engine, failed))
        return finish();

    const FlashLayout_st layout = FlashLayoutFor(request->loaderType);
    switch (request->operation) {
    case kOperationEraseUpper:
    case kOperationEraseAll:
        BootEraseFlash(engine, request->operation, request->driveFirmwareVersion).Mark(failed);
        break;
    case kOperationReadMemory:
        if (request->toAddress < request->fromAddress) {
            BootPrint(engine, GetBootText(engine, 84), kPrintErrorBox | kPrintInfo);
            *failed = 1;
        } else {
            BootReadMemory(engine, request->fromAddress, request->toAddress).Mark(failed);
        }
        break;
    case kOperationModules: {
        const BootValue<std::string> list = GetModuleList(engine, kOperationModules, hlox2);
        if (list.result.Mark(failed))
            break;
        BootDownloadModules(engine, list.value).Mark(failed);
        break;
    }
    case kOperationChecksumTest: {
        std::array<uint32_t, 3> totals{};
        AssignFlashRegions(engine, layout, totals);
        BootTransferSegments(engine, request).Mark(failed);
        break;
    }
    default: {
        std::array<uint32_t, 3> totals{};
        AssignFlashRegions(engine, layout, totals);
        if (!LinkStamp(engine, failed))
            break;
        BootTransferSegments(engine, request).Mark(failed);
        break;
    }
    }
    if (engine.fatal)
        *failed = 1;
    finish();
}

// The bodies above gather failures in a local flag; each step returns its
// result.

BootResult BootSendChecksumRegions(BootEngine_st& engine) {
    int failed = 0;
    BootSendChecksumRegionsFlagged(engine, &failed);
    return BootFlagResult(engine, failed);
}

BootResult BootProgram(BootEngine_st& engine, BootProgRequest_st* request, int hlox2) {
    int failed = 0;
    BootProgramFlagged(engine, request, hlox2, &failed);
    return BootFlagResult(engine, failed);
}
