#include "setup/boot/engine/FlashMaintenance.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/boot/engine/BootLink.h"
#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "setup/boot/engine/SegmentTransfer.h"

#include <algorithm>
#include <cstdio>

using namespace boot;

namespace {

constexpr int kTextEraseCaption = 58;
constexpr int kTextEraseStep = 59;
constexpr int kTextMemoryCaption = 60;
constexpr int kTextMemoryStep = 61;
constexpr int kTextModuleCaption = 47;

constexpr uint32_t kDetailMemoryRead = 26;
constexpr uint32_t kDetailNextLine = 75;

constexpr uint8_t kOk = 0x12;

std::string Hex(uint32_t value) { return win::FormatHex(value); }
std::string Unsigned(uint32_t value) { return win::FormatUnsigned(value); }

void StartProgress(BootEngine_st& engine, int caption, uint64_t steps) {
    if (engine.report != nullptr && !engine.fatal)
        engine.report->StartProgress(BootGroupText(engine, caption), static_cast<int>(std::clamp<uint64_t>(steps, 1, 100)));
}

void ShowBox(BootEngine_st& engine, const std::string& text, uint32_t flags) {
    if (engine.report != nullptr && !engine.fatal)
        engine.report->ShowBox(text, flags);
}

// The closing 0x16 and its answer, which is not examined.
void SendEnd(BootEngine_st& engine, int* failed) {
    BootSendBytes(engine, {0x16}).Mark(failed);
    engine.message[0] = 0;
    BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
}

// The box for an erase error report; false when the report is not one.
void ShowEraseError(BootEngine_st& engine) {
    const uint8_t kind = BootMessageByte(engine, 2);
    const std::string message83 = GetBootText(engine, 83);
    if (kind == 1) {
        BootPrint(engine,
                  message83 + "\r\nAddres: 0x" + Hex(BootMessageWord(engine, 4, 4)) + "\r\nError: 0x" +
                      Hex(BootMessageByte(engine, 3)),
                  kPrintErrorBox);
    } else if (kind == 2) {
        BootPrint(engine,
                  message83 + "\r\nAddres: 0x" + Hex(BootMessageWord(engine, 7, 4)) + "\r\nPattern: 0x" +
                      Hex(BootMessageWord(engine, 5, 2)) + "\r\nData: 0x" + Hex(BootMessageWord(engine, 3, 2)),
                  kPrintErrorBox);
    } else if (kind == 3) {
        const uint8_t flags = BootMessageByte(engine, 3);
        std::string text;
        if (flags & 1)
            text += "Addres1: 0x" + Hex(BootMessageWord(engine, 4, 4)) + "\r\n";
        if (flags & 2)
            text += "Addres2: 0x" + Hex(BootMessageWord(engine, 12, 4)) + "\r\n";
        if ((flags & 3) == 0)
            text = "Undefined error while erasing flash\r\n";
        BootPrint(engine, text, kPrintWarningBox);
        BootPrint(engine, text, kPrintErrorBox | kPrintQuiet);
    } else {
        BootPrint(engine, GetBootText(engine, 28), kPrintErrorBox);
    }
}

void WriteRecordLine(std::FILE* file, const MemoryReadState_st& state, bool* writeFailed) {
    const std::string line = MemoryRecordLine(state.record, static_cast<size_t>(state.lastCount) + 5);
    if (file == nullptr || std::fwrite(line.data(), 1, line.size(), file) != line.size())
        *writeFailed = true;
}

}  // namespace

namespace boot {

std::vector<uint8_t> MemoryReadRequest(uint32_t from, uint32_t to) {
    std::vector<uint8_t> request;
    if (from < kLongRequestAddress && to < kLongRequestAddress) {
        request = {0xAF, 0xA3};
        AppendLittleEndian(request, from, 4);
        AppendLittleEndian(request, to, 4);
        return request;
    }
    // The long request's start is the address as the loader maps its
    // external memories.
    uint32_t start = from;
    if (from >= 0x1000000)
        start = from - 0x1000000;
    else if (from >= kLongRequestAddress)
        start = from - 0x800000;
    request = {0x90};
    AppendLittleEndian(request, start, 4);
    AppendLittleEndian(request, to - from, 4);
    return request;
}

std::string MemoryRecordLine(const uint8_t* record, size_t count) {
    std::string line = ":";
    for (size_t i = 0; i < count; ++i)
        line += win::FormatHex(record[i], true, 2);
    line += "\n";
    return line;
}

std::string EraseSummaryText(std::string_view message83, const std::vector<int>& failedBlocks) {
    std::string list;
    for (int block : failedBlocks)
        list += win::FormatInt(block) + ", ";
    size_t comma = list.rfind(',');
    if (comma != std::string::npos)
        list[comma] = '\n';
    return std::string(message83) + "\n" + list;
}

}  // namespace boot

void BootLogChar(BootEngine_st& engine, char c) { BootLog(engine, std::string_view(&c, 1)); }

static int BootEraseBlockFlagged(BootEngine_st& engine, int block, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return kEraseNotAcknowledged;
    const uint8_t number = static_cast<uint8_t>(block);
    BootSendBytes(engine, {0x29, number}).Mark(failed);
    BootDebugPrint(engine, "Le digo al KDRV que borre el bloque " + win::FormatInt(block) + "\r\n");
    engine.message[1] = 0;
    int header = BootReceiveHeader(engine, BootWait(engine, 5)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return kEraseNotAcknowledged;
    if (header != 0x27 || engine.messageLength < 2 || engine.message[1] != number)
        return kEraseNotAcknowledged;
    BootDebugPrint(engine, "El KDRV me dice que va a borrar el bloque " + win::FormatInt(block) + "\r\n");
    BootSendBytes(engine, {kOk}).Mark(failed);
    header = BootReceiveHeader(engine, BootWait(engine, 40)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return kEraseNotAcknowledged;
    int result = kEraseDone;
    if (header != kOk) {
        if (header == 0x1A)
            ShowEraseError(engine);
        else
            BootPrint(engine, GetBootText(engine, 28), kPrintErrorBox);
        // The drive said the block did not erase: it must not be counted
        // among the erased ones.
        result = kEraseReportedFailed;
    }
    BootDebugPrint(engine, "\r\nEl KDRV me ha contestado " + win::FormatInt(header) + "\r\n");
    return result;
}

static void BootEraseFlashFlagged(BootEngine_st& engine, int operation, uint32_t firmwareVersion, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return;
    int first = 0;
    if (operation != 4)
        first = firmwareVersion < kEraseTwoBlocksVersion ? 7 : 6;
    StartProgress(engine, kTextEraseCaption, static_cast<uint64_t>(9 - first));
    std::vector<int> failedBlocks;
    for (int block = first; block < kFlashBlocks; ++block) {
        if (engine.report != nullptr && !engine.fatal)
            engine.report->StepProgress(BootGroupText(engine, kTextEraseStep));
        if (BootEraseBlock(engine, block).Mark(failed) != kEraseDone)
            failedBlocks.push_back(block);
        if (BootRunEnded(engine, failed))
            return;
    }
    BootClearProgress(engine);
    if (!failedBlocks.empty())
        ShowBox(engine, EraseSummaryText(GetBootText(engine, 83), failedBlocks), win::MB_ICONERROR | win::MB_OK);
    else
        ShowBox(engine, GetBootText(engine, 77), win::MB_ICONINFORMATION | win::MB_OK);
    SendEnd(engine, failed);
    if (!failedBlocks.empty())
        *failed = 1;
}

static int BootReadMemoryRecordFlagged(BootEngine_st& engine, int* failed, MemoryReadState_st* state) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (state == nullptr || BootRunEnded(engine, failed))
        return kMemoryReadFailed;
    std::vector<uint8_t> request;
    if (state->firstRequest) {
        if (state->from >= state->to)
            return kMemoryReadFailed;
        request = MemoryReadRequest(state->from, state->to);
        state->firstRequest = 0;
    } else {
        request = {state->nextAnswer};
    }
    const uint32_t wait = BootWait(engine, 1);
    for (int refusals = 0;;) {
        engine.hexDump = 1;
        BootSendMessage(engine, request).Mark(failed);
        BootLogChar(engine, '\n');
        uint8_t byte = 0;
        int noise = 0;
        for (;;) {
            if (BootReadChar(engine, &byte, wait).Mark(failed) != 0)
                return kMemoryReadFailed;
            if (byte == ':')
                break;
            if (++noise > kMaxMemoryNoiseBytes) {
                engine.hexDump = 0;
                return kMemoryReadFailed;
            }
        }
        for (int i = 0; i < 4; ++i)
            if (BootReadChar(engine, &state->record[i], wait).Mark(failed) != 0)
                return kMemoryReadFailed;
        const int count = state->record[0];
        // Data and checksum; a record longer than the buffer is taken in and
        // refused, so the drive sends it again and the read ends in time.
        bool fits = count <= kMaxMemoryRecordData;
        uint8_t sum = 0;
        for (int i = 0; i < 4; ++i)
            sum = static_cast<uint8_t>(sum + state->record[i]);
        for (int i = 0; i <= count; ++i) {
            if (BootReadChar(engine, &byte, wait).Mark(failed) != 0)
                return kMemoryReadFailed;
            if (fits)
                state->record[4 + i] = byte;
            sum = static_cast<uint8_t>(sum + byte);
        }
        state->lastCount = fits ? count : 0;
        if (fits && sum == 0) {
            state->nextAnswer = 0x11;
            engine.hexDump = 0;
            return state->record[3] == 1 ? kMemoryLastRecord : kMemoryRecord;
        }
        state->nextAnswer = 0x10;
        if (++refusals >= kMemoryRecordTries) {
            engine.hexDump = 0;
            return kMemoryReadFailed;
        }
        request = {0x10};
    }
}

static int BootReadMemoryFlagged(BootEngine_st& engine, uint32_t from, uint32_t to, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return 0;
    const std::string path = BootWorkingPath(engine, kMemoryFileName);
    BootLog(engine, "\nABRIENDO FICHERO\t" + path + "\n");
    // Created exclusively under a fresh name, so nothing planted beside the
    // file is followed; renamed over it once the read is whole.
    std::string temporary;
    std::FILE* file = engine.files.OpenTempBeside(path, temporary);
    if (file == nullptr) {
        // Shown also without the debug flag: the user asked for this file.
        BootPrint(engine, GetBootText(engine, 32) + " " + path + "\r\n", kPrintErrorBox);
        *failed = 1;
        return 0;
    }

    const uint64_t expected = (static_cast<uint64_t>(to) - from) / 32 + 2;
    // A drive that never sends the last record is given up on once it has
    // sent more records than the range has bytes.
    const uint64_t recordLimit = (to > from ? static_cast<uint64_t>(to) - from : 0) + 64;
    StartProgress(engine, kTextMemoryCaption, expected);
    const std::string stepText = BootGroupText(engine, kTextMemoryStep);
    MemoryReadState_st state;
    state.firstRequest = 1;
    state.from = from;
    state.to = to;
    uint64_t asked = 0;
    uint64_t step = 0;
    uint32_t written = 0;
    bool writeFailed = false;
    int result = kMemoryReadFailed;
    do {
        result = BootReadMemoryRecord(engine, &state).Mark(failed);
        ++asked;
        if (engine.report != nullptr && !engine.fatal) {
            std::string text = stepText + " " + win::FormatUnsigned(static_cast<uint32_t>(asked - 1)) + "/" +
                               win::FormatUnsigned(static_cast<uint32_t>(expected));
            if (step * expected / 100 < asked && asked < expected) {
                engine.report->StepProgress(text);
                ++step;
            } else {
                engine.report->ShowProgressText(text);
            }
        }
        if (result == kMemoryRecord || result == kMemoryLastRecord) {
            WriteRecordLine(file, state, &writeFailed);
            ++written;
        }
        if (result == kMemoryRecord && asked >= recordLimit) {
            BootFatal(engine, 38, written, 0, kDetailMemoryEndless, {}).Mark(failed);
            break;
        }
    } while (result == kMemoryRecord && !engine.fatal && !writeFailed);

    if (result == kMemoryReadFailed && !engine.fatal)
        BootFatal(engine, 38, written, 0, kDetailMemoryRead, {}).Mark(failed);
    bool closed = engine.files.Close(file);  // false when the fatal report closed it
    if (engine.fatal || result != kMemoryLastRecord) {
        std::remove(temporary.c_str());
        *failed = 1;
        return 0;
    }
    BootClearProgress(engine);
    if (writeFailed || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        BootPrint(engine, GetBootText(engine, 32) + " " + path + "\r\n", kPrintErrorBox);
        *failed = 1;
    }
    return 0;
}

StampRecordSource BootStampRecordSource(BootEngine_st& engine, MemoryReadState_st* state) {
    state->firstRequest = 1;
    state->from = kStampAddress;
    state->to = kStampReadEnd;
    return [&engine, state](std::vector<uint8_t>& record) {
        const BootValue<int> read = BootReadMemoryRecord(engine, state);
        if (read.value == kMemoryReadFailed) {
            // A stamp that could not be read is no missing stamp: writing a
            // new one could replace a valid one.
            (void)BootFatal(engine, 38, 0, 0, kDetailMemoryRead, {});
            return RecordResult::Failed;
        }
        if (read.IsFailed())
            return RecordResult::Failed;
        const int result = read.value;
        record.assign(state->record, state->record + 5 + state->lastCount);
        return result == kMemoryLastRecord ? RecordResult::End : RecordResult::Record;
    };
}

static void BootDownloadModulesFlagged(BootEngine_st& engine, std::string_view fileList, int* failed) {
    int scratchFailed = 0;
    if (failed == nullptr)
        failed = &scratchFailed;
    if (BootRunEnded(engine, failed))
        return;
    ImageModel& model = EngineImage(engine);
    EngineImageContext context(engine);
    // The module's files take the place of the run's image.
    CloseImageFiles(model);
    model.blocks.clear();
    model.crossBlocks.clear();
    BootResult opened = OpenImageFiles(context, model, fileList);
    if (opened.IsOk())
        opened = SortBlocks(&context, model);
    model.progress.active = false;
    if (opened.IsFailed() || engine.fatal) {
        *failed = 1;
        return;
    }
    engine.totalLines = CountBlockLines(model.blocks);
    StartProgress(engine, kTextModuleCaption, engine.totalLines);
    const uint32_t total = engine.totalLines;
    uint64_t progressStep = 0;

    BootSendBytes(engine, {0x2B, 0xFF}).Mark(failed);
    BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return;

    bool previousEnded = false;
    for (size_t f = 0; f < model.files.size(); ++f) {
        const int file = static_cast<int>(f);
        if (previousEnded) {
            BootReceiveHeader(engine, BootWait(engine, 1)).Mark(failed);
            BootSendBytes(engine, {0x2B, 0xFF}).Mark(failed);
            int header = BootReceiveHeader(engine, BootWait(engine, 1)).Mark(failed);
            if (BootRunEnded(engine, failed))
                return;
            if (header != 0x2C || engine.messageLength < 2 || engine.message[1] != 0xFF) {
                BootFatal(engine, 43, 0, 0, kDetailModuleStart, ImageFileName(model, file)).Mark(failed);
                return;
            }
        }
        previousEnded = false;
        SeekImageFile(model, file, 0, 0);
        uint32_t line = 0;
        int tries = 0;
        for (;;) {
            int error = 0;
            uint8_t c = 0;
            do {
                c = ReadImageChar(model, file, &error);
            } while (error == 0 && c != ':');
            if (error == kReadEnd)
                break;  // the file is done without its end-of-file record
            if (error != 0) {
                BootFatal(engine, 33, line, 0, kDetailNextLine, ImageFileName(model, file)).Mark(failed);
                return;
            }
            SeekImageFile(model, file, -1, 1);
            const size_t start = TellImageFile(model, file);
            ++line;
            BootError_st record;
            uint32_t characters = 0;
            int result = BootSendHexLine(engine, file, &record, &characters).Mark(failed);
            if (BootRunEnded(engine, failed))
                return;
            if (engine.report != nullptr) {
                std::string text = "Read lines: " + Unsigned(engine.lineNumber) + "/" + Unsigned(total);
                ++engine.lineNumber;
                if (engine.lineNumber > progressStep * total / 100) {
                    engine.report->StepProgress(text);
                    ++progressStep;
                } else {
                    engine.report->ShowProgressText(text);
                }
            } else {
                ++engine.lineNumber;
            }
            if (result == kLineAccepted)
                continue;
            if (result == kLineEndOfFile) {
                previousEnded = true;
                break;
            }
            if (result == kReadEnd)
                break;  // the file ended inside the record
            // After a successful recapture the loader still waits for this
            // line; send it again, as the segment transfer does.
            if (result == kLineRecaptured && ++tries < kLineTries) {
                --engine.lineNumber;
                --line;
                SeekImageFile(model, file, static_cast<long>(start), 0);
                continue;
            }
            engine.timeoutTolerance = false;
            record.line = line;
            record.text = ImageFileName(model, file);
            BootFatal(engine, record).Mark(failed);
            return;
        }
    }

    int header = BootReceiveHeader(engine, BootWait(engine, 10)).Mark(failed);
    if (BootRunEnded(engine, failed))
        return;
    if (header != kOk) {
        BootFatal(engine, 43, 0, 0, kDetailModuleClose, {}).Mark(failed);
        return;
    }
    SendEnd(engine, failed);
    if (BootRunEnded(engine, failed))
        return;
    BootClearProgress(engine);
}

// The steps' bodies above gather failures in a local flag; each step
// returns its result.

BootResult BootEraseFlash(BootEngine_st& engine, int operation, uint32_t firmwareVersion) {
    int failed = 0;
    BootEraseFlashFlagged(engine, operation, firmwareVersion, &failed);
    return BootFlagResult(engine, failed);
}

BootValue<int> BootEraseBlock(BootEngine_st& engine, int block) {
    int failed = 0;
    const int value = BootEraseBlockFlagged(engine, block, &failed);
    return {value, BootFlagResult(engine, failed)};
}

BootValue<int> BootReadMemory(BootEngine_st& engine, uint32_t from, uint32_t to) {
    int failed = 0;
    const int value = BootReadMemoryFlagged(engine, from, to, &failed);
    return {value, BootFlagResult(engine, failed)};
}

BootResult BootDownloadModules(BootEngine_st& engine, std::string_view fileList) {
    int failed = 0;
    BootDownloadModulesFlagged(engine, fileList, &failed);
    return BootFlagResult(engine, failed);
}

BootValue<int> BootReadMemoryRecord(BootEngine_st& engine, MemoryReadState_st* state) {
    int failed = 0;
    const int value = BootReadMemoryRecordFlagged(engine, &failed, state);
    return {value, BootFlagResult(engine, failed)};
}
