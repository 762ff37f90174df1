#include "setup/boot/engine/BootWin.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/boot/engine/BootLink.h"
#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/HexImage.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "setup/boot/engine/ProgramSequence.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

using namespace boot;

namespace {

// Text group of the application's boot texts, and the texts used here.
constexpr int kTextLoaderCaption = 49;
constexpr int kTextBoot4Caption = 50;
constexpr int kTextBoot4Line = 51;
constexpr int kTextLoaderByte = 52;
constexpr int kTextCannotCount = 54;

// Places named by the give-up traces of this file.
enum GiveUp : unsigned {
    kGiveUpOpen = 2,
    kGiveUpLoaderMissing = 3,
    kGiveUpLoaderPair = 4,
    kGiveUpRamTest = 5,
    kGiveUpSyncRamTest = 6,
    kGiveUpSyncEnd = 7,
    kGiveUpBoot4Count = 8,
    kGiveUpBoot4Open = 9,
    kGiveUpBoot4Format = 10,
};

std::string Hex(uint32_t value) { return win::FormatHex(value); }
std::string Dec(int32_t value) { return win::FormatInt(value); }
std::string Unsigned(uint32_t value) { return win::FormatUnsigned(value); }

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Two characters read as one base-16 number that uses both.
std::optional<uint8_t> BootHexPair(char high, char low) {
    const int h = win::HexDigitValue(high);
    const int l = win::HexDigitValue(low);
    if (h < 0 || l < 0)
        return std::nullopt;
    return static_cast<uint8_t>(h * 16 + l);
}

int Steps(size_t total) { return static_cast<int>(std::clamp<size_t>(total, 1, 100)); }

void ClearProgress(BootEngine_st& engine) {
    if (engine.report != nullptr)
        engine.report->ClearProgress();
}

// One loader file: its bytes, and the places where a pair runs across a
// line break (reported while the file is sent).
struct LoaderFile {
    std::string path;
    std::vector<uint8_t> bytes;
    std::vector<size_t> splitPairs;  // index of the byte whose digits a line break parts
};

// Converts a loader file; false when a character other than a hex digit or
// a line break, or an odd number of digits, breaks the conversion.
bool ConvertLoaderFile(const std::string& text, LoaderFile& file) {
    bool pending = false;
    bool split = false;
    char first = 0;
    for (char c : text) {
        if (IsLineBreak(c)) {
            split = split || pending;
            continue;
        }
        if (!pending) {
            first = c;
            pending = true;
            continue;
        }
        std::optional<uint8_t> byte = BootHexPair(first, c);
        if (!byte)
            return false;
        if (split)
            file.splitPairs.push_back(file.bytes.size());
        file.bytes.push_back(*byte);
        pending = false;
        split = false;
    }
    return !pending;
}

struct Boot4Record {
    uint32_t lineNumber = 0;
    std::vector<uint8_t> bytes;  // count, address high, address low, type, data, checksum
    uint8_t type = 0;
};

}  // namespace

CBootWin::CBootWin(BootReport* dialog, const BootParams_st* params) : engine_(std::make_unique<BootEngine_st>()) {
    BootEngine_st& e = *engine_;
    e.report = dialog;
    if (params != nullptr) {
        e.languageIndex = params->languageIndex;
        e.debug = params->debug;
        e.workingFolder = params->workingFolder;
    }
    if (!e.workingFolder.empty() && e.workingFolder.back() != '/' && e.workingFolder.back() != '\\')
        e.workingFolder += '/';
    e.timeoutTolerance = false;
    e.burnCounter = 1;
    e.lineNumber = 1;
    e.totalLines = 0;
    e.hexDump = 0;
    e.timeUnitMs = kDefaultTimeUnitMs;
    // Texts are looked up before the port is opened, too.
    e.programFolder = win::JoinPath(win::ProgramFolder(), "");
    e.image = std::make_shared<BootImageModel>();
}

CBootWin::~CBootWin() {
    BootEngine_st& e = *engine_;
    // A run that ends without the sequence's own close (a failed phase the
    // caller did not close, a run given up) must not keep the port from the
    // drive link that follows it.
    if (portOpened_)
        BootPortClose(e, e.port);
    e.debugLog.Close();
    e.files.CloseAll();
}

void CBootWin::SetTimeUnit(uint32_t ms) { engine_->timeUnitMs = ms; }

int CBootWin::OpenPort(int port, int baudRate) {
    BootEngine_st& e = *engine_;
    if (e.debug) {
        std::string path = BootWorkingPath(e, kDebugLogFile);
        if (!e.debugLog.Create(path)) {
            BootPrint(e, GetBootText(e, 0) + " " + path + "\r\n", kPrintErrorBox);
            return 1;
        }
        BootLog(e, "\nABRIENDO FICHERO\t" + path + "\n");
    }
    e.port = port;
    e.baudHundreds = baudRate / 100;
    int error = 0;
    BootOpenSerial(e).Mark(&error);
    portOpened_ = error == 0;
    e.programFolder = win::JoinPath(win::ProgramFolder(), "");
    if (error) {
        BootLogGiveUp(e, kGiveUpOpen);
        return 1;
    }
    return 0;
}

int CBootWin::Capture(BootDeviceInfo_st* info) {
    BootEngine_st& e = *engine_;
    BootDeviceInfo_st scratch;
    if (info == nullptr)
        info = &scratch;
    int error = 0;
    BootWriteChar(e, 0x00, kLogRaw);
    e.context[0] = 31;
    uint8_t code = 0;
    int result = BootReadChar(e, &code, BootWait(e, 1)).Mark(&error);
    e.context[0] = 0;
    if (error || result != 0)
        return 1;
    BootDebugPrint(e, "Recibido " + Dec(code) + "\r\n");
    info->captureCode = code;
    BootPrint(e, GetBootText(e, 30) + " \nPurix code = 0x" + Hex(code) + "\r\n", kPrintInfo);

    // All three files are read and checked before the first byte goes out, so
    // a broken loader is never sent in part.
    LoaderFile files[3];
    size_t byteTotal = 0;
    for (int i = 0; i < 3; ++i) {
        files[i].path = BootProgramPath(e, kLoaderFiles[i]);
        std::optional<std::string> text = win::ReadFileBytes(files[i].path);
        if (!text) {
            BootPrint(e, GetBootText(e, 32) + " : " + files[i].path + "\r\n", kPrintErrorBox);
            BootLogGiveUp(e, kGiveUpLoaderMissing);
            BootPortClose(e, e.port);
            return 1;
        }
        if (!ConvertLoaderFile(*text, files[i])) {
            BootPrint(e, GetBootText(e, 19) + "\r\n", kPrintErrorBox);
            BootLogGiveUp(e, kGiveUpLoaderPair);
            return 1;
        }
        byteTotal += files[i].bytes.size();
    }
    if (e.report != nullptr)
        e.report->StartProgress(BootGroupText(e, kTextLoaderCaption), Steps(byteTotal));
    const std::string byteText = BootGroupText(e, kTextLoaderByte);

    int failed = 0;
    for (int i = 0; i < 3 && !failed; ++i) {
        const LoaderFile& file = files[i];
        std::vector<uint8_t> block;
        block.reserve(kLoaderBlockBytes);
        size_t split = 0;
        size_t step = 0;
        for (size_t n = 0; n < file.bytes.size() && !failed; ++n) {
            while (split < file.splitPairs.size() && file.splitPairs[split] == n) {
                BootPrint(e, GetBootText(e, 33) + " : " + file.path + "\r\n", kPrintTrace);
                ++split;
            }
            if (e.report != nullptr) {
                std::string text = byteText + Unsigned(static_cast<uint32_t>(n)) + "/" +
                                   Unsigned(static_cast<uint32_t>(byteTotal));
                // Exact: (n + 1) > step * total / 100.
                if ((n + 1) * 100 > step * byteTotal) {
                    e.report->StepProgress(text);
                    ++step;
                } else {
                    e.report->ShowProgressText(text);
                }
            }
            block.push_back(file.bytes[n]);
            if (block.size() >= kLoaderBlockBytes) {
                BootSendRaw(e, block.data(), static_cast<int>(block.size()), kLogRaw).Mark(&failed);
                block.clear();
            }
        }
        if (failed)
            break;
        BootSendRaw(e, block.data(), static_cast<int>(block.size()), kLogRaw).Mark(&failed);
        if (failed)
            break;
        BootPrint(e, "\r\n" + GetBootText(e, 34) + " : " + file.path + "\r\n", kPrintInfo);
        if (i == 1 && RamTestPoll().IsFailed())
            failed = 1;
    }
    ClearProgress(e);
    if (e.report != nullptr)
        e.report->Repaint();
    return failed ? 1 : 0;
}

BootResult CBootWin::RamTestPoll() {
    BootEngine_st& e = *engine_;
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::milliseconds(static_cast<int64_t>(e.timeUnitMs) * kRamTestPollUnits);
    const Clock::time_point start = Clock::now();
    for (;;) {
        if (Clock::now() - start > limit)
            return BootFatal(e, 24, 0, 0, kDetailRamTestEndless, {});
        BootWriteChar(e, 'B', kLogHex);
        const bool tolerance = e.timeoutTolerance;
        e.timeoutTolerance = true;
        uint8_t answer = 0;
        const BootResult read = BootReadChar(e, &answer, BootWait(e, 1)).result;
        e.timeoutTolerance = tolerance;
        if (read.IsFailed() || e.fatal)
            return BootEndedResult(e);
        if (answer == 0)
            continue;
        if (answer == 1)
            return BootResult::Ok();
        uint32_t address = 0, pattern = 0, data = 0;
        if (answer == 8) {
            uint8_t bytes[8] = {};
            for (int i = 1; i < 8; ++i) {
                const BootValue<int> byte = BootReadChar(e, &bytes[i], BootWait(e, 1));
                if (byte.value != 0)
                    return byte.IsFailed() ? byte.result : BootResult::Fail();
            }
            address = bytes[2] + bytes[3] * 256u;
            pattern = bytes[4] + bytes[5] * 256u;
            data = bytes[6] + bytes[7] * 256u;
        }
        BootPrint(e,
                  GetBootText(e, 82) + "\r\nError Address: 0x" + Hex(address) + "\r\nPattern: 0x" + Hex(pattern) +
                      "\r\nData: 0x" + Hex(data) + " ",
                  kPrintErrorBox);
        BootLogGiveUp(e, kGiveUpRamTest);
        return BootResult::Fail(82);
    }
}

int CBootWin::Synchronise(BootDeviceInfo_st* info, int ramTest, int deviceCheck) {
    BootEngine_st& e = *engine_;
    BootDeviceInfo_st scratch;
    if (info == nullptr)
        info = &scratch;
    int error = 0;
    uint8_t byte = 0;
    bool synchronised = false;
    for (int attempt = 0; attempt < kSyncAttempts && !synchronised; ++attempt) {
        BootWriteChar(e, 'A', kLogHex);
        e.context[0] = 36;
        BootReadChar(e, &byte, BootWait(e, 20)).Mark(&error);
        e.context[0] = 0;
        if (error)
            return 1;
        if (byte != '3')
            continue;
        BootWriteChar(e, 0xAA, kLogHex);
        e.context[0] = 36;
        BootReadChar(e, &byte, BootWait(e, 1)).Mark(&error);
        e.context[0] = 0;
        if (error)
            return 1;
        synchronised = byte == 0x55;
    }
    if (!synchronised) {
        BootFatal(e, 36, 0, 0, kDetailSyncAttempts, {}).Mark(&error);
        return 1;
    }

    const uint8_t option = static_cast<uint8_t>((ramTest & 1) | ((deviceCheck & 1) << 1));
    BootWriteChar(e, option, kLogHex);
    e.context[0] = 40;
    uint8_t count = 0;
    BootReadChar(e, &count, BootWait(e, 20)).Mark(&error);
    if (error) {
        e.context[0] = 0;
        return 1;
    }
    // The decode below reads bytes 0-18; a shorter reply would leave stale
    // values in the identification and a longer one overflow the buffer.
    if (count < kIdentificationMinBytes || count > kIdentificationMaxBytes) {
        BootFatal(e, 79, 0, count, kDetailIdentificationLength, {}).Mark(&error);
        e.context[0] = 0;
        return 1;
    }
    uint8_t reply[kIdentificationMaxBytes] = {};
    for (int i = 0; i < count; ++i) {
        if (BootReadChar(e, &reply[i], BootWait(e, 1)).Mark(&error) != 0) {
            e.context[0] = 0;
            return 1;
        }
    }
    e.context[0] = 0;
    if (reply[0] != 2) {
        BootFatal(e, 79, 0, 1, 145, {}).Mark(&error);
        return 1;
    }
    info->ramTestResult = reply[1] + reply[2] * 256u;
    info->manufacturerCodeLow = reply[3];
    info->manufacturerCodeHigh = reply[4];
    info->deviceCodeLow = reply[5];
    info->deviceCodeHigh = reply[6];
    info->loaderVersion = reply[7];
    info->firmwareVersion = reply[8] + reply[9] * 256u;
    info->driveType = reply[10];
    info->ramErrorAddress = (reply[11] + reply[12] * 256u) * 65536u + reply[13] + reply[14] * 256u;
    info->ramErrorPattern = reply[15] + reply[16] * 256u;
    info->ramErrorData = reply[17] + reply[18] * 256u;

    BootDebugPrint(e, "\r\nResultado Test Ram 1 = 0x" + Hex(info->ramTestResult) + "\r\n");
    BootDebugPrint(e, "Device Code Low = 0x" + Hex(info->deviceCodeLow) + "\r\n");
    BootDebugPrint(e, "Device Manufacturer Low = 0x" + Hex(info->manufacturerCodeLow) + "\r\n");
    BootDebugPrint(e, "Device Code High = 0x" + Hex(info->deviceCodeHigh) + "\r\n");
    BootDebugPrint(e, "Device Manufacturer High = 0x" + Hex(info->manufacturerCodeHigh) + "\r\n");
    BootDebugPrint(e, "Version Purix = " + Unsigned(info->loaderVersion) + "\r\n\r\n");

    if ((ramTest & 1) && info->ramTestResult != 0) {
        BootPrint(e,
                  GetBootText(e, 78) + "\r\nError Address: 0x" + Hex(info->ramErrorAddress) + "\r\nPattern: 0x" +
                      Hex(info->ramErrorPattern) + "\r\nData: 0x" + Hex(info->ramErrorData),
                  kPrintErrorBox);
        BootLogGiveUp(e, kGiveUpSyncRamTest);
        return 1;
    }
    if ((deviceCheck & 1) && (info->deviceCodeLow != info->deviceCodeHigh ||
                              info->manufacturerCodeLow != info->manufacturerCodeHigh))
        BootPrint(e, "\r\n" + GetBootText(e, 72) + "\r\n\r\n", kPrintWarningBox);

    e.flashStart = 0;
    e.flashEnd = info->deviceCodeLow == 0x20 ? 0x40000u : 0x100000u;

    e.context[0] = 40;
    BootReadChar(e, &byte, BootWait(e, 1)).Mark(&error);
    e.context[0] = 0;
    if (error)
        return 1;
    if (byte != 0xA0) {
        BootPrint(e, GetBootText(e, 36) + "\r\n", kPrintErrorBox);
        BootLogGiveUp(e, kGiveUpSyncEnd);
        BootPortClose(e, e.port);
        return 1;
    }
    return 0;
}

int CBootWin::Analyse(ImageAnalysis_st* analysis) {
    BootEngine_st& e = *engine_;
    ImageAnalysis_st scratch;
    if (analysis == nullptr)
        analysis = &scratch;
    analysis->hlox2 = hlox2_;
    return AnalyseEngineImage(e, analysis).IsFailed() ? 1 : 0;
}

int CBootWin::SendBoot4() {
    BootEngine_st& e = *engine_;
    const std::string path = BootProgramPath(e, kBoot4File);
    int failed = 0;
    const BootValue<uint32_t> counted = CBootMain(e.report).CountLines(path);
    const uint32_t lineCount = counted.value;
    if (counted.IsFailed()) {
        BootLogGiveUp(e, kGiveUpBoot4Count);
        return 1;
    }
    if (e.report != nullptr)
        e.report->StartProgress(BootGroupText(e, kTextBoot4Caption), Steps(lineCount));
    BootLog(e, "\nABRIENDO FICHERO\t" + path + "\n");
    std::optional<std::vector<std::string>> lines = win::ReadLines(path);
    if (!lines) {
        BootPrint(e, GetBootText(e, 32) + " : " + path + "\r\n", kPrintErrorBox);
        BootLogGiveUp(e, kGiveUpBoot4Open);
        ClearProgress(e);
        return 1;
    }

    // Every record is converted and checked before the first one is sent.
    std::vector<Boot4Record> records;
    records.reserve(lines->size());
    for (size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        Boot4Record record;
        record.lineNumber = static_cast<uint32_t>(i + 1);
        auto pair = [&](size_t at) -> std::optional<uint8_t> {
            if (at + 1 >= line.size())
                return std::nullopt;
            return BootHexPair(line[at], line[at + 1]);
        };
        if (line.empty() || line[0] != ':') {
            BootPrint(e, GetBootText(e, 33) + " : " + path + "\r\n", kPrintErrorBox);
            BootLogGiveUp(e, kGiveUpBoot4Format);
            ClearProgress(e);
            return 1;
        }
        std::optional<uint8_t> count = pair(1);
        if (count && *count > kBoot4MaxDataBytes) {
            BootPrint(e, GetBootText(e, 33) + " : " + path + "\r\n", kPrintErrorBox);
            BootLogGiveUp(e, kGiveUpBoot4Format);
            ClearProgress(e);
            return 1;
        }
        bool converted = count.has_value();
        const size_t total = converted ? static_cast<size_t>(*count) + 5 : 0;  // count, address, type, data, checksum
        for (size_t k = 0; converted && k < total; ++k) {
            std::optional<uint8_t> byte = pair(1 + 2 * k);
            converted = byte.has_value();
            if (converted)
                record.bytes.push_back(*byte);
        }
        if (!converted) {
            BootPrint(e, GetBootText(e, 19) + "\r\n", kPrintErrorBox);
            BootLogGiveUp(e, kGiveUpBoot4Format);
            ClearProgress(e);
            return 1;
        }
        uint8_t sum = 0;
        for (uint8_t b : record.bytes)
            sum = static_cast<uint8_t>(sum + b);
        if (sum != 0) {
            BootFatal(e, 39, record.lineNumber, 11, 35, {}).Mark(&failed);
            ClearProgress(e);
            return 1;
        }
        record.type = record.bytes[3];
        records.push_back(std::move(record));
    }

    if (records.empty()) {
        BootPrint(e, GetBootText(e, 33) + " : " + path + "\r\n", kPrintErrorBox);
        BootLogGiveUp(e, kGiveUpBoot4Format);
        ClearProgress(e);
        return 1;
    }

    const std::string lineText = BootGroupText(e, kTextBoot4Line);
    uint32_t step = 0;
    std::vector<uint8_t> frame;
    for (const Boot4Record& record : records) {
        frame.assign(1, ':');
        frame.insert(frame.end(), record.bytes.begin(), record.bytes.end());
        BootSendRaw(e, frame.data(), static_cast<int>(frame.size()), kLogHex).Mark(&failed);
        if (failed)
            break;
        e.context[0] = 40;
        uint8_t answer = 0;
        BootReadChar(e, &answer, BootWait(e, 1)).Mark(&failed);
        e.context[0] = 0;
        if (failed)
            break;
        if (e.report != nullptr) {
            std::string text = lineText + Unsigned(record.lineNumber) + "/" + Unsigned(lineCount);
            // Exact: number > (lines / 100) * step.
            if (static_cast<uint64_t>(record.lineNumber) * 100 > static_cast<uint64_t>(lineCount) * step) {
                e.report->StepProgress(text);
                ++step;
            } else {
                e.report->ShowProgressText(text);
            }
        }
        if (record.type == 1 || answer == 0x10)
            continue;
        if (answer == 0x60)
            BootFatal(e, 38, record.lineNumber, 11, 40, {}).Mark(&failed);
        else
            BootFatal(e, 40, record.lineNumber, 11, 45, {}).Mark(&failed);
        break;
    }
    ClearProgress(e);
    if (failed)
        return 1;
    BootDebugPrint(e, "\r\nboot_4 enviado\r\n");
    return 0;
}

int CBootWin::Program(BootProgRequest_st* request) {
    BootEngine_st& e = *engine_;
    if (request == nullptr)
        return 1;
    return BootProgram(e, request, hlox2_).IsFailed() ? 1 : 0;
}

int CBootWin::ClosePort(int port) {
    if (port == 0)
        return 0;
    BootPortClose(*engine_, port);
    if (port == engine_->port)
        portOpened_ = false;
    return 1;
}

BootValue<uint32_t> CBootMain::CountLines(const std::string& path) {
    win::TextReader reader;
    if (!reader.Open(path)) {
        if (dialog_ != nullptr)
            dialog_->ShowBox(dialog_->GroupText(kBootTextGroup, kTextCannotCount) + path,
                             win::MB_ICONERROR | win::MB_OK);
        return BootValue<uint32_t>::Failed(BootResult::Fail());
    }
    uint32_t lines = 0;
    std::string line;
    while (reader.ReadLine(line))
        ++lines;
    return BootValue<uint32_t>::Ok(lines);
}
