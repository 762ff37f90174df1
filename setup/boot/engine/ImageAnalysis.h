#pragma once
// The analysis of a firmware image: open and scan its files, cross-check,
// sort, the analysis reports, and what the image's own bytes say (its
// version text and its checksum-region tables). Also the flash layout that
// the programming sequence gives the blocks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/boot/engine/BootState.h"
#include "setup/boot/engine/HexImage.h"

namespace boot {

// The analysis record of one boot run.
struct ImageAnalysis_st {
    int imageVersion = 0;   // out: major * 256 + minor; 0 when none
    int moduleNumber = 0;   // in: "Modulo<n>:" of the module table
    int skipVersion = 0;    // in: no version scan (module 9)
    std::string versionText;  // out: at most kMaxVersionText characters
    int hlox2 = 0;          // in: the module table is hlox2.cfg
    int imageType = 0;      // out: kImageTypeAxis, kImageTypeHlox2 or 0
};

inline constexpr size_t kMaxVersionText = 255;
inline constexpr int kImageTypeAxis = 16;    // AXIS and SPINDLE
inline constexpr int kImageTypeHlox2 = 17;

// Limits of the checksum-region tables.
inline constexpr size_t kMaxRegionTables = 15;
inline constexpr size_t kMaxRegionPairs = 159;
// One table travels in one extended message of at most 127 bytes.
inline constexpr int kMaxPairsPerTable = 15;
inline constexpr int kDetailTooManyPairs = 150;
inline constexpr int kDetailTooManyTables = 155;
inline constexpr int kDetailTableTooLarge = 160;   // ours: a table of more than kMaxPairsPerTable pairs

// The 26 bytes the firmware puts before its region tables (the last one is 0).
inline constexpr std::string_view kRegionMarker{"ordenagailuakErabiltzeko \0", 26};

// Flash region identifiers.
inline constexpr uint32_t kRegionMain = 0x3321;
inline constexpr uint32_t kRegionSecond = 0x3322;
inline constexpr uint32_t kRegionThird = 0x3323;

// Where the failing steps of the analysis trace themselves.
inline constexpr unsigned kTraceAnalysisFailed = 1100;

// The whole analysis: module list, open and scan, cross-check, reports (with
// the debug flag), sort, version scan. Any failure, which has been
// reported, is the failed result. The version text is in model.versionText
// and in analysis.versionText, also when the analysis failed.
BootResult AnalyseImage(ImageContext& context, ImageModel& model, ImageAnalysis_st& analysis);

// --- reports -----------------------------------------------------------------

// "Inf1.inf" (array order) and "Inf2.inf" (address order) in the working
// folder; false when the file cannot be created.
bool WriteAnalysisReport(ImageContext& context, const ImageModel& model, const std::string& path);
bool WriteSortedReport(ImageContext& context, const ImageModel& model, const std::string& path);
// "infBloques.inf" / "infBloquesPru.inf": one entry per block in array order.
// A file that cannot be created is skipped (false).
bool WriteBlockList(const ImageModel& model, const std::vector<HexBlock_st>& blocks, const std::string& path);
// The texts themselves (what the files hold).
std::string AnalysisReportText(const ImageModel& model, bool sorted);
std::string BlockListText(const ImageModel& model, const std::vector<HexBlock_st>& blocks);

// --- version -------------------------------------------------------------------

// The recogniser of "V<d>[<d>].<dd> " + AXIS / SPINDLE / HLox2 + text + 0.
inline constexpr int kVersionDone = 100;
struct VersionRecogniser {
    int state = 1;
    std::string text;       // the stored characters (at most kMaxVersionText)
    int imageType = 0;
    std::string_view word;  // the type word being matched
    size_t wordPosition = 0;
};
// One step; returns the next state (also stored in the recogniser).
int MatchVersionText(VersionRecogniser& recogniser, uint8_t byte);
// The version of a finished text: "V08.05 ..." gives 0x0805; 0 when the
// text after its first character does not read as "%d.%d%s".
int VersionFromText(std::string_view text);

// One data record as the version scan reads it.
struct HexRecord {
    uint32_t address = 0;           // base * 16 + address field
    std::vector<uint8_t> data;
};
// The next data record of the file from its current position; the number of
// its data bytes, 0 at the end (type 1, another type, a bad digit, the end of
// the file). Extended-address records set *base, and type 3 records and data
// records without bytes are passed over, as the scan passes them over.
// Checksums are not checked (the scan has). *recordNumber, when given,
// counts every ':' read.
int ReadHexRecord(ImageModel& model, int fileIndex, uint32_t* base, HexRecord& record,
                  uint32_t* recordNumber = nullptr);

// One byte of a region table; start empties the list and resets the
// collector. The value is the collector's count, 0 when the table just
// ended. A failure (too many pairs or tables) is a fatal report (through a
// context when given) and the failed result.
BootValue<int> CollectRegionTable(ImageContext* context, ImageModel& model, uint8_t byte, bool start);

// The version scan over the blocks in address order: fills model.versionText
// and model.regionTables; the value is the version (0 = none), *imageType
// the type; a region table refused is the failed result. Each
// block's bytes are exactly its data records (its first to its last line),
// also where several blocks share one extended-address record or the file
// has none.
BootValue<int> FindImageVersion(ImageContext* context, ImageModel& model, int* imageType);

// --- flash layout ----------------------------------------------------------------

struct FlashRegion {
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t id = 0;
};
struct FlashLayout_st {
    std::vector<FlashRegion> regions;
};
// The built-in layout of a loader type (1, 5, any other).
FlashLayout_st FlashLayoutFor(unsigned loaderType);

struct FlashAssignment {
    uint32_t lineTotal = 0;          // lines the transfer sends: from BlockFirstSentLine to the last line
    uint32_t blocksOutside = 0;      // blocks no region holds (they keep region 0)
    uint32_t bytesOutside = 0;
};
// Gives every block the identifier of the first region that holds it whole
// and adds its bytes to totals[region index] (the caller zeroes them; room
// for three regions). With the debug flag writes "Inf3.inf" (working
// folder) listing the blocks left out.
FlashAssignment AssignFlashRegions(ImageContext* context, ImageModel& model, const FlashLayout_st& layout,
                                   std::array<uint32_t, 3>& totals);
// Sum over the blocks in address order, except the last, of
// (last line - extended-address line): the module download's progress total.
uint32_t CountBlockLines(const std::vector<HexBlock_st>& blocks);

// ImageContext over the engine state: folders, debug flag and log, print and
// fatal report (BootTexts.h), the module tables, the boot dialog's progress
// display. The engine's steps that use the image functions make one on the
// stack: `boot::EngineImageContext context(engine);`.
class EngineImageContext : public ImageContext {
public:
    explicit EngineImageContext(BootEngine_st& engine) : engine_(engine) {}
    std::string WorkingFolder() override;
    bool DebugFlag() override;
    void DebugLog(std::string_view text) override;
    void Print(std::string_view text, int flags) override;
    // BootFatal, then the image files of the run are closed.
    void Fatal(const ImageError& error) override;
    void TraceFailure(unsigned place) override;
    BootValue<std::string> ModuleList(int module, bool hlox2) override;
    std::string ProgressCaption() override;  // text 62 of group 28
    void StartProgress(std::string_view caption, int steps) override;
    void StepProgress(std::string_view text) override;
    void ClearProgress() override;

private:
    BootEngine_st& engine_;
};

// The engine's image model, made when the run has none yet.
BootImageModel& EngineImage(BootEngine_st& engine);

// AssignFlashRegions over the engine's image model; also sets the engine's
// line total (engine.totalLines) for the transfer's progress.
FlashAssignment AssignFlashRegions(BootEngine_st& engine, const FlashLayout_st& layout,
                                   std::array<uint32_t, 3>& totals);

// AnalyseImage, the analysis step of the boot run, over the engine's image
// model through an EngineImageContext; the version text is copied into
// analysis->versionText also on failure.
BootResult AnalyseEngineImage(BootEngine_st& engine, ImageAnalysis_st* analysis);

}  // namespace boot
