#include "setup/boot/engine/ImageAnalysis.h"

#include <charconv>
#include <memory>

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/boot/engine/BootTexts.h"

namespace boot {

namespace {

constexpr const char* kCannotCreateReport = "\r\nNo puedo crear el fichero inf_1.inf\r\n";
constexpr int kPrintErrorBoxFlag = 0x08;
constexpr unsigned kTraceReportFailed = kTraceAnalysisFailed + 1;

std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Unsigned(uint32_t value, size_t width) { return PadLeft(win::FormatUnsigned(value), width); }
std::string Hex(uint32_t value, size_t width) { return PadLeft(win::FormatHex(value), width); }
// "%lu" of a 32-bit long holding a link number (-1 prints as 4294967295).
std::string Link(int32_t value, size_t width) { return Unsigned(static_cast<uint32_t>(value), width); }

bool WriteTextFile(const std::string& path, const std::string& text) {
    win::TextWriter writer;
    if (!writer.Open(path))
        return false;
    writer.Write(text);
    return writer.Close();
}

std::string ReportPath(ImageContext& context, std::string_view name) {
    return win::ResolvePathIn(context.WorkingFolder(), name);
}

bool IsScanfBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "%d" as sscanf reads it: blanks, a sign, at least one digit.
bool ScanInt(std::string_view text, size_t& at, int& value) {
    while (at < text.size() && IsScanfBlank(static_cast<unsigned char>(text[at])))
        ++at;
    size_t begin = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == digits)
        return false;
    const char* first = text.data() + begin + (text[begin] == '+' ? 1 : 0);
    auto result = std::from_chars(first, text.data() + at, value);
    return result.ec == std::errc() && result.ptr == text.data() + at;
}

}  // namespace

// --- reports -----------------------------------------------------------------------------

std::string AnalysisReportText(const ImageModel& model, bool sorted) {
    std::string text = sorted ? "\n\tFICHERO .HEX ORDENADO POR DIRECCIONES DE MEMORIA\n"
                              : "\n\tRESULTADO DEL ANALISIS DEL FICHERO \n";
    text += PadLeft("Linea ext", 6) + PadLeft("Linea datos", 18) + PadLeft("Ultima Linea", 15) +
            PadLeft("Char_inicio", 15) + PadLeft("Comienzo bloque", 20) + PadLeft("Final bloque", 15) +
            PadLeft("Numero bytes", 20) + PadLeft("Bloque ant", 18) + PadLeft("Bloque sig", 17) +
            PadLeft(sorted ? "Bloque Actual" : "Bloque act", 20) + PadLeft("Fichero", 15) + "\n";
    std::vector<int> numbers;
    if (sorted) {
        numbers = BlocksInAddressOrder(model.blocks);
    } else {
        for (size_t i = 0; i < model.blocks.size(); ++i)
            numbers.push_back(static_cast<int>(i) + 1);
    }
    uint32_t total = 0;
    for (int number : numbers) {
        const HexBlock_st& b = model.blocks[number - 1];
        text += Unsigned(b.extLine, 6) + Unsigned(b.line, 18) + Unsigned(b.lastLine, 15) +
                Unsigned(b.charPosition, 15) + Hex(b.startAddress, 20) + Hex(b.endAddress, 15) +
                Unsigned(b.byteCount, 20) + Link(b.previousBlock, 18) + Link(b.nextBlock, 17) +
                Link(number, sorted ? 17 : 20) + PadLeft(ImageFileName(model, b.fileIndex), 15) + "\n";
        total += b.byteCount;
    }
    text += "\n\nNumero de bytes totales del fichero " + win::FormatUnsigned(total) + "\n";
    return text;
}

bool WriteAnalysisReport(ImageContext& context, const ImageModel& model, const std::string& path) {
    context.DebugLog("\nABRIENDO FICHERO\t" + path + "\n");
    return WriteTextFile(path, AnalysisReportText(model, false));
}

bool WriteSortedReport(ImageContext& context, const ImageModel& model, const std::string& path) {
    context.DebugLog("\nABRIENDO FICHERO\t" + path + "\n");
    return WriteTextFile(path, AnalysisReportText(model, true));
}

std::string BlockListText(const ImageModel&, const std::vector<HexBlock_st>& blocks) {
    std::string text;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const HexBlock_st& b = blocks[i];
        text += "Bloque " + win::FormatUnsigned(static_cast<uint32_t>(i + 1)) + "\n\tStart: 0x" +
                win::FormatHex(b.startAddress) + "\t\t\tEnd: 0x" + win::FormatHex(b.endAddress) +
                "\t\tnBytes: " + win::FormatUnsigned(b.byteCount) + "\n";
        text += "\tbloque Ant: " + Link(b.previousBlock, 0) + "\t\t\tbloque Sig: " + Link(b.nextBlock, 0) + "\n";
        text += "\tlinea: " + win::FormatUnsigned(b.line) + "\t\tlinea_ext: " + win::FormatUnsigned(b.extLine) +
                "\t\tlineaFinal: " + win::FormatUnsigned(b.lastLine);
        text += "\tcharIni: " + win::FormatUnsigned(b.charPosition) + "\t\tnFile: " +
                Link(b.fileIndex, 0) + "\n";
    }
    return text;
}

bool WriteBlockList(const ImageModel& model, const std::vector<HexBlock_st>& blocks, const std::string& path) {
    return WriteTextFile(path, BlockListText(model, blocks));
}

// --- analysis --------------------------------------------------------------------------------

BootResult AnalyseImage(ImageContext& context, ImageModel& model, ImageAnalysis_st& analysis) {
    analysis.imageVersion = 0;
    analysis.imageType = 0;
    CloseImageFiles(model);
    model.blocks.clear();
    model.crossBlocks.clear();
    model.versionText.clear();
    auto finish = [&](BootResult result) {
        model.progress.active = false;
        analysis.versionText = model.versionText;
        return result;
    };
    // A failure shown without a fatal report leaves its trace in the debug log.
    auto giveUp = [&](unsigned place) {
        context.TraceFailure(place);
        return finish(BootResult::Fail());
    };

    const BootValue<std::string> list = context.ModuleList(analysis.moduleNumber, analysis.hlox2 != 0);
    if (list.IsFailed())
        return finish(list.result);
    if (BootResult opened = OpenImageFiles(context, model, list.value); opened.IsFailed())
        return finish(opened);

    CrossCheckImage(model);
    if (model.crossBlocks.size() != model.blocks.size()) {
        // Both lists go out before the report closes the files.
        WriteBlockList(model, model.blocks, ReportPath(context, "infBloques.inf"));
        WriteBlockList(model, model.crossBlocks, ReportPath(context, "infBloquesPru.inf"));
        return finish(ReportImageFatal(context, model, {kMsgImageCheck, 0, 0, kDetailCrossCheck, ""}));
    }

    if (context.DebugFlag() && !WriteAnalysisReport(context, model, ReportPath(context, "Inf1.inf"))) {
        context.Print(kCannotCreateReport, kPrintErrorBoxFlag);
        return giveUp(kTraceReportFailed);
    }

    if (BootResult sorted = SortBlocks(&context, model); sorted.IsFailed())
        return finish(sorted);

    if (context.DebugFlag() && !WriteSortedReport(context, model, ReportPath(context, "Inf2.inf"))) {
        context.Print(kCannotCreateReport, kPrintErrorBoxFlag);
        return giveUp(kTraceReportFailed);
    }

    int version = 0;
    int type = 0;
    if (analysis.skipVersion == 0) {
        // The version scan counts lines again, as the record scan did.
        model.progress.stepSize = model.progress.lineTotal / 34;
        model.progress.count = 0;
        const BootValue<int> found = FindImageVersion(&context, model, &type);
        if (found.IsFailed())
            return finish(found.result);
        version = found.value;
    }
    context.ClearProgress();
    analysis.imageVersion = version;
    analysis.imageType = type;
    return finish(BootResult::Ok());
}

// --- version -------------------------------------------------------------------------------

int MatchVersionText(VersionRecogniser& r, uint8_t byte) {
    auto store = [&r](uint8_t c) {
        if (r.text.size() < kMaxVersionText)
            r.text.push_back(static_cast<char>(c));
    };
    auto digit = [byte]() { return byte >= '0' && byte <= '9'; };
    int next = 1;
    switch (r.state) {
    case 1:
        r.imageType = 0;
        if (byte == 'V' || byte == 'v') {
            r.text.assign(1, static_cast<char>(byte));
            next = 2;
        }
        break;
    case 2:
    case 5:
    case 6:
        if (digit()) {
            store(byte);
            next = r.state + 1;
        }
        break;
    case 3:
        if (digit() || byte == '.') {
            store(byte);
            next = byte == '.' ? 5 : 4;
        }
        break;
    case 4:
        if (byte == '.') {
            store(byte);
            next = 5;
        }
        break;
    case 7:
        if (byte == ' ') {
            store(byte);
            next = 8;
        }
        break;
    case 8:
        if (byte == 'A' || byte == 'S' || byte == 'H') {
            r.word = byte == 'A' ? std::string_view("AXIS") : byte == 'S' ? std::string_view("SPINDLE")
                                                                          : std::string_view("HLox2");
            r.wordPosition = 1;
            r.imageType = byte == 'H' ? kImageTypeHlox2 : kImageTypeAxis;
            next = 9;
        }
        break;
    case 9:
        if (r.wordPosition < r.word.size() && byte == static_cast<uint8_t>(r.word[r.wordPosition])) {
            ++r.wordPosition;
            next = r.wordPosition == r.word.size() ? 10 : 9;
        }
        break;
    case 10:
        if (byte == 0) {
            next = kVersionDone;
        } else {
            store(byte);
            next = 10;
        }
        break;
    default:
        next = kVersionDone;
        break;
    }
    r.state = next;
    return next;
}

int VersionFromText(std::string_view text) {
    if (text.empty())
        return 0;
    std::string_view rest = text.substr(1);
    size_t at = 0;
    int major = 0;
    int minor = 0;
    if (!ScanInt(rest, at, major))
        return 0;
    if (at >= rest.size() || rest[at] != '.')
        return 0;
    ++at;
    if (!ScanInt(rest, at, minor))
        return 0;
    while (at < rest.size() && IsScanfBlank(static_cast<unsigned char>(rest[at])))
        ++at;
    if (at >= rest.size())
        return 0;  // the third item is missing
    long long version = static_cast<long long>(major) * 256 + minor;
    if (version < INT32_MIN || version > INT32_MAX)
        return 0;
    return static_cast<int>(version);
}

int ReadHexRecord(ImageModel& model, int fileIndex, uint32_t* base, HexRecord& record, uint32_t* recordNumber) {
    for (;;) {
        int error = 0;
        uint8_t c = 0;
        do {
            c = ReadImageChar(model, fileIndex, &error);
        } while (error == 0 && c != ':');
        if (error != 0)
            return 0;
        if (recordNumber != nullptr)
            ++*recordNumber;
        uint8_t count = ReadHexByte(model, fileIndex, &error);
        uint16_t address = ReadHexWord(model, fileIndex, &error);
        uint8_t type = ReadHexByte(model, fileIndex, &error);
        if (error != 0)
            return 0;
        switch (type) {
        case 0:
            record.data.clear();
            for (int i = 0; i < count; ++i) {
                uint8_t b = ReadHexByte(model, fileIndex, &error);
                if (error != 0)
                    return 0;
                record.data.push_back(b);
            }
            if (count == 0)
                continue;  // no data: not a record of any block
            record.address = *base * 16 + address;
            return count;
        case 2:
        case 4: {
            uint16_t value = ReadHexWord(model, fileIndex, &error);
            if (error != 0)
                return 0;
            *base = type == 2 ? value : static_cast<uint32_t>(value) * 4096;
            continue;
        }
        case 3:
            continue;  // passed over, as the scan does
        default:
            return 0;
        }
    }
}

BootValue<int> CollectRegionTable(ImageContext* context, ImageModel& model, uint8_t byte, bool start) {
    RegionCollector& c = model.collector;
    if (start) {
        model.regionTables.clear();
        c = RegionCollector{};
        return BootValue<int>::Ok(0);
    }
    auto fail = [&](uint32_t detail) {
        BootResult result = context != nullptr
                                ? ReportImageFatal(*context, model, {kMsgImageCheck, 0, 0, detail, ""})
                                : BootResult::Fail();
        c = RegionCollector{};
        return BootValue<int>::Failed(result);
    };
    int position = c.count++;
    if (position < 2) {
        c.pairCount |= static_cast<int>(byte) << (8 * position);
        if (position == 1 && c.pairCount > kMaxPairsPerTable)
            return fail(kDetailTableTooLarge);
        return BootValue<int>::Ok(c.count);
    }
    if (position < 6) {
        c.value |= static_cast<uint32_t>(byte) << (8 * (position - 2));
        return BootValue<int>::Ok(c.count);
    }
    int inPair = (position - 6) % 8;
    if (inPair < 4)
        c.first |= static_cast<uint32_t>(byte) << (8 * inPair);
    else
        c.second |= static_cast<uint32_t>(byte) << (8 * (inPair - 4));
    if (inPair < 7)
        return BootValue<int>::Ok(c.count);

    c.pairs.emplace_back(c.first, c.second);
    c.first = c.second = 0;
    size_t pooled = c.pairs.size();
    for (const RegionTable_st& table : model.regionTables)
        pooled += table.pairs.size();
    if (pooled > kMaxRegionPairs)
        return fail(kDetailTooManyPairs);
    if (static_cast<int>(c.pairs.size()) < c.pairCount)
        return BootValue<int>::Ok(c.count);
    if (model.regionTables.size() + 1 > kMaxRegionTables)
        return fail(kDetailTooManyTables);
    RegionTable_st table;
    table.pairCount = c.pairCount;
    table.value = c.value;
    table.pairs = std::move(c.pairs);
    model.regionTables.push_back(std::move(table));
    c = RegionCollector{};
    return BootValue<int>::Ok(0);
}

BootValue<int> FindImageVersion(ImageContext* context, ImageModel& model, int* imageType) {
    int typeLocal = 0;
    if (imageType == nullptr)
        imageType = &typeLocal;
    *imageType = 0;
    model.versionText.clear();

    VersionRecogniser recogniser;
    size_t marker = 0;
    bool collecting = false;
    (void)CollectRegionTable(context, model, 0, true);

    for (int number : BlocksInAddressOrder(model.blocks)) {
        const HexBlock_st block = model.blocks[number - 1];
        if (SeekImageFile(model, block.fileIndex, static_cast<long>(block.charPosition), 0) != 0)
            continue;
        uint32_t base = 0;
        // The ':' at the block's position is its extended-address record.
        uint32_t recordNumber = block.extLine != 0 ? block.extLine - 1 : 0;
        HexRecord record;
        for (;;) {
            if (ReadHexRecord(model, block.fileIndex, &base, record, &recordNumber) == 0)
                break;
            CountProgressItem(context, model.progress);
            // Records before the block's first one belong to other blocks
            // that share its extended-address record.
            if (recordNumber < block.line)
                continue;
            if (recordNumber > block.lastLine || record.address < block.startAddress ||
                record.address > block.endAddress)
                break;
            for (uint8_t byte : record.data) {
                if (recogniser.state != kVersionDone)
                    MatchVersionText(recogniser, byte);
                if (collecting) {
                    const BootValue<int> count = CollectRegionTable(context, model, byte, false);
                    if (count.IsFailed())
                        return BootValue<int>::Failed(count.result);
                    if (count.value == 0)
                        collecting = false;
                } else if (byte == static_cast<uint8_t>(kRegionMarker[marker])) {
                    if (++marker == kRegionMarker.size()) {
                        marker = 0;
                        collecting = true;
                    }
                } else {
                    marker = 0;
                }
            }
        }
    }
    if (recogniser.state != kVersionDone)
        return BootValue<int>::Ok(0);
    model.versionText = recogniser.text;
    int version = VersionFromText(recogniser.text);
    *imageType = version != 0 ? recogniser.imageType : 0;
    return BootValue<int>::Ok(version);
}

// --- flash layout ----------------------------------------------------------------------------

FlashLayout_st FlashLayoutFor(unsigned loaderType) {
    FlashLayout_st layout;
    if (loaderType == 1) {
        layout.regions = {{0x0, 0x3FFFF, kRegionMain}};
    } else if (loaderType == 5) {
        layout.regions = {{0x0, 0xFFFFF, kRegionMain},
                          {0x100000, 0x1FFFFF, kRegionSecond},
                          {0x1000000, 0x11FFFFF, kRegionThird}};
    } else {
        layout.regions = {{0x0, 0xFFFFF, kRegionMain}};
    }
    return layout;
}

FlashAssignment AssignFlashRegions(ImageContext* context, ImageModel& model, const FlashLayout_st& layout,
                                   std::array<uint32_t, 3>& totals) {
    FlashAssignment result;
    std::string outside = "Bloques que se han quedado fuera porque no cabian en flash\n";
    for (int number : BlocksInAddressOrder(model.blocks)) {
        HexBlock_st& block = model.blocks[number - 1];
        block.regionId = 0;
        for (size_t i = 0; i < layout.regions.size(); ++i) {
            const FlashRegion& region = layout.regions[i];
            if (region.first <= block.startAddress && region.last >= block.endAddress) {
                block.regionId = region.id;
                if (i < totals.size())
                    totals[i] += block.byteCount;
                break;
            }
        }
        if (block.regionId == 0) {
            ++result.blocksOutside;
            result.bytesOutside += block.byteCount;
            outside += ImageFileName(model, block.fileIndex) + " 0x" + win::FormatHex(block.startAddress) +
                       " -> 0x" + win::FormatHex(block.endAddress) + " linea: " +
                       win::FormatUnsigned(block.extLine) + "\n";
        }
        // The lines the transfer sends for the block (BlockFirstSentLine).
        uint32_t first = BlockFirstSentLine(block);
        if (block.lastLine >= first)
            result.lineTotal += block.lastLine - first + 1;
    }
    if (context != nullptr && context->DebugFlag())
        WriteTextFile(ReportPath(*context, "Inf3.inf"), outside);
    return result;
}

uint32_t CountBlockLines(const std::vector<HexBlock_st>& blocks) {
    std::vector<int> order = BlocksInAddressOrder(blocks);
    uint32_t total = 0;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const HexBlock_st& block = blocks[order[i] - 1];
        if (block.lastLine >= block.extLine)
            total += block.lastLine - block.extLine;
    }
    return total;
}

// --- the engine's context --------------------------------------------------------------------

std::string EngineImageContext::WorkingFolder() { return engine_.workingFolder; }

bool EngineImageContext::DebugFlag() { return engine_.debug != 0; }

void EngineImageContext::DebugLog(std::string_view text) { BootLog(engine_, text); }

void EngineImageContext::Print(std::string_view text, int flags) { BootPrint(engine_, text, flags); }

void EngineImageContext::Fatal(const ImageError& error) {
    (void)BootFatal(engine_, error.message, error.line, error.character, error.detail, error.text);
}

void EngineImageContext::TraceFailure(unsigned place) { BootLogGiveUp(engine_, place); }

BootValue<std::string> EngineImageContext::ModuleList(int module, bool hlox2) {
    return GetModuleList(engine_, static_cast<unsigned>(module), hlox2 ? 1 : 0);
}

std::string EngineImageContext::ProgressCaption() {
    return engine_.report != nullptr ? engine_.report->GroupText(28, 62) : std::string();
}

void EngineImageContext::StartProgress(std::string_view caption, int steps) {
    if (engine_.report != nullptr && !engine_.fatal)
        engine_.report->StartProgress(std::string(caption), steps);
}

void EngineImageContext::StepProgress(std::string_view text) {
    if (engine_.report != nullptr && !engine_.fatal)
        engine_.report->StepProgress(std::string(text));
}

void EngineImageContext::ClearProgress() {
    if (engine_.report != nullptr && !engine_.fatal)
        engine_.report->ClearProgress();
}

BootImageModel& EngineImage(BootEngine_st& engine) {
    if (!engine.image)
        engine.image = std::make_shared<BootImageModel>();
    return *engine.image;
}

}  // namespace boot

boot::FlashAssignment boot::AssignFlashRegions(BootEngine_st& engine, const boot::FlashLayout_st& layout,
                                               std::array<uint32_t, 3>& totals) {
    boot::EngineImageContext context(engine);
    boot::FlashAssignment result = boot::AssignFlashRegions(&context, boot::EngineImage(engine), layout, totals);
    engine.totalLines = result.lineTotal;
    return result;
}

boot::BootResult boot::AnalyseEngineImage(BootEngine_st& engine, boot::ImageAnalysis_st* analysis) {
    boot::ImageAnalysis_st local;
    if (analysis == nullptr)
        analysis = &local;
    boot::EngineImageContext context(engine);
    return boot::AnalyseImage(context, boot::EngineImage(engine), *analysis);
}
