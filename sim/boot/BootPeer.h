#pragma once
// The drive's side of the serial boot, byte by byte, with no I/O: the boot
// program kdrv, its loaders and their command mode, answering what the PC
// sends as the drive does.
//
//   capture      0x00 is answered with the capture code
//   loaders      boot1.bin and boot1_2.bin (loader1Bytes raw bytes), the
//                RAM-test poll ('B' -> 1), boot2.bin (loader2Bytes bytes)
//   sync         'A' -> '3', 0xAA -> 0x55, the option byte -> count and the
//                identification reply, then 0xA0
//   Boot_4.hex   binary records, each answered 0x10, until a byte that is not
//                ':' starts the command mode
//   commands     framed messages: the PC's header gives the length in its high
//                nibble (0x1A: the next byte counts the bytes after it); ':'
//                starts a binary record (count + 6 bytes). Bytes whose high
//                nibble is 0 (the recapture's 0x01 flush) are passed over.
//
// The command mode plays the protocol query, the load command, the
// checksum-region tables, segment requests and image lines, the end of a
// segment, the burn dialogue, the checksum request, the erase, the memory
// read, the module download, the windowed transfer, the recapture and the
// closing 0x16, after which the drive is back in its boot program.
//
// Choices where the protocol leaves the drive's side open:
//   image lines  addresses come from the type 2/4 records sent since the
//                segment request (none: page 0); data outside the requested
//                segment is not stored
//   memory read  the short request reads [from, to) of the flash (0xFF past
//                it), the long one [start, start + length) of the external
//                flash; records of memoryRecordBytes never cross a 64 KiB
//                page, a page record (type 2; type 4 from 1 MiB on) comes
//                before the data of every page but page 0, the end record last
//   modules      one ModuleFile per 2B FF; the drive answers a file's end
//                record with 0x11 and then 0x12, and closes a file without
//                one with 0x12 after moduleIdleMs of silence (keep that below
//                the engine's 10 T)
//   the "any message" answers (after 0x16) are 0x12
//
// Anything a correct PC never sends (an unknown header, a bad checksum, data
// outside its segment or window, an end-of-file record inside a flash
// segment, ...) is answered as the drive would and listed in the log's
// violations, so a test can ask for none.
#include "sim/boot/BootFaults.h"
#include "sim/boot/DriveMemory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bootsim {

struct ErrorValues {
    uint32_t address = 0x4320;   // RAM test, erase kinds 1 and 2 (address 1 of kind 3), burn flash address
    uint32_t address2 = 0x8000;  // erase kind 3 address 2, burn RAM address
    uint16_t pattern = 0xABCD;
    uint16_t data = 0x789A;
    uint8_t code = 0x05;         // erase kind 1 error code
    uint8_t flags = 0x03;        // erase kind 3: bit 0 address 1, bit 1 address 2
    uint8_t dataFlash = 0x12;    // burn error
    uint8_t dataRam = 0x34;
};

struct BootPeerConfig {
    uint8_t captureCode = 0x5A;
    // Raw loader bytes the drive takes: boot1.bin and boot1_2.bin before the
    // RAM-test poll, boot2.bin after it (see LoaderSizesFromFolder).
    uint32_t loader1Bytes = 0;
    uint32_t loader2Bytes = 0;

    // The identification reply.
    uint8_t identificationCount = 19;  // bytes after the count; the PC reads 19
    uint8_t manufacturerLow = 0x01, manufacturerHigh = 0x01;
    uint8_t deviceCodeLow = 0x20, deviceCodeHigh = 0x20;  // 0x20: 256 KiB flash, else 1 MiB
    uint8_t loaderVersion = 1;                            // the PC's loader type
    uint16_t firmwareVersion = 0x0503;
    uint8_t driveType = 1;  // 1 axis, 2 spindle
    ErrorValues ramError;   // sent when a RAM-test fault strikes

    // The protocol reply.
    uint8_t protocolVersion = 4;
    uint8_t status = 0;

    // 0: the size the device code gives.
    uint32_t flashBytes = 0;
    // Data bytes per record of a memory read (1-255).
    uint8_t memoryRecordBytes = 32;
    // A module file that ends without its end-of-file record: the drive
    // closes it (0x12) when the PC has been silent this long after a line.
    uint32_t moduleIdleMs = 500;

    ErrorValues eraseError;
    ErrorValues burnError;
};

// Counts the loader bytes the PC will send from the three loader files of a
// program folder (pairs of hex digits, line breaks between them); empty when
// one is missing.
struct LoaderSizes {
    uint32_t loader1Bytes = 0;
    uint32_t loader2Bytes = 0;
};
std::optional<LoaderSizes> LoaderSizesFromFolder(const std::string& programFolder);

// What the peer sends for one byte it took, in order.
struct Reply {
    std::vector<uint8_t> bytes;
    uint32_t delayMs = 0;  // hold the bytes back this long first
    bool hangUp = false;   // then drop the link
};

// One message of the transcript, as framed on the line.
struct Frame {
    bool fromPc = false;
    std::vector<uint8_t> bytes;
};

struct RegionTableMessage {
    uint8_t index = 0;
    uint32_t value = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

struct SegmentEvent {
    int segment = 0;
    bool prepared = false;  // 0x2E: kept from the flash, no data
    int lines = 0;          // image lines taken into it
    bool closed = false;    // the end-of-segment record came
};

struct MemoryReadEvent {
    bool longRequest = false;
    uint32_t from = 0;      // short: from; long: the start sent
    uint32_t to = 0;        // short: to; long: start + length
    int recordsSent = 0;    // including resent ones
    int refusals = 0;       // 0x10 answers
};

struct ModuleFile {
    std::vector<std::vector<uint8_t>> records;  // as received, ':' first
    bool endRecord = false;
};

struct WindowEvent {
    uint32_t start = 0;
    uint32_t sectorBytes = 0;
    uint8_t handle = 0;
    bool erased = false;
};

struct ChunkEvent {
    uint32_t address = 0;   // as sent in 0xB0
    uint16_t windowOffset = 0;
    uint16_t length = 0;
    uint8_t handle = 0;
    bool last = false;
    int records = 0;        // data records taken (resent ones included)
};

struct BootPeerLog {
    int captures = 0;
    std::vector<uint8_t> loader1, loader2;
    int ramTestPolls = 0;
    std::vector<uint8_t> optionBytes;
    int boot4Records = 0;
    int protocolQueries = 0;
    std::vector<std::array<uint8_t, 3>> loadCommands;  // version low, high, loader type
    int regionHandshakes = 0;
    std::vector<RegionTableMessage> regionTables;
    std::vector<SegmentEvent> segments;
    std::vector<std::array<uint8_t, 3>> burnCommands;
    std::vector<int> burntSegments;
    int checksumRequests = 0;
    std::vector<int> erasedBlocks;
    std::vector<MemoryReadEvent> memoryReads;
    int moduleStarts = 0;
    std::vector<ModuleFile> moduleFiles;
    std::vector<WindowEvent> windows;
    std::vector<ChunkEvent> chunks;
    int imageLines = 0;    // lines stored (flash segments and modules)
    int recaptures = 0;    // 2F A0 commands answered
    int flushBytes = 0;
    int closings = 0;
    std::vector<std::string> violations;
};

class BootPeer {
public:
    enum class Stage {
        BootProgram,   // waiting for the capture byte
        Loader1,       // taking boot1.bin and boot1_2.bin
        RamTest,       // answering the RAM-test poll
        Loader2,       // taking boot2.bin
        SyncA,         // waiting for 'A'
        SyncAA,        // waiting for 0xAA
        SyncOption,    // waiting for the option byte
        Boot4,         // taking Boot_4.hex records
        Commands,      // the loader's command mode
        RegionTables,  // after 2F A6, until the PC's 0x12
        Segment,       // taking a flash segment's lines
        Module,        // taking a module file's lines
        ModuleGap,     // a module file closed; 2B FF or 0x16 next
        BurnGo,        // 'D' sent, waiting for the PC's 0x12
        BurnStarted,   // ''' s sent, waiting for 0x12
        BurnDone,      // '#' s sent, waiting for 0x12
        EraseGo,       // 27 b sent, waiting for 0x12
        MemoryRead,    // a record sent, waiting for 0x11 or 0x10
        Chunk,         // after 0x60: taking a chunk's data records
        Gone,          // the link was dropped
    };

    explicit BootPeer(BootPeerConfig config = {});

    // One byte from the PC; what the drive sends in answer is appended to
    // replies (often nothing).
    void Receive(uint8_t byte, std::vector<Reply>& replies);
    // When set: call Idle once the PC has been silent this long since the
    // last byte.
    std::optional<uint32_t> IdleTimeoutMs() const;
    void Idle(std::vector<Reply>& replies);

    // A power cycle: back to the boot program, RAM buffers and the open
    // window forgotten; flash, faults and log kept.
    void Reset();
    bool Inject(const FaultRule& rule) { return faults_.Add(rule); }
    void ClearFaults() { faults_.Clear(); }
    const FaultBook& Faults() const { return faults_; }

    const BootPeerConfig& Config() const { return config_; }
    Stage CurrentStage() const { return stage_; }
    DriveMemory& Memory() { return memory_; }
    const DriveMemory& Memory() const { return memory_; }
    const BootPeerLog& Log() const { return log_; }
    void ClearLog() { log_ = {}; }
    const std::vector<Frame>& Transcript() const { return transcript_; }

private:
    using Bytes = std::vector<uint8_t>;
    using Replies = std::vector<Reply>;
    void TakeRaw(uint8_t byte, Replies& replies);
    void TakeMessage(Replies& replies);
    void TakeRecord(const Bytes& m, Replies& replies);
    void TakeCommand(const Bytes& m, Replies& replies);
    void Boot4Record(const Bytes& m, Replies& replies);
    void SegmentLine(const Bytes& m, Replies& replies);
    void EndOfSegment(Replies& replies);
    void ModuleLine(const Bytes& m, Replies& replies);
    void ChunkRecord(const Bytes& m, Replies& replies);
    void ProtocolQuery(Replies& replies);
    void LoadCommand(const Bytes& m, Replies& replies);
    void RegionHandshake(Replies& replies);
    void RegionTable(const Bytes& m, Replies& replies);
    void SegmentRequest(const Bytes& m, bool prepare, Replies& replies);
    void BurnCommand(const Bytes& m, Replies& replies);
    void BurnStep(Replies& replies);
    void StartNextBurn(Replies& replies);
    void ChecksumRequest(Replies& replies);
    void EraseRequest(const Bytes& m, Replies& replies);
    void EraseGo(Replies& replies);
    void MemoryRequest(const Bytes& m, bool longRequest, Replies& replies);
    void MemoryAnswer(const Bytes& m, Replies& replies);
    void SendMemoryRecord(Replies& replies);
    Bytes NextMemoryRecord();
    void WindowOpen(const Bytes& m, Replies& replies);
    void WindowErase(const Bytes& m, Replies& replies);
    void ChunkStart(const Bytes& m);
    void ChunkCommit(const Bytes& m, Replies& replies);
    void Recapture(Replies& replies);
    void Closing(Replies& replies);
    void CloseModuleFile(Replies& replies);

    // Counts the exchange for the fault rules; false when it is to be
    // dropped (NoAnswer, DropLink: the replies then carry the hang-up).
    bool Begin(Exchange exchange, Replies& replies);
    bool Struck(Fault fault) const { return fault_ && fault_->fault == fault; }
    void Send(Replies& replies, Bytes bytes);
    void Violation(const std::string& text);

    BootPeerConfig config_;
    DriveMemory memory_;
    FaultBook faults_;
    BootPeerLog log_;
    std::vector<Frame> transcript_;

    Stage stage_ = Stage::BootProgram;
    std::optional<FaultRule> fault_;  // the fault of the exchange in progress
    Bytes message_;                   // the PC's message being assembled
    size_t messageLength_ = 0;        // known once the header (and count) are in
    uint32_t rawCount_ = 0;           // loader bytes taken in this stage

    // Segment transfer and burn.
    int segment_ = -1;
    uint32_t base_ = 0;  // from the last type 2 or 4 record
    std::array<uint8_t, 3> burnList_{};
    size_t burnIndex_ = 0;
    std::optional<FaultRule> burnFault_;
    // Erase.
    int eraseBlock_ = -1;
    // Memory read: the range still to send and the record last sent.
    bool memoryExternal_ = false;
    uint64_t memoryNext_ = 0;
    uint64_t memoryEnd_ = 0;
    std::optional<uint32_t> memoryPage_;
    Bytes memoryRecord_;
    // Windowed transfer.
    bool windowOpen_ = false;
    WindowEvent window_;
    uint8_t nextHandle_ = 1;
    uint32_t chunkOffset_ = 0;
    Bytes chunk_;
    std::vector<bool> chunkFilled_;
    int chunkRecords_ = 0;
    // Module download: a line was answered and the file is still open.
    bool moduleLineAnswered_ = false;
};

const char* StageName(BootPeer::Stage stage);

}  // namespace bootsim
