#pragma once
// The firmware image as the boot engine sees it: the Intel-HEX files of one
// module, cut into blocks of contiguous addresses. A block holds no data; it
// records where its records lie in its file, and the transfer reads them
// again from there with the character and digit readers below.
//
// Files are addressed by index: 0.. for the image files in the order of the
// module list, kFirstMemoryFile.. for the four small in-memory files that the
// programming stamp is written to. Every reader and seek works on both.
//
// Nothing here touches the serial port. What the reader needs of the engine
// around it (fatal report, debug log, progress, the module tables) comes
// through ImageContext.
#include "setup/boot/engine/BootResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace boot {

// Reader error codes; the character and digit readers combine the first
// three by bitwise OR, the record scan sets the last two.
inline constexpr int kReadBadDigit = 10;   // not '0'-'9' or 'A'-'F' (lower case is refused)
inline constexpr int kReadEnd = 11;        // past the end of the data
inline constexpr int kReadFailed = 20;     // no such file or memory file
inline constexpr int kScanChecksum = 12;   // a record's bytes do not sum to 0
inline constexpr int kScanRecordType = 13; // a record type other than 0 to 4, or an
                                           // extended-address record without its two bytes
inline constexpr int kScanTooManyBlocks = 14;  // ours: more than kMaxBlocks blocks
inline constexpr int kScanAddressRange = 15;   // ours: a record that runs past address 0xFFFFFFFF

// What ReadImageChar returns past the end of the data.
inline constexpr uint8_t kEndChar = 0xFF;

// Sizes. Blocks and files beyond these are refused with a fatal report
// rather than silently dropped.
inline constexpr size_t kMaxBlocks = 512;
inline constexpr size_t kMaxImageFiles = 23;
// A listed name of this many characters or more is refused.
inline constexpr size_t kMaxNameLength = 260;
// An image file larger than this is refused as unreadable (a real image is
// a few MiB of text at most).
inline constexpr size_t kMaxImageFileBytes = 64u * 1024 * 1024;

inline constexpr int kFirstMemoryFile = 1024;
inline constexpr int kMemoryFileCount = 4;
inline constexpr size_t kMemoryFileSize = 256;

// Fatal-report details of the image reader (message ids of msg.cfg).
inline constexpr int kMsgCannotOpen = 32;
inline constexpr int kMsgBadImage = 33;
inline constexpr int kMsgImageCheck = 81;
inline constexpr int kDetailCannotOpen = 50;
inline constexpr int kDetailNameTooLong = 51;
inline constexpr int kDetailTooManyFiles = 52;   // ours: more than kMaxImageFiles names
inline constexpr int kDetailScanFailed = 55;
inline constexpr int kDetailTooManyBlocks = 56;  // ours: more than kMaxBlocks blocks
inline constexpr int kDetailCrossesPage = 24;
inline constexpr int kDetailNoFiles = 130;
inline constexpr int kDetailCrossCheck = 180;

// A block of contiguous data addresses in one file.
struct HexBlock_st {
    uint32_t startAddress = 0;   // first data byte
    uint32_t endAddress = 0;     // last data byte (inclusive)
    uint32_t charPosition = 0;   // offset of the ':' of the extended-address record read last before the block (0: none)
    uint32_t line = 0;           // number of the block's first data record (records count from 1 per file)
    uint32_t byteCount = 0;
    uint32_t extLine = 0;        // number of that extended-address record (0: none)
    uint32_t lastLine = 0;       // number of the block's last data record
    int32_t previousBlock = 0;   // 1-based number of the preceding block in address order; 0 for the first
    int32_t nextBlock = -1;      // 1-based number of the following block; -1 for the last
    int32_t fileIndex = 0;
    uint32_t regionId = 0;       // flash region, given by AssignFlashRegions (0: none)
};

// One opened image file. Its bytes are read whole when it is opened; the
// entry stands for the open file until CloseImageFiles.
struct HexFileEntry_st {
    std::string name;      // as listed in the module table
    std::string path;      // resolved path it was read from
    std::string bytes;
    size_t position = 0;   // read position
};

struct MemoryFile {
    bool taken = false;
    std::array<uint8_t, kMemoryFileSize> bytes{};
    size_t size = 0;
    size_t position = 0;
};

// Progress of one analysis: the step number runs on through all its passes.
struct ImageProgress {
    uint32_t lineTotal = 0;
    uint32_t stepSize = 0;
    uint32_t count = 0;     // items since the last step
    uint32_t step = 0;
    std::string caption;
    bool active = false;    // steps are shown only while an analysis runs
};

// One table of checksum regions that the firmware carries behind its marker.
struct RegionTable_st {
    int pairCount = 0;     // as read; 0 ends the list for sending
    uint32_t value = 0;    // sent to the drive unchanged
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

// Collector of the region tables (one byte at a time, see ImageAnalysis.h).
struct RegionCollector {
    int count = 0;          // bytes taken for the current table (0: none being read)
    int pairCount = 0;
    uint32_t value = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

// The image model of one boot run. Reset() at the start of every run.
struct ImageModel {
    std::vector<HexFileEntry_st> files;       // at most kMaxImageFiles
    std::vector<HexBlock_st> blocks;          // the blocks; numbers are positions + 1
    std::vector<HexBlock_st> crossBlocks;     // blocks of the cross-check scan
    std::array<MemoryFile, kMemoryFileCount> memoryFiles{};
    std::vector<RegionTable_st> regionTables; // in image address order; at most 15
    RegionCollector collector;
    std::string versionText;                  // at most 255 characters
    ImageProgress progress;

    void Reset();
    // The last block (the array's end cursor after an analysis); 0 when none.
    int LastBlock() const { return static_cast<int>(blocks.size()); }
};

// A fatal report as the image reader makes it.
struct ImageError {
    int16_t message = 0;
    uint32_t line = 0;
    uint32_t character = 0;
    uint32_t detail = 0;
    std::string text;
};

// What the image reader uses of the engine. The engine implements it over
// its state; tests implement it to record what happens.
class ImageContext {
public:
    virtual ~ImageContext() = default;
    // Folder of the module tables and the analysis reports (a resolved path).
    virtual std::string WorkingFolder() = 0;
    virtual bool DebugFlag() = 0;
    // Written to the debug log while it is open; dropped otherwise.
    virtual void DebugLog(std::string_view text) = 0;
    // The engine's print routine (pane, box by flags, debug log).
    virtual void Print(std::string_view text, int flags) = 0;
    // The engine's fatal report: closes the port and the debug log, shows the
    // box. The reader closes its own files afterwards (CloseImageFiles).
    virtual void Fatal(const ImageError& error) = 0;
    // The trace line of a step that gives up without a fatal report.
    virtual void TraceFailure(unsigned place) = 0;
    // File list of "Modulo<n>:" of modulos.cfg (hlox2.cfg with the flag);
    // a missing table is failed after its own fatal report.
    virtual BootValue<std::string> ModuleList(int module, bool hlox2) = 0;
    // Caption of the analysis progress.
    virtual std::string ProgressCaption() = 0;
    virtual void StartProgress(std::string_view caption, int steps) = 0;
    virtual void StepProgress(std::string_view text) = 0;
    virtual void ClearProgress() = 0;
};

// --- files ---------------------------------------------------------------

// Opens the files of a module list (names separated by anything that is not
// a printable non-blank character) from the working folder, counts their
// lines, starts the progress display and scans each one into model.blocks.
// Every failure is a fatal report and the failed result.
BootResult OpenImageFiles(ImageContext& context, ImageModel& model, std::string_view fileList);
// Opens one image file without scanning it; the new index, or -1 (no fatal
// report: the caller decides). For the module download and tests.
int AddImageFile(ImageModel& model, std::string_view name, const std::string& path);
// Adds an image file from bytes already in memory (fuzzing, tests).
int AddImageBytes(ImageModel& model, std::string_view name, std::string bytes);
// Drops every image file (memory files stay as they are).
void CloseImageFiles(ImageModel& model);
// Name of file index i as listed; "" for memory files and unknown indices.
std::string ImageFileName(const ImageModel& model, int fileIndex);
std::string ImageFilePath(const ImageModel& model, int fileIndex);

// --- readers (work on image files and memory files alike) ----------------

// The next character; past the end kEndChar and *error |= kReadEnd; an
// unknown index kEndChar and *error |= kReadFailed.
uint8_t ReadImageChar(ImageModel& model, int fileIndex, int* error);
// The next two (ReadHexByte) or four (ReadHexWord) hex digits, most
// significant first. A character that is not a digit adds kReadBadDigit
// and ends the read.
uint8_t ReadHexByte(ImageModel& model, int fileIndex, int* error);
uint16_t ReadHexWord(ImageModel& model, int fileIndex, int* error);
// Reads n hex bytes; their sum modulo 256.
uint8_t SumHexBytes(ImageModel& model, int fileIndex, int n, int* error);
// origin 0 from the start, 1 from the current position, 2 from the end;
// 0 when done, 1 when the position would fall outside the data (for a
// memory file it must lie in 0..size-1) or the index is unknown.
int SeekImageFile(ImageModel& model, int fileIndex, long offset, int origin);
// The read position (0 for an unknown index).
size_t TellImageFile(const ImageModel& model, int fileIndex);
// The first record the transfer sends for a block: its extended-address
// record, or its own first data record when the file had none before it
// (counting from the file's first record would send other blocks' records).
inline uint32_t BlockFirstSentLine(const HexBlock_st& block) {
    return block.extLine != 0 ? block.extLine : block.line;
}
// Seeks the block's file to the ':' of its data record number `line`,
// starting from the block's extended-address record (or the file's start
// when it has none). 0 when done, 1 when that record is not there.
int SeekBlockRecord(ImageModel& model, const HexBlock_st& block, uint32_t line);

// --- scans -----------------------------------------------------------------

// Scans one file record by record and appends its blocks to `blocks`.
// Returns 0 or the reader error code; *errorLine is the record being read.
// Progress steps are made through context when given and an analysis runs.
int ScanHexFile(ImageModel& model, int fileIndex, std::vector<HexBlock_st>& blocks, uint32_t* errorLine,
                ImageContext* context = nullptr);
// The independent second scan of every image file into model.crossBlocks;
// only the number of blocks is compared with the first.
void CrossCheckImage(ImageModel& model);
// Counts the blank-separated words of a file (the line count of the
// progress display); 0 for an unknown index. Rewinds the file.
uint32_t CountImageWords(ImageModel& model, int fileIndex);

// --- block order ------------------------------------------------------------

// The first block in address order (1-based), found from the first array
// slot through the previous-block numbers; 0 when there is none.
int FirstBlock(const std::vector<HexBlock_st>& blocks);
// Links the blocks in address order (insertion: a block goes before the
// first listed block whose start is equal or higher). A block, other than
// the array's first, whose first and last byte lie in different 64 KiB
// pages is a fatal report (without a context: the failed result only).
BootResult SortBlocks(ImageContext* context, ImageModel& model);
// The block numbers in address order, from FirstBlock along the next-block
// numbers; the walk is bounded by the array size, so broken links end it.
std::vector<int> BlocksInAddressOrder(const std::vector<HexBlock_st>& blocks);

// Makes a progress step when due (one item counted).
void CountProgressItem(ImageContext* context, ImageProgress& progress);

// Reports a fatal error and closes the image files; the failed result with
// the error's message and detail.
BootResult ReportImageFatal(ImageContext& context, ImageModel& model, const ImageError& error);

}  // namespace boot

// The engine state holds the image model of its run under this name
// (BootEngine_st::image, BootState.h).
struct BootImageModel : boot::ImageModel {};
